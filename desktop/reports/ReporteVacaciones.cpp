/*
 * Builds two vacation lists over a shared base that adds the employee filter and the operator's
 * scope. Each Consulta writes its select and an open Where, calls AgregaEmpleadoYAlcance to append
 * more conditions, and adds the order last. The chosen employee is kept in fClaveEmpleado, where
 * zero means no filter. The summary also opens a modal window with one employee's days on a double
 * click.
 */
#include "ReporteVacaciones.h"

#include "Clock.h"
#include "FiltrarPorEmpleado.h"
#include "MainState.h"
#include "Scope.h"
#include "Text.h"
#include "Vacaciones.h"

namespace marvek::reports {
namespace {

constexpr const char* kModulo = "Reporte Vacaciones";

// The employee's vacation days charged to years of seniority matching the condition.
std::string DiasDeVacaciones(const std::string& condicionEjercicio, const std::string& condicionFecha) {
  // Counts rows, so one incidence is one day. The outer query must alias the employee as E. Both
  // arguments are pasted in as SQL: the first starts with its operator, as in "= RD.Antiguedad",
  // and the second is empty or starts with " and ".
  return "(Select Count(*) From Incidencias I Where I.ClaveEmpleado = E.ClaveEmpleado and I.ClaveIncidencia = 200 "
         "and I.EjercicioVacaciones " + condicionEjercicio + condicionFecha + ")";
}

// A figure of a rule row; none where the rule has no rows.
std::string Cifra(const std::string& expresion) {
  // The outer join leaves RD null for an employee whose rule has no detail. Without this test the
  // count of days would give 0 there instead of no value.
  return "Case When RD.ClaveRegla Is Null Then Null Else " + expresion + " End";
}

// Running total up to the row's year: if years 1, 2 and 3 grant 12, 14 and 16 days, their rows
// show 12, 26 and 42. It needs E and RD from the outer query.
const char* const kAcumulado =
    "(Select Sum(RD2.Dias) From ReglaVacacionalDetalle RD2 Where RD2.ClaveRegla = E.ClaveRegla and RD2.Antiguedad <= "
    "RD.Antiguedad)";

}  // namespace

// Does not call Inicia(); each derived constructor does so once its own controls and handlers are
// in place.
TListaVacaciones::TListaVacaciones(MainState& state, DefinicionLista definicion, std::string opcion)
    : TListaReporte(state, std::move(definicion)), opcion_(std::move(opcion)) {
  btnFiltrarPorEmpleado = pnlTop->Add<ui::Button>("btnFiltrarPorEmpleado");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
}

void TListaVacaciones::btnFiltrarPorEmpleadoClick() {
  // A cancelled search lists every employee again.
  fClaveEmpleado = 0;
  // The order matters: the reset comes before the picker so that it cannot wipe a new choice, and
  // the refresh comes after it so that the query uses that choice.
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(State()), opcion_, *this,
                        btnFiltrarPorEmpleado);
  btnRefreshClick();
}

// Each condition starts with "and", so the command must already have a Where with a condition in
// it, and must alias Empleados as E. The column name is pasted into the SQL, while the employee's
// key is bound as a parameter.
void TListaVacaciones::AgregaEmpleadoYAlcance(employees::SqlCommand& command, const std::string& columnaClave) {
  if (fClaveEmpleado > 0) {
    command << " and " << columnaClave << " = :ClaveEmpleado ";
    command.Bind("ClaveEmpleado", fClaveEmpleado);
  }
  // Added whether or not an employee was chosen, so the filter narrows the scope and does not
  // replace it.
  employees::AddEmployeeScope(command, employees::OperatorScope::Of(State()), "E");
}

TfrmReporteVacaciones::TfrmReporteVacaciones(MainState& state)
    : TListaVacaciones(state,
                       {"TfrmReporteVacaciones", "Reporte de Vacaciones", kModulo, "Marvek Reporte Vacaciones", false,
                        {{"Nombre", "Nombre", Vista::Texto, false, true},
                         {"Clave Empleado", "ClaveEmpleado", Vista::Numero},
                         {"Fecha ", "FechaIncidencia"},
                         {"Año de Antiguedad Correspondiente", "EjercicioVacaciones", Vista::Numero}}},
                       "ReporteVacaciones") {
  // Created before Inicia() because Consulta reads it.
  cbPorDisfrutar = pnlTop->Add<ui::CheckBox>("cbPorDisfrutar", "Solo días por disfrutar");
  Inicia();
}

void TfrmReporteVacaciones::Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) {
  command << ListaSelect({{"I.ClaveEmpleado", "ClaveEmpleado"},
                          {NombreCompleto("E"), "Nombre"},
                          {"I.FechaIncidencia", "FechaIncidencia"},
                          {"I.EjercicioVacaciones", "EjercicioVacaciones"}},
                         columnas)
          << "From Incidencias I Left Join Empleados E On (I.ClaveEmpleado = E.ClaveEmpleado) Where I.ClaveIncidencia "
             "= 200 ";
  // Strictly after today: a vacation day that falls today is not listed as pending, which agrees
  // with the summary, where "<= :Hoy" counts it as enjoyed.
  if (cbPorDisfrutar->Checked()) {
    command << "and I.FechaIncidencia > :Hoy ";
    command.Bind("Hoy", Today().ToTm());
  }
  AgregaEmpleadoYAlcance(command, "I.ClaveEmpleado");
  command << " Order By I.ClaveEmpleado, I.FechaIncidencia ";
}

TfrmResumenVacaciones::TfrmResumenVacaciones(MainState& state)
    : TListaVacaciones(state,
                       {"TfrmResumenVacaciones", "Resumen de Vacaciones", kModulo, "Marvek Resumen de Vacaciones", false,
                        {{"Nombre", "Nombre", Vista::Texto, false, true},
                         {"Clave Empleado", "ClaveEmpleado", Vista::Numero},
                         {"Clave Regla ", "ClaveRegla", Vista::Numero},
                         {"Año de Antiguedad", "Antiguedad", Vista::Numero},
                         {"Días", "Dias", Vista::Numero},
                         {"Disfrutados ", "Disfrutados", Vista::Numero},
                         {"Por Disfrutar", "PorDisfrutar", Vista::Numero},
                         {" Acumulado", "Acumulado", Vista::Numero},
                         {"Saldo ", "Saldo", Vista::Numero}}},
                       "ResumenVacaciones") {
  // A double click follows the click that names its cell.
  gcRegistros->OnCellClick = [this](int, int column) { columnaPulsada_ = column; };
  // The double click brings no cell, so the row is the focused one and the column is the one kept
  // from the last click. Before any click the column is -1, which the handler rejects.
  gcRegistros->OnDblClick = [this] { gcRegistrosDBTableViewCellDblClick(gcRegistros->FocusedRow(), columnaPulsada_); };
  Inicia();
}

void TfrmResumenVacaciones::Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) {
  const std::string disfrutados = DiasDeVacaciones("= RD.Antiguedad", " and I.FechaIncidencia <= :Hoy");
  // Despite its name this also counts days already enjoyed; subtracting it from RD.Dias below
  // gives the pending ones. With 12 days granted, 5 taken up to today and 2 set for later,
  // Disfrutados is 5 and PorDisfrutar is 7.
  const std::string porDisfrutar = DiasDeVacaciones("= RD.Antiguedad", " and I.FechaIncidencia <= :Hoy2");
  // Saldo takes off every day charged up to the row's year, whatever its date. If years 1 and 2
  // grant 12 and 14 days, with 12 and 5 charged to them, the second row's balance is 26 - 17 = 9.
  // Nombre starts with the key, which keeps namesakes apart.
  command << ListaSelect({{"E.ClaveEmpleado", "ClaveEmpleado"},
                          {"Cast(E.ClaveEmpleado as VarChar(12)) || ' ' || " + NombreCompleto("E"), "Nombre"},
                          {"RD.ClaveRegla", "ClaveRegla"},
                          {"RD.Antiguedad", "Antiguedad"},
                          {"RD.Dias", "Dias"},
                          {Cifra(disfrutados), "Disfrutados"},
                          {Cifra("RD.Dias - " + porDisfrutar), "PorDisfrutar"},
                          {Cifra(kAcumulado), "Acumulado"},
                          {Cifra(std::string(kAcumulado) + " - " + DiasDeVacaciones("<= RD.Antiguedad", "")), "Saldo"}},
                         columnas)
          << "From Empleados E Left Join ReglaVacacionalDetalle RD On (E.ClaveRegla = RD.ClaveRegla) Where "
             "E.ClaveRegla > 0 ";
  command.Bind("Hoy", Today().ToTm()).Bind("Hoy2", Today().ToTm());
  AgregaEmpleadoYAlcance(command, "E.ClaveEmpleado");
  command << " Order By E.ClaveEmpleado, RD.Antiguedad ";
}

void TfrmResumenVacaciones::gcRegistrosDBTableViewCellDblClick(int row, int column) {
  if (row < 0 || static_cast<std::size_t>(row) >= Datos().filas.size() || column < 0) return;
  // Trimmed because the grid's captions carry spaces, as in "Disfrutados ".
  const std::string caption = Trim(gcRegistros->ColumnAt(column).caption);
  if (caption != "Disfrutados" && caption != "Por Disfrutar") return;
  admin::TfrmVacacionesPorEmpleado detalle(State());
  // The window receives the kind of days, the key and the name, all before it is shown. The year
  // of the clicked row is not passed on.
  detalle.bPorDisfrutar = caption == "Por Disfrutar";
  detalle.SetCaption(detalle.bPorDisfrutar ? "Vacaciones Por Disfrutar" : "Vacaciones Disfrutadas");
  detalle.lblClaveEmpleado->SetCaption(ui::ValueText(Datos().Valor(static_cast<std::size_t>(row), "ClaveEmpleado")));
  detalle.lblNombre->SetCaption("  " + ui::ValueText(Datos().Valor(static_cast<std::size_t>(row), "Nombre")));
  // The window is a local object and is destroyed when this method returns, so it has to be shown
  // modally.
  detalle.ShowModal();
}

}  // namespace marvek::reports
