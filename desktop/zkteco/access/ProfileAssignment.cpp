/*
 * Lists employees with their terminal profile and writes a new profile to the ticked ones. One
 * table, kColumns, drives both the select and the grid, so OpenDataEmpleados only has to add the
 * filters, the operator's scope and the order. The two filter buttons change the filter fields
 * inherited from the opener classes and then reload. Apply takes the ticked rows, lets the
 * caller's function write each user the scope allows, and reloads so that the grid shows the
 * stored result.
 */
#include "ProfileAssignment.h"

#include <soci/soci.h>

#include "AlcanceChecadas.h"
#include "Bitacora.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "PickerContract.h"
#include "SelColumn.h"
#include "SqlCommand.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr int kConceptoEmpleados = 4;  // "Herramientas Empleados"

// One entry of kColumns: field is the SQL expression, caption serves as both name and heading of
// the grid column. A column is added or moved by editing that table alone, but E.ClaveEmpleado
// must stay first because Apply reads the employee's number from there.
struct ListColumn {
  const char* field;
  const char* caption;
};

// The list's columns and the select that gives them, in order.
constexpr ListColumn kColumns[] = {
    {"E.ClaveEmpleado", "Clave Empleado"},
    {"U.Nombre as NombreTerminal", "Nombre Terminal"},
    {"U.ClaveGrupo", "Clave Grupo"},
    {"U.ClaveZH1", "Zona Horaria 1"},
    {"U.ClaveZH2", "Zona Horaria 2"},
    {"U.ClaveZH3", "Zona Horaria 3"},
    {"G.DescripcionGrupo", "Descripción Grupo"},
    {"case E.Status when 0 then 'Alta' when 1 then 'Baja Temporal' else 'Baja' end", "Status "},
    {"E.Nombre", "Nombre "},
    {"E.ApellidoPaterno", "Apellido Paterno"},
    {"E.ApellidoMaterno", "Apellido Materno"},
    {"case E.TipoNomina when 0 then 'Semanal' when 1 then 'Quincenal' when 2 then 'Mensual' when 3 then "
     "'Catorcenal' else 'Especial' end",
     "Tipo Nómina"},
    {"case E.TipoContrato when 0 then 'Base o Permanente' when 1 then 'Temporal o Eventual' when 2 then 'Honorarios' "
     "else 'Otro' end",
     "Tipo Contrato"},
    {"case E.TipoRelacion when 0 then 'Sindicalizado' when 1 then 'Confianza' when 2 then 'Externo' else 'Otro' end",
     "Tipo Relación"},
    {"case when E.PagoPorHora = 0 then 'No' else 'Si' end", "Pago Por Hora"},
    {"E.ClaveDepartamento", "Clave Departamento"},
    {"D.DescripcionDepartamento", "Descripción Departamento"},
    {"E.ClavePuesto", "Clave Puesto"},
    {"P.DescripcionPuesto", "Descripción Puesto"},
    {"E.ClaveSucursal", "Clave Sucursal"},
    {"S.DescripcionSucursal", "Descripción Sucursal"},
    {"E.ClaveCentroDeCosto", "Clave Centro de Costo"},
    {"C.DescripcionCentroDeCosto", "Descripción Centro de Costo"},
    {"E.ClavePlan", "Clave Plan"},
    {"M.DescripcionPlan", "Descripción Plan"},
    {"E.RFC", "RFC "},
    {"E.CURP", "CURP "},
    {"E.SeguroSocial", "Seguro Social"},
    {"E.Referencia", "Referencia "},
    {"case when E.Sexo = 'M' then 'Masculino' else 'Femenino' end", "Sexo "},
    {"E.TelefonoCasa", "Teléfono Casa"},
    {"E.TelefonoCelular", "Teléfono Celular"},
    {"E.EMail", "eMail"},
};

// Builds the select up to "Where E.Status = :Status" and stops there on purpose: the caller binds
// Status, then appends further conditions and the order. The left joins keep employees who have no
// UsuariosTerminal row or whose department, post or plan is not in its catalogue; those cells come
// back null.
employees::SqlCommand ListQuery() {
  employees::SqlCommand q("Select ");
  bool first = true;
  for (const ListColumn& c : kColumns) {
    q << (first ? "" : ", ") << c.field;
    first = false;
  }
  q << " From Empleados E Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
       "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
       "Left Join CentrosDeCosto C On C.ClaveCentroDeCosto = E.ClaveCentroDeCosto "
       "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
       "Left Join PlanAsistenciaMaestro M On M.ClavePlan = E.ClavePlan "
       "Left Join UsuariosTerminal U On U.ID = E.ClaveEmpleado "
       "Left Join Grupos G On G.ClaveGrupo = U.ClaveGrupo Where E.Status = :Status";
  return q;
}

}  // namespace

// Builds the controls inside the owner's form but loads nothing: the owner calls OpenDataEmpleados
// when it is ready. The button handlers capture this, so the object must stay at its address for
// as long as the buttons can be pressed.
ProfileAssignment::ProfileAssignment(ui::Form& form, ZkHost host, std::string opcion, std::string moduleWord)
    : host_(std::move(host)), opcion_(std::move(opcion)), module_(std::move(moduleWord)) {
  ui::Panel* bar = form.Add<ui::Panel>("pnlFiltros", ui::Layout::Row);
  cbSel = bar->Add<ui::CheckBox>("cbSel", "Sel");
  btnFiltrarUbicacion = bar->Add<ui::Button>("btnFiltrarUbicacion", "Ubicación");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  btnFiltrarEmpleado = bar->Add<ui::Button>("btnFiltrarEmpleado", "Empleado");
  btnFiltrarEmpleado->SetHint("Filtrar por Empleado");
  btnRefresh = bar->Add<ui::Button>("btnRefresh", "Refrescar");
  ui::Panel* body = form.Add<ui::Panel>("pnlCuerpo", ui::Layout::Row);
  body->SetStretch(true);
  gcEmpleados = body->Add<ui::Grid>("gcEmpleados");
  gcEmpleados->SetStretch(true);
  pnlPerfil = body->Add<ui::Panel>("pnlPerfil", ui::Layout::Column);
  pnlPerfil->SetWidth(320);

  WireSelColumn(*gcEmpleados, *cbSel);
  btnRefresh->OnClick = [this] {
    if (host_.state.ConnectDB()) OpenDataEmpleados();
  };
  // The two filters exclude each other: this button clears the name and location fields, the other
  // one clears the employee. Without that, an old location could hide the employee just picked.
  // The status filter is left as it was.
  btnFiltrarEmpleado->OnClick = [this] {
    Filter.fNombre.clear();
    Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
        Filter.fClaveCentroDeCosto = 0;
    employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(host_.state), opcion_, *this,
                          btnFiltrarEmpleado);
    if (host_.state.ConnectDB()) OpenDataEmpleados();
  };
  btnFiltrarUbicacion->OnClick = [this] {
    fClaveEmpleado = 0;
    employees::FiltrarEmpleados(host_.state, opcion_, *this, btnFiltrarUbicacion);
    if (host_.state.ConnectDB()) OpenDataEmpleados();
  };
}

// The query runs before the grid is cleared, so when it fails the old rows stay and the error goes
// to the log only.
bool ProfileAssignment::OpenDataEmpleados() {
  employees::SqlCommand q = ListQuery();
  q.Bind("Status", Filter.fStatus);
  AgregaFiltroEmpleados(q, fClaveEmpleado, Filter, employees::OperatorScope::Of(host_.state));
  q << " Order By E.ClaveEmpleado";
  try {
    std::vector<employees::DbRow> rows = q.Rows(host_.state.Session());
    gcEmpleados->Clear();
    gcEmpleados->AddColumn(SelColumn());
    for (const ListColumn& c : kColumns) gcEmpleados->AddColumn({.name = c.caption, .caption = c.caption});
    for (employees::DbRow& r : rows) {
      // Puts an unticked Sel cell before the query's values, to line up with the Sel column added
      // ahead of kColumns.
      r.insert(r.begin(), false);
      gcEmpleados->AddRow(std::move(r));
    }
    gcEmpleados->FitColumns();
    // The new rows all start unticked, so the box that ticks them must agree.
    cbSel->SetChecked(false);
    // Lets Apply run; until a first load has succeeded, Apply returns without a message.
    loaded = true;
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(module_, "Error al leer la tabla", e.what()));
    return false;
  }
}

// The update function gets the session, the user's number and the running count, and must raise
// the count itself when a record was written. With 5 ticked users, one outside the scope and one
// without a record to update, the final message says 3.
void ProfileAssignment::Apply(const std::function<void(soci::session&, int id, int& written)>& update,
                              const std::string& reference) {
  if (!loaded) return;
  const std::vector<int> marked = TickedRows(*gcEmpleados);
  if (marked.empty()) return ui::ShowMessage("No hay usuarios seleccionados");
  int written = 0;
  const employees::OperatorScope scope = employees::OperatorScope::Of(host_.state);
  soci::session& db = host_.state.Session();
  const bool ok = WriteGuarded(db, module_ + " Update Grupo", "Error al actualizar los usuarios", [&] {
    AlcanceChecadas alcance(db, scope);
    for (int row : marked) {
      // The cell just after Sel holds E.ClaveEmpleado, the first entry of kColumns.
      const int id = static_cast<int>(ui::ValueToInt(gcEmpleados->Cell(row, kSelColumn + 1)));
      host_.Status("Aplicando " + reference + ": " + std::to_string(row) + " de " +
                   std::to_string(gcEmpleados->RowCount()));
      ui::ProcessMessages();
      // The scope is tested again for each user at the moment of writing, not only when the list
      // was read; a rejected user is passed over without stopping the others.
      if (!alcance.Rechazo(id)) update(db, id, written);
    }
  });
  host_.Status("Fin del Proceso");
  if (!ok) return ui::MessageError("Error al actualizar los usuarios, consulte la bitácora", "Marvek");
  // Audited only after WriteGuarded has reported success; a failed write has already left with the
  // error message.
  host_.state.RegBitacora(kConceptoEmpleados, "Asignó " + reference);
  ui::ShowMessage(std::to_string(written) + " Usuarios Actualizados");
  // Shows the profiles as stored and clears the ticks, so a second press does not repeat the same
  // selection.
  OpenDataEmpleados();
}

}  // namespace marvek::zkteco
