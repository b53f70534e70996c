/*
 * Builds the period summaries as grouped queries, one class per summary, on top of the report
 * frame. Each class supplies the select list, its own conditions where it has them, the grid
 * columns and the fields of the built-in design, while TfrmResumen holds what they share. The
 * aliases given in SelectYFrom are the thread between these parts: grid and design refer to them
 * by name. The Group By clauses mostly refer to columns by position, so the order of the select
 * list matters too.
 */
#include "ResumenesPeriodo.h"

#include "FragmentosDia.h"
#include "ReportKeys.h"
#include "SqlCommand.h"

namespace marvek::reports {
namespace {

const std::string kNombre = "E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno";
// The outer join keeps attendance rows that have no employee record; their key and name come out
// null, since both are taken from E.
const std::string kDeAsistencia = "From Asistencia A Left Outer Join Empleados E ON (A.ClaveEmpleado = E.ClaveEmpleado) ";
// Begins with "and", so a condition must already stand before it in the command. A null
// StatusEntrada counts as 'N' and drops the row.
const std::string kConEntrada = "and coalesce(A.StatusEntrada, 'N') = 'S' ";

// Key and name go first because the default clause groups and orders by positions 1 and 2; a
// column put ahead of them would change the grouping.
Campos ConEmpleado(const Campos& propios) {
  Campos c = {{"ClaveEmpleado", "E.ClaveEmpleado"}, {"Nombre", kNombre}};
  c.insert(c.end(), propios.begin(), propios.end());
  return c;
}

CampoLista Clave() { return {"Clave Empleado", "[CLAVEEMPLEADO]", 22}; }
CampoLista Nombre() { return {"Nombre", "[Nombre]", 74}; }

}  // namespace

// The expression m is pasted in several times and must be a whole number of minutes, since the
// hours rely on integer division. With 605 the hours are 10, which need no trailing blank, and the
// rest is 5, giving "10:5" and four blanks of padding.
std::string TotalDeHoras(const std::string& m) {
  const std::string horas = "Cast((" + m + ") / 60 as VarChar(18))";
  return "(Case When (" + m + ") / 60 < 10 Then " + horas + " || ' ' Else " + horas + " End || ':' || RPad(Cast(Mod(" +
         m + ", 60) as VarChar(5)), 5))";
}

// The description keeps bare pointers, so its texts must outlive the window; the derived classes
// pass literals. They also call Inicia themselves, because virtual calls made while this
// constructor runs can't reach their overrides.
TfrmResumen::TfrmResumen(MainState& state, const Descripcion& d)
    : TReportFrame(state, d.windowClass, d.opcion, d.moduleWord), descripcion_(d) {
  SetCaption(d.caption);
  SinOpcionesDeOrden();
}

// The label takes the name without its first two characters, so "cbSinTolerancia" gets
// "lblSinTolerancia"; a name shorter than two characters would make substr throw. The box itself
// has no text, as the label carries it.
ui::CheckBox* TfrmResumen::Opcion(const std::string& name, const std::string& label) {
  ui::Panel* top = &LineaDeOpciones();
  top->Add<ui::Label>("lbl" + name.substr(2), label);
  auto* box = top->Add<ui::CheckBox>(name, "");
  box->SetChecked(false);
  return box;
}

std::vector<Plantilla> TfrmResumen::PlantillasPropias() const {
  return {{descripcion_.caption, descripcion_.plantilla, DisenoLista(descripcion_.caption, CamposDiseno())}};
}

TfrmResumenTiempoLaborado::TfrmResumenTiempoLaborado(MainState& state)
    : TfrmResumen(state, {"TfrmResumenTiempoLaborado", "Resumen de Tiempo Laborado", "ResumenTiempoLaborado",
                          "Resumen de Tiempo Laborado", report::kResumenTiempoLaborado,
                          "Marvek Reporte de Tiempo Laborado"}) {
  // The box is created before Inicia because SelectYFrom dereferences it.
  cbDescontarRetardos = Opcion("cbDescontarRetardos", "DescontarRetardos: ");
  Inicia();
}

void TfrmResumenTiempoLaborado::SelectYFrom(employees::SqlCommand& command, Orden, std::vector<std::string>& columnas) {
  // Ticked, each row counts its minutes less those of the meal: 480 worked with 30 of meal give
  // 450. The subtraction needs no brackets here because it ends up inside Sum( ) or Avg( ).
  const std::string m = cbDescontarRetardos->Checked() ? "A.MinutosTrabajados-A.MinutosDeComida" : "A.MinutosTrabajados";
  command << ListaSelect(ConEmpleado({{"MinutosTrabajados", TotalDeHoras("Sum(" + m + ")")},
                                      {"PorCienMinutosTrabajados", TotalDeHoras("Avg(" + m + ")")}}),
                         columnas)
          << kDeAsistencia;
}

// Leaving out rows without an entry also keeps them from pulling down the average.
void TfrmResumenTiempoLaborado::CondicionesPropias(employees::SqlCommand& command) { command << kConEntrada; }

// The totals are shown as text because TotalDeHoras has already formatted them in the query. The
// PorCien column holds the average per attendance row, not a share of a total.
std::vector<ColumnaGrid> TfrmResumenTiempoLaborado::ColumnasGrid() const {
  return {{"Clave Empleado", "ClaveEmpleado", Vista::Numero},
          {"Nombre", "Nombre"},
          {"Total de Horas Laboradas", "MinutosTrabajados", Vista::Texto, true, true},
          {"% de Horas Laboradas", "PorCienMinutosTrabajados", Vista::Texto, true, true}};
}

// The bracketed names repeat the aliases of SelectYFrom, so renaming an alias means changing it
// here and in ColumnasGrid as well.
std::vector<CampoLista> TfrmResumenTiempoLaborado::CamposDiseno() const {
  return {Clave(), Nombre(), {"Total de Horas Laboradas", "[MinutosTrabajados]", 50},
          {"% de Horas Laboradas", "[PorCienMinutosTrabajados]", 50}};
}

TfrmResumenPuntualidad::TfrmResumenPuntualidad(MainState& state)
    : TfrmResumen(state, {"TfrmResumenPuntualidad", "Resumen de Puntualidad", "ResumenPuntualidad",
                          "Reporte Puntualidad", report::kResumenPuntualidad, "Marvek Resumen de Puntualidad"}) {
  cbSinTolerancia = Opcion("cbSinTolerancia", "Sin Tolerancia: ");
  Inicia();
}

void TfrmResumenPuntualidad::SelectYFrom(employees::SqlCommand& command, Orden, std::vector<std::string>& columnas) {
  // Without tolerance every lateness counts whole; with it, only what exceeds the tolerance.
  const bool sinTolerancia = cbSinTolerancia->Checked();
  // A lateness equal to the tolerance doesn't count: with a tolerance of 10, a Retardo of 10 gives
  // 0 and one of 12 gives 1. Without tolerance both give 1.
  const std::string cuenta = sinTolerancia ? "Case When A.Retardo > 0 Then 1 Else 0 End"
                                           : "Case When A.Retardo > A.Tolerancia Then 1 Else 0 End";
  // Uses the same test as the count, so both figures cover the same days. A Retardo of 12 with a
  // tolerance of 10 adds 2 minutes, or 12 without tolerance.
  const std::string minutos =
      sinTolerancia ? "A.Retardo" : "Case When A.Retardo > A.Tolerancia Then A.Retardo - A.Tolerancia Else 0 End";
  // Dividing by 60.00 keeps the fraction, so 90 minutes become 1.5 hours.
  command << ListaSelect(ConEmpleado({{"Retardos", "Sum(" + cuenta + ")"},
                                      {"Horas", "Sum(" + minutos + ") / 60.00"},
                                      {"PorCienHoras", "Avg(" + minutos + ") / 60.00"}}),
                         columnas)
          << kDeAsistencia;
}

void TfrmResumenPuntualidad::CondicionesPropias(employees::SqlCommand& command) { command << kConEntrada; }

// Groups by the name expression itself instead of its position; it must stay the same expression
// as in the select list, which sharing kNombre ensures.
std::string TfrmResumenPuntualidad::OrdenPropio(const FiltroReporte&) const {
  return "Group By E.ClaveEmpleado, (" + kNombre + ") Order By 1 ";
}

std::vector<ColumnaGrid> TfrmResumenPuntualidad::ColumnasGrid() const {
  return {{"Clave Empleado", "ClaveEmpleado", Vista::Numero},
          {"Nombre", "Nombre"},
          {"Número de Retardos", "Retardos", Vista::Numero, true, true},
          {"Total de horas de retardo", "Horas", Vista::Decimal},
          {"% de horas de retardo", "PorCienHoras", Vista::Decimal}};
}

std::vector<CampoLista> TfrmResumenPuntualidad::CamposDiseno() const {
  return {Clave(), Nombre(), {"Número de Retardos", "[RETARDOS]", 30}, {"Total de Horas de Retardo", "[Horas]", 36},
          {"% de Horas de Retardo", "[PorCienHoras]", 34}};
}

TfrmResumenTiempoExtra::TfrmResumenTiempoExtra(MainState& state)
    : TfrmResumen(state, {"TfrmResumenTiempoExtra", "Resumen de Tiempo Extra", "ResumenTiempoExtra",
                          "Reporte de Tiempo Extra", report::kResumenTiempoExtra, "Marvek Reporte de Tiempo Extra"}) {
  Inicia();
}

// Both figures come from the authorised minutes, as a sum and as an average per row that has an
// entry.
void TfrmResumenTiempoExtra::SelectYFrom(employees::SqlCommand& command, Orden, std::vector<std::string>& columnas) {
  command << ListaSelect(ConEmpleado({{"TiempoExtraAutorizado", TotalDeHoras("Sum(A.TiempoExtraAutorizado)")},
                                      {"PorCienTiempoExtraAutorizado", TotalDeHoras("Avg(A.TiempoExtraAutorizado)")}}),
                         columnas)
          << kDeAsistencia;
}

void TfrmResumenTiempoExtra::CondicionesPropias(employees::SqlCommand& command) { command << kConEntrada; }

std::vector<ColumnaGrid> TfrmResumenTiempoExtra::ColumnasGrid() const {
  return {{"Clave Empleado", "ClaveEmpleado", Vista::Numero},
          {"Nombre", "Nombre"},
          {"Total de horas de Extra", "TiempoExtraAutorizado", Vista::Texto, true, true},
          {"% de Horas Extra", "PorCienTiempoExtraAutorizado", Vista::Texto, true, true}};
}

std::vector<CampoLista> TfrmResumenTiempoExtra::CamposDiseno() const {
  return {Clave(), Nombre(), {"Total de Horas Extra", "[TiempoExtraAutorizado]", 50},
          {"% de Horas Extra", "[PorCienTiempoExtraAutorizado]", 50}};
}

TfrmResumenIncidencias::TfrmResumenIncidencias(MainState& state)
    : TfrmResumen(state, {"TfrmResumenIncidencias", "Resumen de Incidencias", "ResumenIncidencias",
                          "Reporte de Incidencias", report::kResumenIncidencias, "Marvek Reporte de Incidencias"}) {
  Inicia();
}

// Starts from the incidences, not from attendance, so each one counts even when its employee or
// catalogue entry is missing. The five columns before Count(*) are those that OrdenPropio groups
// by position; a column added among them has to be added there too.
void TfrmResumenIncidencias::SelectYFrom(employees::SqlCommand& command, Orden, std::vector<std::string>& columnas) {
  command << ListaSelect(ConEmpleado({{"ClaveIncidencia", "I.ClaveIncidencia"},
                                      {"DescripcionIncidenciaCorta", "CI.DescripcionIncidenciaCorta"},
                                      {"DescripcionIncidencia", "CI.DescripcionIncidencia"},
                                      {"NumIncidencias", "Count(*)"}}),
                         columnas)
          << "From Incidencias I Left Outer Join Empleados E ON (I.ClaveEmpleado = E.ClaveEmpleado) "
             "Left Outer Join CatalogoIncidencias CI ON (I.ClaveIncidencia = CI.ClaveIncidencia) ";
}

std::vector<ColumnaGrid> TfrmResumenIncidencias::ColumnasGrid() const {
  return {{"Clave Empleado", "ClaveEmpleado", Vista::Numero},
          {"Nombre", "Nombre"},
          {"Clave Incidencia", "ClaveIncidencia", Vista::Texto, true, true},
          {"Desc. Corta", "DescripcionIncidenciaCorta", Vista::Texto, true, true},
          {"Descripción Incidencia", "DescripcionIncidencia", Vista::Texto, true, true},
          {"Número de Incidencias", "NumIncidencias", Vista::Texto, true, true}};
}

std::vector<CampoLista> TfrmResumenIncidencias::CamposDiseno() const {
  return {Clave(), Nombre(), {"Clave", "[CLAVEINCIDENCIA]", 14}, {"Desc. Corta", "[DESCRIPCIONINCIDENCIACORTA]", 24},
          {"Descripción Incidencia", "[DESCRIPCIONINCIDENCIA]", 40}, {"Número de Incidencias", "[NUMINCIDENCIAS]", 22}};
}

}  // namespace marvek::reports
