/*
 * Lets the operator search employees by part of the name and hands the double-clicked key to the
 * window that opened the list. OpenData fills the grid, limited to the operator's scope, and the
 * double click passes the first cell of the focused row to the contract, which runs the chain
 * entry of the opener's name. The opener must therefore be registered in the contract before the
 * window is shown. Creating the window also records the program's folder, which ProgramFolderText
 * gives to other windows.
 */
#include "SeleccionarEmpleados.h"

#include "AppPath.h"
#include "Bitacora.h"
#include "EmployeeChains.h"
#include "MainState.h"
#include "Scope.h"
#include "SqlCommand.h"
#include "ListColumns.h"

namespace marvek::employees {
namespace {

// One text shared by the program: FormCreate writes it and ProgramFolderText reads it, so it is
// empty until the first picker of this class has been created.
std::string& FolderText() {
  static std::string folder;
  return folder;
}

using Chain = PickerContract<int>::Chain;

ChainEntry<int> Trae(const char* opcion) { return TraeEmpleadoEntry(opcion); }

}  // namespace

const std::string& ProgramFolderText() { return FolderText(); }

// Static because PickerContract keeps a reference to the chain, not a copy; it has to outlive each
// picker. The names must equal the ones openers pass to SetOpener, or HandBack ends in
// UnknownOpcion.
const PickerContract<int>::Chain& TfrmSeleccionarEmpleados::Chain() {
  static const PickerContract<int>::Chain chain = {
      Trae("DatosPersonales"),
      Trae("FichaMedica"),
      Trae("Escolaridad"),
      Trae("HistoriaLaboral"),
      Trae("ReporteExpedientePorEmpleado"),
      Trae("Expedientes"),
      Trae("RegistroManual"),
      TraeEmpleadoEIncidencias(),
      Trae("Departamentos"),
      TraeEmpleadoEVacaciones(),
      Entry<TarjetaOpener, int>("TarjetaDeAsistencia",
                                [](TarjetaOpener& o, const int& key) {
                                  // The lookup goes first and its answer is kept, because the two
                                  // calls after it run even when the key was refused and do not
                                  // alter the reply.
                                  const bool taken = o.TraeEmpleado(key);
                                  o.TraePlanTarjeta();
                                  o.OpenDataChecadas();
                                  return ReplyOf(taken);
                                }),
      Entry<EstadisticasOpener, int>("Estadisticas",
                                     [](EstadisticasOpener& o, const int& key) {
                                       const bool taken = o.TraeEmpleado(key);
                                       // Set after the lookup and whatever its answer, so the
                                       // opener holds the chosen key even when the reply is
                                       // Refused.
                                       o.fClaveEmpleado = key;
                                       return ReplyOf(taken);
                                     }),
  };
  return chain;
}

TfrmSeleccionarEmpleados::TfrmSeleccionarEmpleados(MainState& state)
    : ui::Form("TfrmSeleccionarEmpleados"), state_(state), contract_(Chain()) {
  SetCaption("Seleccionar Empleados");
  SetWidth(760);
  SetHeight(440);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  top->Add<ui::Label>("lblNombre", "Nombre");
  edNombre = top->Add<ui::Edit>("edNombre");
  edNombre->SetStretch(true);
  sbSeleccionaEmpleado = top->Add<ui::Button>("sbSeleccionaEmpleado", "Buscar");
  sbSeleccionaEmpleado->SetHint("Buscar Empleados");
  gcEmpleados = Add<ui::Grid>("gcEmpleados");
  gcEmpleados->SetStretch(true);
  // The columns follow the order of the SELECT in OpenData, as rows are added to the grid whole.
  // ClaveEmpleado must stay first, because the double click reads cell 0.
  SetListColumns(*gcEmpleados, {{"ClaveEmpleado", "Clave Empleado"},
                                {"Referencia", "Referencia "},
                                {"Nombre", "Nombre "},
                                {"ClavePuesto", "Clave Puesto"},
                                {"DescripcionPuesto", "Descripción Puesto"},
                                {"ClaveDepartamento", "Clave Departamento"},
                                {"DescripcionDepartamento", "Descripción Departamento"},
                                {"ClaveSucursal", "Clave Sucursal", false},
                                {"DescripcionSucursal", "Descripción Sucursal", false},
                                {"ClaveCentroDeCosto", "Clave Centro de Costo", false},
                                {"DescripcionCentroDeCosto", "Descripción Centro de Costo", false}});
  // Enter and the button run the same search; the constructor runs none, so the list starts empty.
  edNombre->OnEnterKey = [this] { OpenData(); };
  sbSeleccionaEmpleado->OnClick = [this] { OpenData(); };
  gcEmpleados->OnDblClick = [this] { gcEmpleadosDBTableViewDblClick(); };
  ui::AddPickHint(*this);
  FormCreate();
}

void TfrmSeleccionarEmpleados::FormCreate() {
  FolderText() = AppPath();
  // Adds the slash once, so that a file name can be appended directly: /opt/app becomes /opt/app/.
  // An empty path stays empty, since a lone slash would mean the root folder.
  if (!FolderText().empty() && FolderText().back() != '/') FolderText() += '/';
}

// False means that the connection or the query failed, which is logged; a search that finds nobody
// returns true with an empty grid.
bool TfrmSeleccionarEmpleados::OpenData() {
  if (!state_.ConnectDB()) {
    EscribeBitacora(BitacoraEvento({"Seleccionar Empleados", "Error al abrir la tabla de Empleados"}));
    return false;
  }
  // Coalesce is needed because joining a null with || gives null, so an employee without a second
  // surname would have no name and never match. Upper on both sides makes the search ignore case.
  SqlCommand query(
      "Select E.ClaveEmpleado, E.Referencia, "
      "Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, ''), "
      "E.ClavePuesto, P.DescripcionPuesto, E.ClaveDepartamento, D.DescripcionDepartamento, "
      "E.ClaveSucursal, S.DescripcionSucursal, E.ClaveCentroDeCosto, C.DescripcionCentroDeCosto "
      "From Empleados E "
      "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
      "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
      "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
      "Left Join CentrosDeCosto C On C.ClaveCentroDeCosto = E.ClaveCentroDeCosto "
      "Where Upper(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
      "Coalesce(E.ApellidoMaterno, '')) Like Upper(Cast(:Nombre As VarChar(400)))");
  // Typing "ana" binds %ana%, a match anywhere in the full name; an empty box binds %%, which
  // lists everyone in scope. A typed % or _ works as a wildcard.
  query.Bind("Nombre", "%" + edNombre->Text() + "%");
  // Has to stand between the WHERE above and the ORDER BY below, because it appends And
  // conditions.
  AddEmployeeScope(query, OperatorScope::Of(state_), "E");
  query << " Order By E.ClaveEmpleado";
  try {
    // All rows are read before the grid is cleared, so the old list is replaced only once the new
    // one has arrived.
    const std::vector<DbRow> rows = query.Rows(state_.Session());
    gcEmpleados->ClearRows();
    for (const DbRow& row : rows) gcEmpleados->AddRow(row);
    if (gcEmpleados->RowCount() > 0) gcEmpleados->SetFocusedRow(0);
    gcEmpleados->FitColumns();
    return true;
  } catch (const std::exception& e) {
    gcEmpleados->ClearRows();
    RegistraError("Seleccionar Empleados", "Error al leer la tabla Empleados", e.what());
    return false;
  }
}

// A negative row means that none is focused. HandBack returns false when an entry answers
// StayOpen, and then the window remains for another choice; a refused key still closes it, and the
// opener reads that from Result.
void TfrmSeleccionarEmpleados::gcEmpleadosDBTableViewDblClick() {
  const int row = gcEmpleados->FocusedRow();
  if (row < 0) return;
  if (contract_.HandBack(static_cast<int>(ui::ValueToInt(gcEmpleados->Cell(row, 0))))) Close();
}

}  // namespace marvek::employees
