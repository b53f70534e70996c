/*
 * Two modal pickers that hand the integer key of a chosen row back to the caller through a
 * callback. The station picker fills its grid while it is being constructed, whereas the employee
 * picker starts without rows and queries on each press of its search button. Both share one
 * double-click handler, which reads the key from the first grid column, so that column has to stay
 * the key in both grids. Database errors are caught and logged here, not passed to the caller.
 */
#include "OstranaPickers.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "QueryGrid.h"
#include "Text.h"

namespace marvek::push::manager {
namespace {

// The chosen row's key (first column), then the picker closes.
void ChooseOnDoubleClick(ui::Form& picker, ui::Grid& grid, const std::function<void(int)>& onChoose) {
  ui::AddPickHint(picker);
  grid.OnDblClick = [&picker, &grid, onChoose] {
    const int row = grid.FocusedRow();
    // With no valid focused row, as in an empty grid, the double click is ignored and the picker
    // stays open.
    if (row < 0 || row >= grid.RowCount()) return;
    // The callback runs before the modal result is set, so the caller already has the key when the
    // dialog reports Ok.
    onChoose(static_cast<int>(ui::ValueToInt(grid.Cell(row, 0))));
    picker.SetModalResult(ui::ModalResult::Ok);
  };
}

}  // namespace

TfrmSeleccionarEstacionesADMS::TfrmSeleccionarEstacionesADMS(soci::session* db, std::function<void(int)> onChoose)
    : ui::Form("TfrmSeleccionarEstacionesADMS"), onChoose_(std::move(onChoose)) {
  SetCaption("Seleccionar Estaciones");
  SetWidth(560);
  SetHeight(360);
  grdEstaciones = Add<ui::Grid>("grdEstaciones");
  grdEstaciones->SetStretch(true);
  DefineColumns(*grdEstaciones, false,
                {{"Estacion", "Estación"}, {"Descripcion", "Descripción"}, {"IP", "IP"}, {"Modelo", "Modelo"},
                 {"Serial", "Serial"}});
  ChooseOnDoubleClick(*this, *grdEstaciones, onChoose_);
  // Columns and the double-click handler are already in place, so without a session the form still
  // opens, just with no rows.
  if (!db) return;
  try {
    LoadRows(*grdEstaciones, *db,
             "Select Estacion, Descripcion, IP, Modelo, Serial From Terminales Where ADMS = 1 Order By Estacion", false);
  } catch (const std::exception& e) {
    // Catching here lets the constructor finish, so a failed query still yields a usable form.
    RegistraError("Seleccionar Estaciones", "Error al leer la tabla", e.what());
    EscribeBitacora(BitacoraEvento({"Seleccionar Estaciones", "Error al abrir la tabla de Estaciones"}));
  }
}

TfrmSeleccionarEmpleadosADMS::TfrmSeleccionarEmpleadosADMS(soci::session* db, std::function<void(int)> onChoose)
    : ui::Form("TfrmSeleccionarEmpleadosADMS"), db_(db), onChoose_(std::move(onChoose)) {
  SetCaption("Seleccionar Empleados");
  SetWidth(720);
  SetHeight(400);
  ui::Panel* row = Add<ui::Panel>("pnlBuscar", ui::Layout::Row);
  row->Add<ui::Label>("lblNombre", "Nombre");
  edNombre = row->Add<ui::Edit>("edNombre");
  edNombre->SetStretch(true);
  btnBuscar = row->Add<ui::Button>("btnBuscar");
  btnBuscar->SetHint("Buscar Empleados");
  btnBuscar->SetDefault(true);
  grdEmpleados = Add<ui::Grid>("grdEmpleados");
  grdEmpleados->SetStretch(true);
  DefineColumns(*grdEmpleados, false,
                {{"ClaveEmpleado", "Clave Empleado"}, {"Referencia", "Referencia "}, {"Nombre", "Nombre "},
                 {"ClavePuesto", "Clave Puesto"}, {"DescripcionPuesto", "Descripción Puesto"},
                 {"ClaveDepartamento", "Clave Departamento"}, {"DescripcionDepartamento", "Descripción Departamento"}});
  btnBuscar->OnClick = [this] { btnBuscarClick(); };
  ChooseOnDoubleClick(*this, *grdEmpleados, onChoose_);
  SetActiveControl(edNombre);
}

void TfrmSeleccionarEmpleadosADMS::btnBuscarClick() {
  if (!db_) return;
  // Typing " ana " gives "%ANA%", matching that text anywhere in the full name; a blank box gives
  // "%%", which filters out no non-null name.
  const std::string nombre = "%" + ToUpperAscii(Trim(edNombre->Text())) + "%";
  try {
    // The left joins keep employees that have no matching position or department. The typed text
    // travels as the bound parameter :Nombre, whose name must match the key in the list below.
    LoadRows(*grdEmpleados, *db_,
             "Select E.ClaveEmpleado, E.Referencia, E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno "
             "as Nombre, E.ClavePuesto, P.DescripcionPuesto, E.ClaveDepartamento, D.DescripcionDepartamento "
             "From Empleados E Left Join Puestos P ON (E.ClavePuesto=P.ClavePuesto) "
             "Left Join Departamentos D ON (E.ClaveDepartamento=D.ClaveDepartamento) "
             "Where Upper(E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno) Like :Nombre "
             "Order By E.ClaveEmpleado",
             false, {{"Nombre", nombre}});
  } catch (const std::exception& e) {
    RegistraError("Seleccionar Empleados ADMS", "Error al leer la tabla Empleados", e.what());
  }
}

}  // namespace marvek::push::manager
