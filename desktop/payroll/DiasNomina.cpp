/*
 * Reads what each employee's days hold and names the kind of day each one was. LeeDiasNomina
 * builds one query from the column table and the shared SQL fragments, and each row becomes a
 * DiaNomina, field by field, by position. StatusDelDia then decides from that structure and
 * today's date alone, without going back to the database. Its rules are tried in order and the
 * first that holds wins, so their order is part of the result.
 */
#include "DiasNomina.h"

#include <utility>

#include "EmployeeList.h"
#include "FragmentosDia.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "SqlCommand.h"

namespace marvek::payroll {
namespace {

// The select list, in the order Lee reads it.
const std::pair<const char*, const char*> kColumnas[] = {
    {"ClaveEmpleado", "E.ClaveEmpleado"},
    {"Referencia", "coalesce(E.Referencia, '')"},
    {"Nombre",
     "coalesce(E.Nombre, '') || ' ' || coalesce(E.ApellidoPaterno, '') || ' ' || coalesce(E.ApellidoMaterno, '')"},
    {"Fecha", "E.Fecha"},
    {"FechaDeContratacion", "E.FechaDeContratacion"},
    {"ConAsistencia", "Case When A.NumAsistencia is null Then 0 Else 1 End"},
    {"TipoDia", "coalesce(A.Tipo, H.Tipo, HP.Tipo, -1)"},
    {"StatusEntrada", "Cast(coalesce(A.StatusEntrada, 'N') as VarChar(1))"},
    {"StatusSalida", "Cast(coalesce(A.StatusSalida, 'N') as VarChar(1))"},
    {"IATipo", "coalesce(CIA.Tipo, -1)"},
    {"IBTipo", "coalesce(CIB.Tipo, -1)"},
    {"ICTipo", "coalesce(CIC.Tipo, -1)"},
    {"TipoFestivo", "coalesce(E.TipoFestivo, -1)"},
    {"PlanAsistencia", "coalesce(A.ClavePlan, 0)"},
    {"PlanDetalle", "coalesce(PD.ClavePlan, 0)"},
    {"PlanEmpleado", "coalesce(E.ClavePlan, 0)"},
    {"Registros", "coalesce(H.Registros, HP.Registros, 0)"},
    {"ClaveIncidenciaA", "coalesce(IA.ClaveIncidencia, 0)"},
    {"PorCienFalta", "coalesce(IA.PorCienFalta, 0)"},
    {"PagaEmpresa", "coalesce(IA.PagaEmpresa, 0)"},
    {"PorCienEmpresa", "coalesce(IA.PorCienEmpresa, 0)"},
    {"CertificadoIMSS", "coalesce(IA.CertificadoIMSS, '')"},
    {"PorCienIMSS", "coalesce(IA.PorCienIMSS, 0)"},
    {"DescripcionIncidenciaCortaA", "coalesce(CIA.DescripcionIncidenciaCorta, '')"},
    {"DescripcionIncidenciaA", "coalesce(CIA.DescripcionIncidencia, '')"},
    {"TiempoExtraAutorizado", "coalesce(A.TiempoExtraAutorizado, 0)"},
    {"RetardoEntrada", "coalesce(A.Retardo, 0)"},
    {"EntradaTolerancia", "coalesce(A.Tolerancia, 0)"},
    {"ClaveIncidencia",
     "Case When A.NumAsistencia is not null Then coalesce(A.ClaveIncidencia_1, 0) "
     "When coalesce(IA.ClaveIncidencia, 0) > 0 Then IA.ClaveIncidencia Else 0 End"},
};

// Accepts a timestamp or a plain date and keeps only the calendar day. Any other kind of value,
// null included, gives a default DateTime.
DateTime Dia(const ui::Value& value) {
  if (const auto* m = std::get_if<ui::Moment>(&value)) return FromUiDate(m->date);
  if (const auto* d = std::get_if<ui::Date>(&value)) return FromUiDate(*d);
  return {};
}

// Reduces a flag to exactly 'S' or 'N', with everything but "S" counting as 'N'. The status rules
// rely on there being no third value.
char Bandera(const ui::Value& value) { return ui::ValueText(value) == "S" ? 'S' : 'N'; }

// Each index is a position in kColumnas. A column inserted in the middle would shift every later
// one without any compile error, so add new ones at the end and read them here.
DiaNomina Lee(const employees::DbRow& r) {
  const auto entero = [&](int i) { return static_cast<int>(ui::ValueToInt(r.at(i))); };
  const auto texto = [&](int i) { return ui::ValueText(r.at(i)); };
  DiaNomina d;
  d.claveEmpleado = entero(0);
  d.referencia = texto(1);
  d.nombre = texto(2);
  d.fecha = Dia(r.at(3));
  // A null hiring date leaves the optional empty, and StatusDelDia then skips its hiring check
  // instead of comparing with a made-up date.
  if (!std::holds_alternative<std::monostate>(r.at(4))) d.contratacion = Dia(r.at(4));
  d.conAsistencia = entero(5) == 1;
  d.tipoDia = entero(6);
  d.entrada = Bandera(r.at(7));
  d.salida = Bandera(r.at(8));
  d.tipoA = entero(9);
  d.tipoB = entero(10);
  d.tipoC = entero(11);
  // The query turns a missing holiday type into -1, so type 0 still counts as a holiday.
  d.festivo = entero(12) > -1;
  d.planAsistencia = entero(13);
  d.planDetalle = entero(14);
  d.planEmpleado = entero(15);
  d.registros = entero(16);
  d.claveIncidenciaA = entero(17);
  d.porCienFalta = ui::ValueToDouble(r.at(18));
  d.pagaEmpresa = entero(19);
  d.porCienEmpresa = ui::ValueToDouble(r.at(20));
  d.certificadoIMSS = texto(21);
  d.porCienIMSS = ui::ValueToDouble(r.at(22));
  d.cortaA = texto(23);
  d.descripcionA = texto(24);
  d.tiempoExtraAutorizado = entero(25);
  d.retardo = entero(26);
  d.tolerancia = entero(27);
  d.claveIncidencia = entero(28);
  return d;
}

// True when any of the three incidences is of the given kind; their letter does not matter.
bool Clase(const DiaNomina& d, int tipo) { return d.tipoA == tipo || d.tipoB == tipo || d.tipoC == tipo; }

}  // namespace

std::string StatusDelDia(const DiaNomina& d, const DateTime& hoy) {
  const DateTime dia = d.fecha.DatePart(), today = hoy.DatePart();
  const bool ambasS = d.entrada == 'S' && d.salida == 'S', ambasN = d.entrada == 'N' && d.salida == 'N';
  // With one punch of two, say entry 'S' and exit 'N', both of these are true; only two equal
  // flags make one of them false.
  const bool algunaS = !ambasN, algunaN = !ambasS;
  const bool laboral = d.tipoDia >= 0 && d.tipoDia <= 2;
  // Tested before the hiring and future-day rules, so a vacation already recorded for next week
  // gives "Vacaciones" and not "?".
  if (d.claveIncidenciaA == 200) return "Vacaciones";
  if (d.contratacion && dia < d.contratacion->DatePart()) return "?";
  if (dia > today) return "?";
  if (d.planAsistencia == 0 && d.planDetalle == 0 && d.planEmpleado == 0) return "Sin Plan";
  // Comes before the holiday rules: a rest day that is also a holiday and has both punches is
  // "Descanso Trabajado", not "Festivo Trabajado".
  if (ambasS && d.tipoDia == 3) return "Descanso Trabajado";
  if (algunaN && d.festivo) return "Festivo";
  if (ambasS && d.festivo) return "Festivo Trabajado";
  // A schedule with one punch is complete with either flag. Entry 'S' and exit 'N' give
  // "Asistencia" here; further down they would give "Sin Salida".
  if (algunaS && d.tipoDia == 2 && d.registros == 1) return "Asistencia";
  if (Clase(d, 3)) return "Falta";
  if (Clase(d, 4)) return "Sanción";
  if (Clase(d, 0) && algunaN) return "Falta Justificada";
  // Kinds 1 and 2 each excuse one punch, as the next two rules show, so a day with neither punch
  // needs both kinds to be justified.
  if (Clase(d, 1) && Clase(d, 2) && ambasN) return "Falta Justificada";
  if (Clase(d, 1) && d.entrada == 'N' && d.salida == 'S') return "Entrada Justificada";
  if (Clase(d, 2) && d.entrada == 'S' && d.salida == 'N') return "Salida Justificada";
  // Only past days are charged. Today, a normal day with no punches, incidence or holiday matches
  // no rule and returns the empty text, because the employee may still arrive.
  if (ambasN && (d.tipoDia == 0 || d.tipoDia == 2) && dia < today) return "Falta";
  if (d.entrada == 'N' && d.salida == 'S' && laboral) return "Sin Entrada";
  if (d.entrada == 'S' && d.salida == 'N' && laboral) return "Sin Salida";
  if (ambasS && laboral) return "Asistencia";
  if (algunaN && d.tipoDia == 3) return "Descanso";
  if (algunaN && d.tipoDia == 1) return "Sin Asistencia";
  return {};
}

std::vector<DiaNomina> LeeDiasNomina(MainState& state, const FiltroNomina& f) {
  employees::SqlCommand query("Select ");
  bool first = true;
  for (const auto& [nombre, expresion] : kColumnas) {
    query << (first ? "" : ", ") << expresion << " as \"" << nombre << "\"";
    first = false;
  }
  query << " " << reports::EmpleadosPorDia();
  query << "Left Outer Join Asistencia A On (A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = E.Fecha) ";
  query << reports::JoinIncidencia("IA", "A") << reports::JoinIncidencia("IB", "B")
        << reports::JoinIncidencia("IC", "C");
  // The plan's detail is joined only where there is no attendance row. Its schedule HP is thus the
  // fallback for H, the attendance row's own, which is why the column table asks for H before HP.
  query << "Left Outer Join PlanAsistenciaDetalle PD On (PD.ClavePlan = E.ClavePlan and PD.Fecha = E.Fecha and "
           "A.NumAsistencia is null) ";
  query << "Left Outer Join Horarios HP On (HP.ClaveHorario = PD.ClaveHorario) ";
  query << "Left Outer Join Horarios H On (H.ClaveHorario = A.ClaveHorario) ";
  // A condition that always holds, so that the filter can add its own conditions to an existing
  // Where.
  query << "Where 1 = 1";
  admin::AddEmployeeFilter(query, f.filtro, f.fClaveEmpleado, state, "E");
  query << " Order By E.ClaveEmpleado, E.Fecha, A.NumAsistencia";
  // Time of day is dropped from both ends, so the range is made of whole calendar days.
  query.Bind("DiaINI", f.fechaINI.DatePart().ToTm()).Bind("DiaFIN", f.fechaFIN.DatePart().ToTm());
  std::vector<DiaNomina> dias;
  for (const employees::DbRow& row : query.Rows(state.Session())) dias.push_back(Lee(row));
  return dias;
}

}  // namespace marvek::payroll
