/*
 * Writes the SQL of the attendance report into a command, with each result column an expression
 * under a fixed name. Text constants hold the conditions, Status strings them into one Case,
 * CamposAsistencia lists the columns, and SelectYFromAsistencia adds the joins and binds the
 * values. Expressions and joins are tied by table aliases: E is the employee on a day, A the
 * attendance row, H the schedule of that row and HP the schedule of the plan. An alias has to be
 * renamed at both ends.
 */
#include "ReporteAsistenciaQuery.h"

#include <utility>

#include "FragmentosDia.h"
#include "SqlCommand.h"

namespace marvek::reports {
namespace {

// Flags, day type and incidence kinds as the status rules read them.
const std::string FE = "coalesce(A.StatusEntrada, 'N')";
// Without an attendance row both flags read 'N', so such a day counts as one with no punches.
const std::string FS = "coalesce(A.StatusSalida, 'N')";
// Takes the first type found: the attendance row's, its schedule's, then the plan's, else -1. The
// column Tipo puts the codes into words: 0 Normal, 1 Abierto, 2 Control de Asistencia, 3 Descanso.
const std::string TD = "coalesce(A.Tipo, H.Tipo, HP.Tipo, -1)";
// Variables of one file are initialised from top to bottom, so a constant has to stay below the
// ones it is built from.
const std::string AlgunaN = "(" + FE + " = 'N' or " + FS + " = 'N')";
const std::string AlgunaS = "(" + FE + " = 'S' or " + FS + " = 'S')";
const std::string AmbasS = "(" + FE + " = 'S' and " + FS + " = 'S')";
const std::string AmbasN = "(" + FE + " = 'N' and " + FS + " = 'N')";
const std::string Festivo = "(E.TipoFestivo >= 0)";
const std::string Laboral = "(" + TD + " in (0, 1, 2))";
// Strictly greater: 10 minutes with a tolerance of 10 is still on time, 11 is late.
const std::string Retardo = "(coalesce(A.Retardo, 0) > coalesce(A.Tolerancia, 0))";
const std::string UnRegistro = "(coalesce(H.Registros, HP.Registros) = 1)";

// True when any of the three incidences has the type. An empty slot compares as null, which cannot
// hide a match in another slot, as null or true is true in SQL.
std::string Clase(int tipo) {
  const std::string t = std::to_string(tipo);
  return "(CIA.Tipo = " + t + " or CIB.Tipo = " + t + " or CIC.Tipo = " + t + ")";
}

std::string Status(const std::string& antesDeContratacion) {
  // A Case takes the first condition that holds, so the order of the rules is their priority. On a
  // type 2 day whose schedule has one record, a punctual entry punch alone gives Asistencia; below
  // the Sin Salida rule it would read Sin Salida. Incidences of types 1 and 2 together turn a day
  // without punches into Falta Justificada, but type 1 alone on a past type 0 day ends as Falta.
  const std::pair<std::string, const char*> reglas[] = {
      {"IA.ClaveIncidencia = 200", "Vacaciones"},
      {"E.Fecha < E.FechaDeContratacion", antesDeContratacion.c_str()},
      {"E.Fecha > :HoyFuturo", "?"},
      {"coalesce(A.ClavePlan, 0) = 0 and coalesce(PD.ClavePlan, 0) = 0 and coalesce(E.ClavePlan, 0) = 0", "Sin Plan"},
      {AmbasS + " and " + TD + " = 3", "Descanso Trabajado"},
      {AlgunaN + " and " + Festivo, "Festivo"},
      {AmbasS + " and " + Festivo, "Festivo Trabajado"},
      {AlgunaS + " and " + TD + " = 2 and " + UnRegistro + " and " + Retardo, "Asistencia con Retardo"},
      {AlgunaS + " and " + TD + " = 2 and " + UnRegistro, "Asistencia"},
      {Clase(3), "Falta"},
      {Clase(4), "Sanción"},
      {Clase(0) + " and " + AlgunaN, "Falta Justificada"},
      {Clase(1) + " and " + Clase(2) + " and " + AmbasN, "Falta Justificada"},
      {Clase(1) + " and " + FE + " = 'N' and " + FS + " = 'S'", "Entrada Justificada"},
      {Clase(2) + " and " + FE + " = 'S' and " + FS + " = 'N'", "Salida Justificada"},
      {AmbasN + " and " + TD + " in (0, 2) and E.Fecha < :HoyPasado", "Falta"},
      {FE + " = 'N' and " + FS + " = 'S' and " + Laboral, "Sin Entrada"},
      {FE + " = 'S' and " + FS + " = 'N' and " + Laboral, "Sin Salida"},
      {AlgunaS + " and " + Laboral + " and " + Retardo, "Asistencia con Retardo"},
      {AmbasS + " and " + Laboral, "Asistencia"},
      {AlgunaN + " and " + TD + " = 3", "Descanso"},
      {AlgunaN + " and " + TD + " = 1", "Sin Asistencia"},
  };
  std::string text = "Case ";
  for (const auto& [condicion, status] : reglas) text += "When " + condicion + " Then " + Texto(status) + " ";
  // There is no Else, so a day that meets no rule has a null status, such as an ordinary type 0
  // day that is today and has no punches yet.
  return text + "End";
}

// Null unless the flag is 'S', whatever time the row holds.
std::string Punch(const std::string& slot, const std::string& flag) {
  return "Case When A.Status" + flag + " = 'S' Then A.Registro" + slot + " End";
}

// Turns minutes into a time counted from midnight: 75 gives 01:15. A null amount in an existing
// row gives 00:00, a missing row gives null.
std::string Minutos(const std::string& column) {
  return "Case When A.NumAsistencia is null Then null Else DateAdd(Minute, coalesce(A." + column +
         ", 0), Cast('00:00:00' as Time)) End";
}

// The hours stored with the day win over the schedule's. If a row holds 09:00 and its schedule
// 08:00, Entrada is 09:00 and PlanEntrada, made by DelPlan, is 08:00.
std::string Esperado(const std::string& column) {
  return "Case When A.NumAsistencia is null Then HP." + column + " Else Cast(A." + column + " as Time) End";
}

std::string DelPlan(const std::string& column) {
  return "Case When A.NumAsistencia is null Then HP." + column + " Else H." + column + " End";
}

Campos CamposAsistencia(Orden orden, const std::string& antesDeContratacion) {
  // With DescontarComida = 1, 540 minutes and a meal of 60 give 480; a null meal counts as 0.
  // Without an attendance row the result is null.
  const std::string trabajados =
      "(Case When E.DescontarComida = 1 Then A.MinutosTrabajados - coalesce(A.MinutosDeComida, 0) Else "
      "A.MinutosTrabajados End)";
  // Some amounts appear both as plain minutes and as a time: 90 authorised minutes are 90 in
  // TiempoEA and 01:30 in TiempoExtraAutorizado.
  Campos c = {
      {"Fecha", "E.Fecha"},
      {"Referencia", "E.Referencia"},
      {"ClaveEmpleado", "E.ClaveEmpleado"},
      {"Nombre", NombreDeOrden(orden)},
      {"ClavePlan", "E.ClavePlan"},
      {"DescripcionPlan", "PM.DescripcionPlan"},
      {"Status", Status(antesDeContratacion)},
      {"TipoDia", TD},
      {"Tipo",
       "Case When IA.ClaveIncidencia = 200 Then " + Texto("Vacaciones") + " When E.TipoFestivo >= 0 Then " + Texto("Festivo") + " When " + TD +
           " = 0 Then " + Texto("Normal") + " When " + TD + " = 1 Then " + Texto("Abierto") + " When " + TD + " = 2 Then " + Texto("Control de Asistencia") + " When " +
           TD + " = 3 Then " + Texto("Descanso") + " Else " + Texto("Sin Plan") + " End"},
      {"NumAsistencia", "coalesce(A.NumAsistencia, 0)"},
      {"RegistroEntrada", Punch("Entrada", "Entrada")},
      {"RegistroSalida", Punch("Salida", "Salida")},
      {"RegistroEntradaComida", Punch("EntradaComida", "EntradaComida")},
      {"RegistroSalidaComida", Punch("SalidaComida", "SalidaComida")},
      {"IATipo", "coalesce(CIA.Tipo, -1)"},
      {"IBTipo", "coalesce(CIB.Tipo, -1)"},
      {"ICTipo", "coalesce(CIC.Tipo, -1)"},
      {"MinutosTrabajados", trabajados},
      {"HorasTrabajadas", HorasYMinutos(trabajados)},
      {"MinutosDeComida", TiempoDeComida()},
      {"TiempoEA", "coalesce(A.TiempoExtraAutorizado, 0)"},
      {"TiempoExtra", Minutos("TiempoExtra")},
      {"TiempoExtraAutorizado", Minutos("TiempoExtraAutorizado")},
      {"Retardo", Minutos("Retardo")},
      {"Tolerancia", Minutos("Tolerancia")},
      {"MinutosRetardo", "coalesce(A.Retardo, 0)"},
      {"EntradaTolerancia", "coalesce(A.Tolerancia, 0)"},
      {"StatusEntrada", Bandera("StatusEntrada")},
      {"StatusSalida", Bandera("StatusSalida")},
      {"StatusEntradaComida", Bandera("StatusEntradaComida")},
      {"StatusSalidaComida", Bandera("StatusSalidaComida")},
      {"Modificado", "coalesce(A.Modificado, 0)"},
      {"MinutosPorTrabajarModificado", "coalesce(A.MinutosPorTrabajar, 0)"},
      {"ClaveHorario", "coalesce(A.ClaveHorario, HP.ClaveHorario, 0)"},
      {"DescripcionHorario",
       "coalesce(H.DescripcionHorario, HP.DescripcionHorario, '') || Case When coalesce(A.Tipo, HP.Tipo, 0) <> HP.Tipo "
       "or A.Modificado = 1 Then " + Texto(" (Modificado)") + " Else '' End"},
      {"Entrada", Esperado("Entrada")},
      {"Salida", Esperado("Salida")},
      {"EntradaComida", Esperado("EntradaComida")},
      {"SalidaComida", Esperado("SalidaComida")},
      {"PlanEntrada", DelPlan("Entrada")},
      {"PlanSalida", DelPlan("Salida")},
      {"PlanEntradaComida", DelPlan("EntradaComida")},
      {"PlanSalidaComida", DelPlan("SalidaComida")},
      {"MinutosPorTrabajar", "Case When A.NumAsistencia is null Then HP.MinutosPorTrabajar Else A.MinutosPorTrabajar End"},
      {"MinutosPorTrabajarPlan", "HP.MinutosPorTrabajar"},
      {"ClaveIncidenciaA", "coalesce(IA.ClaveIncidencia, 0)"},
      {"DescripcionIncidenciaCortaA", "CIA.DescripcionIncidenciaCorta"},
      {"DescripcionIncidenciaA", "CIA.DescripcionIncidencia"},
      {"ClaveIncidenciaB", "IB.ClaveIncidencia"},
      {"DescripcionIncidenciaCortaB", "CIB.DescripcionIncidenciaCorta"},
      {"DescripcionIncidenciaB", "CIB.DescripcionIncidencia"},
      {"ClaveIncidenciaC", "IC.ClaveIncidencia"},
      {"DescripcionIncidenciaCortaC", "CIC.DescripcionIncidenciaCorta"},
      {"DescripcionIncidenciaC", "CIC.DescripcionIncidencia"},
      {"ClaveDepartamento", "E.ClaveDepartamento"},
      {"DescripcionDepartamento", "D.DescripcionDepartamento"},
      {"ClavePuesto", "E.ClavePuesto"},
      {"DescripcionPuesto", "P.DescripcionPuesto"},
      {"ClaveCentroDeCosto", "E.ClaveCentroDeCosto"},
      {"DescripcionCentroDeCosto", "CC.DescripcionCentroDeCosto"},
      {"ClaveSucursal", "E.ClaveSucursal"},
      {"DescripcionSucursal", "S.DescripcionSucursal"},
      {"ControlDeRetardos", "E.ControlDeRetardos"},
      {"NumeroDeRetardos", "E.NumeroDeRetardos"},
      {"DescontarComida", "Case When E.DescontarComida = 0 Then " + Texto("No") + " Else " + Texto("Si") + " End"},
      {"TiempoExtraAntes", "E.TiempoExtraAntes"},
      {"TiempoExtraDespues", "E.TiempoExtraDespues"},
      {"ObservacionesA", "IA.Observaciones"},
      {"ObservacionesB", "IB.Observaciones"},
  };
  c.push_back({"ObservacionesC", "IC.Observaciones"});
  return c;
}

}  // namespace

void SelectYFromAsistencia(employees::SqlCommand& command, const OpcionesAsistencia& o,
                           std::vector<std::string>& columnas) {
  command << ListaSelect(CamposAsistencia(o.orden, o.antesDeContratacion), columnas) << EmpleadosPorDia();
  // An outer join keeps the days without attendance; their A columns are null, which is what the
  // tests on A.NumAsistencia look for.
  command << "Left Outer Join Asistencia A ON (A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = E.Fecha) ";
  command << JoinIncidencia("IA", "A") << JoinIncidencia("IB", "B") << JoinIncidencia("IC", "C");
  command << "Left Outer Join PlanAsistenciaMaestro PM ON (PM.ClavePlan = E.ClavePlan) ";
  command << "Left Outer Join PlanAsistenciaDetalle PD ON (E.ClavePlan = PD.ClavePlan and PD.Fecha = E.Fecha ";
  // Outside this mode the plan's day is joined only where there is no attendance row, so the HP
  // columns, MinutosPorTrabajarPlan among them, are null on days that have one. Either branch
  // closes the parenthesis opened above.
  command << (o.quarvel ? ") " : "and A.NumAsistencia is null) ");
  command << "Left Outer Join Horarios HP ON (HP.ClaveHorario = PD.ClaveHorario) ";
  command << "Left Outer Join Horarios H ON (H.ClaveHorario = A.ClaveHorario) ";
  command << "Left Outer Join Departamentos D ON (D.ClaveDepartamento = E.ClaveDepartamento) ";
  command << "Left Outer Join Puestos P ON (P.ClavePuesto = E.ClavePuesto) ";
  command << "Left Outer Join CentrosDeCosto CC ON (CC.ClaveCentroDeCosto = E.ClaveCentroDeCosto) ";
  command << "Left Outer Join Sucursales S ON (S.ClaveSucursal = E.ClaveSucursal) ";
  // Both names get the same day. Later days read "?" and only earlier ones become Falta for lack
  // of punches, so today is neither.
  command.Bind("HoyFuturo", o.hoy.ToTm()).Bind("HoyPasado", o.hoy.ToTm());
  command.Bind("DiaINI", o.fechaINI.ToTm()).Bind("DiaFIN", o.fechaFIN.ToTm());
}

}  // namespace marvek::reports
