/*
 * Composes the SQL of the day reports out of pieces. CamposDias lists the columns as pairs of name
 * and expression, and ListaSelect turns them into the select list and the names in columnas.
 * FromDias adds the joins and binds the range, CondicionesDias narrows the days, and ConsultaDias
 * strings everything together in the order SQL needs. The expressions rely on the aliases that the
 * joins define, so a change on one side has to be matched on the other.
 */
#include "ConsultaDias.h"

#include "FragmentosDia.h"

namespace marvek::reports {
namespace {

const std::string kNombre = "E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno";
const std::string kCero = "Cast('00:00:00' as Time)";

// Minutes of the row (null as 0) as a time of day.
std::string MinutosComoHora(const std::string& column) {
  // The minutes become seconds added to midnight, so 95 gives 01:35:00.
  return "DateAdd(Second, coalesce(A." + column + ", 0) * 60, " + kCero + ")";
}

// Minutes of the row (null as 0) added to the stamp the overtime columns are read from.
std::string MinutosSobre1991(const std::string& column) {
  // Being a timestamp, the result can pass midnight: 150 minutes give 02:30 on the same day, 1500
  // give 01:00 on 1991-01-02.
  return "DateAdd(Minute, coalesce(A." + column + ", 0), Cast('1991-01-01 00:00:00' as Timestamp))";
}

// The worked minutes, less lunch when the employee has lunch deducted.
std::string Trabajados() {
  // Each operand is coalesced on its own, because a null on either side would make the whole
  // difference null. 540 minutes with 60 of lunch give 480 with the deduction and 540 without it.
  return "(coalesce(A.MinutosTrabajados, 0) - Case When E.DescontarComida = 1 Then coalesce(A.MinutosDeComida, 0) "
         "Else 0 End)";
}

// The branches are tried in order, and a comparison with null is not true in SQL, so a row without
// a recorded or scheduled entry skips the first branch and is judged by its delay.
std::string Puntualidad() {
  // The entry counts at the start of its minute: 08:00:59 is on time for 08:00.
  const std::string alMinuto =
      "DateAdd(Millisecond, -Cast(Extract(Second From A.RegistroEntrada) * 1000 as Integer), A.RegistroEntrada)";
  // With entry at 08:00 and a tolerance of 10, a punch at 08:00:59 is cut to 08:00 and is on time,
  // a Retardo of 7 falls under tolerance and one of 12 is late.
  return "Case When " + alMinuto + " <= A.Entrada Then " + Texto("A Tiempo") +
         " When A.Retardo > 0 and A.Retardo <= A.Tolerancia Then " + Texto("Tolerancia") + " Else " +
         Texto("Retrasado") + " End";
}

Campos Cabeza(ReporteDeDias r) {
  const Campos comunes = {{"Fecha", "E.Fecha"}, {"ClaveEmpleado", "E.ClaveEmpleado"}, {"Nombre", kNombre},
                          {"ClavePlan", "E.ClavePlan"}, {"DescripcionPlan", "PM.DescripcionPlan"}};
  const std::pair<std::string, std::string> empleado = {"Empleado",
                                                        "Cast(E.ClaveEmpleado as VarChar(8)) || ' ' || " + kNombre};
  if (r == ReporteDeDias::Puntualidad || r == ReporteDeDias::AsistenciaDelDia) return comunes;
  // The same six columns as the default case, with the plan and the joined name ahead of Nombre.
  // The indexes follow the order of comunes, so a field inserted there would shift them.
  if (r == ReporteDeDias::TiempoLaborado)
    return {comunes[0], comunes[1], comunes[3], comunes[4], empleado, comunes[2]};
  Campos c = comunes;
  c.push_back(empleado);
  return c;
}

Campos Tiempos(ReporteDeDias r) {
  switch (r) {
    case ReporteDeDias::TiempoLaborado:
      // The span between the punches is kept apart from the worked time: 08:00:10 to 17:00:00
      // gives 08:59:50 here, while Trabajados starts from the recorded minutes and may take off
      // lunch.
      return {{"TiempoEntreChecadas", "DateAdd(Second, DateDiff(Second, A.RegistroEntrada, A.RegistroSalida), " + kCero + ")"},
              {"TiempoTrabajado", "DateAdd(Second, " + Trabajados() + " * 60, " + kCero + ")"},
              {"MinutosEntreChecadas", "DateDiff(Minute, A.RegistroEntrada, A.RegistroSalida)"},
              {"MinutosTrabajados", Trabajados()}};
    case ReporteDeDias::DiasIncompletos:
    case ReporteDeDias::AsistenciaDelDia:
      // The recorded time, without the lunch deduction.
      return {{"MinutosTrabajados", MinutosComoHora("MinutosTrabajados")}};
    default: break;
  }
  // Unlike Trabajados, this leaves a null MinutosTrabajados null, so a day without an attendance
  // row has no worked time instead of zero minutes.
  const std::string m = "(Case When E.DescontarComida = 1 Then A.MinutosTrabajados - coalesce(A.MinutosDeComida, 0) "
                        "Else A.MinutosTrabajados End)";
  return {{"MinutosTrabajados", m}, {"HorasTrabajadas", HorasYMinutos(m)}};
}

Campos CamposDias(ReporteDeDias r) {
  Campos c = Cabeza(r);
  // A day without an attendance row arrives with nulls from the outer joins. NumAsistencia then
  // reads 0, and a slot without an incidence reads type -1, which keeps it apart from a type of 0.
  const Campos dia = {
      {"NumAsistencia", "coalesce(A.NumAsistencia, 0)"},
      {"RegistroEntrada", "A.RegistroEntrada"},
      {"RegistroSalida", "A.RegistroSalida"},
      {"RegistroEntradaComida", "A.RegistroEntradaComida"},
      {"RegistroSalidaComida", "A.RegistroSalidaComida"},
      {"IATipo", "coalesce(CIA.Tipo, -1)"},
      {"IBTipo", "coalesce(CIB.Tipo, -1)"},
      {"ICTipo", "coalesce(CIC.Tipo, -1)"},
  };
  c.insert(c.end(), dia.begin(), dia.end());
  const Campos tiempos = Tiempos(r);
  c.insert(c.end(), tiempos.begin(), tiempos.end());
  c.push_back({"MinutosDeComida", TiempoDeComida()});
  c.push_back({"TiempoExtra", MinutosSobre1991("TiempoExtra")});
  c.push_back({"TiempoExtraAutorizado", MinutosSobre1991("TiempoExtraAutorizado")});
  // These two reports also get the overtime as plain minutes, which can be added up, unlike the
  // stamps above.
  if (r == ReporteDeDias::TiempoExtra || r == ReporteDeDias::DiasIncompletos) {
    c.push_back({"MinutosExtra", "coalesce(A.TiempoExtra, 0)"});
    c.push_back({"MinutosExtraAutorizados", "coalesce(A.TiempoExtraAutorizado, 0)"});
  }
  const Campos resto = {
      {"Retardo", MinutosComoHora("Retardo")},
      {"Tolerancia", MinutosComoHora("Tolerancia")},
      {"StatusEntrada", Bandera("StatusEntrada")},
      {"StatusSalida", Bandera("StatusSalida")},
      {"StatusEntradaComida", Bandera("StatusEntradaComida")},
      {"StatusSalidaComida", Bandera("StatusSalidaComida")},
      {"ClaveHorario", "coalesce(A.ClaveHorario, PD.ClaveHorario, 0)"},
  };
  c.insert(c.end(), resto.begin(), resto.end());
  if (r == ReporteDeDias::Puntualidad) c.push_back({"StatusPuntualidad", Puntualidad()});
  // The plain names are the times stored in the attendance row, the Plan names those of the plan's
  // schedule; both are selected because the two can differ.
  const Campos horario = {
      {"Entrada", "A.Entrada"},
      {"Salida", "A.Salida"},
      {"EntradaComida", "A.EntradaComida"},
      {"SalidaComida", "A.SalidaComida"},
      {"PlanEntrada", "HP.Entrada"},
      {"PlanSalida", "HP.Salida"},
      {"PlanEntradaComida", "HP.EntradaComida"},
      {"PlanSalidaComida", "HP.SalidaComida"},
  };
  c.insert(c.end(), horario.begin(), horario.end());
  // The letter builds both aliases: "A" gives IA.ClaveIncidencia and CIA.DescripcionIncidencia, so
  // the letters must match the JoinIncidencia calls.
  for (const std::string letra : {"A", "B", "C"}) {
    c.push_back({"ClaveIncidencia" + letra, "I" + letra + ".ClaveIncidencia"});
    c.push_back({"DescripcionIncidenciaCorta" + letra, "CI" + letra + ".DescripcionIncidenciaCorta"});
    c.push_back({"DescripcionIncidencia" + letra, "CI" + letra + ".DescripcionIncidencia"});
  }
  c.push_back({"ControlDeRetardos", "E.ControlDeRetardos"});
  c.push_back({"NumeroDeRetardos", "E.NumeroDeRetardos"});
  return c;
}

}  // namespace

void SelectYFromDias(employees::SqlCommand& command, ReporteDeDias r, const DateTime& fechaINI,
                     const DateTime& fechaFIN, std::vector<std::string>& columnas) {
  command << ListaSelect(CamposDias(r), columnas);
  FromDias(command, r, fechaINI, fechaFIN);
}

void FromDias(employees::SqlCommand& command, ReporteDeDias r, const DateTime& fechaINI, const DateTime& fechaFIN) {
  command << EmpleadosPorDia();
  // The join order differs because a join condition can only use aliases already joined. Worked
  // time compares the attendance row with the plan's schedule, so HP comes before A; the other
  // reports join A first, since the incomplete days test A.NumAsistencia when joining PD.
  if (r == ReporteDeDias::TiempoLaborado) {
    // Worked time counts a day only when it kept the plan's entry, the plan's
    // entry is open (00:00) or the day was set by hand.
    command << "Left Outer Join PlanAsistenciaMaestro PM ON (PM.ClavePlan = E.ClavePlan) ";
    command << "Left Outer Join PlanAsistenciaDetalle PD ON (PD.ClavePlan = E.ClavePlan and PD.Fecha = E.Fecha) ";
    command << "Left Outer Join Horarios HP ON (HP.ClaveHorario = PD.ClaveHorario) ";
    // The test sits in the join and not in a WHERE, so a day that fails it keeps its row with A
    // null. The status conditions of this report then drop that day.
    command << "Left Outer Join Asistencia A ON (A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = E.Fecha and "
               "(Cast(HP.Entrada As Time) = Cast(A.Entrada As Time) or Cast(HP.Entrada As Time) = Time '00:00:00' "
               "or A.Modificado = 1)) ";
    command << JoinIncidencia("IA", "A") << JoinIncidencia("IB", "B") << JoinIncidencia("IC", "C");
  } else {
    command << "Left Outer Join Asistencia A ON (A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = E.Fecha) ";
    command << JoinIncidencia("IA", "A") << JoinIncidencia("IB", "B") << JoinIncidencia("IC", "C");
    command << "Left Outer Join PlanAsistenciaMaestro PM ON (PM.ClavePlan = E.ClavePlan) ";
    command << "Left Outer Join PlanAsistenciaDetalle PD ON (PD.ClavePlan = E.ClavePlan and PD.Fecha = E.Fecha";
    // The incomplete days read the plan only on days without an attendance row.
    command << (r == ReporteDeDias::DiasIncompletos ? " and A.NumAsistencia is null) " : ") ");
  }
  // H is the schedule of the attendance row and HP that of the plan. The worked-time branch has
  // already joined HP, and a second join would repeat the alias.
  command << "Left Outer Join Horarios H ON (H.ClaveHorario = A.ClaveHorario) ";
  if (r != ReporteDeDias::TiempoLaborado) command << "Left Outer Join Horarios HP ON (HP.ClaveHorario = PD.ClaveHorario) ";
  command.Bind("DiaINI", fechaINI.DatePart().ToTm()).Bind("DiaFIN", fechaFIN.DatePart().ToTm());
}

// A null status counts as 'N', so a day without an attendance row counts as not punched. It then
// fits none of the four incomplete cases, as each of them wants one 'S' beside the 'N'.
std::string CondicionesDias(ReporteDeDias r, FaltaDeRegistro caso) {
  const std::string entrada = "coalesce(A.StatusEntrada, 'N') = 'S' ";
  const std::string ambas = "and " + entrada + "and coalesce(A.StatusSalida, 'N') = 'S' ";
  switch (r) {
    case ReporteDeDias::Puntualidad: return "and " + entrada;
    case ReporteDeDias::TiempoExtra: return ambas + "and coalesce(A.TiempoExtraAutorizado, 0) > 0 ";
    case ReporteDeDias::TiempoLaborado: return ambas;
    case ReporteDeDias::DiasIncompletos: break;
    case ReporteDeDias::AsistenciaDelDia: return "";
  }
  const char* const casos[] = {
      "coalesce(A.StatusEntrada, 'N') = 'N' and coalesce(A.StatusSalida, 'N') = 'S' ",
      "coalesce(A.StatusEntrada, 'N') = 'S' and coalesce(A.StatusSalida, 'N') = 'N' ",
      "coalesce(A.StatusEntradaComida, 'N') = 'N' and coalesce(A.StatusSalidaComida, 'N') = 'S' ",
      "coalesce(A.StatusEntradaComida, 'N') = 'S' and coalesce(A.StatusSalidaComida, 'N') = 'N' ",
  };
  // The type comes from the attendance row, else its schedule, else the plan's, else 0, and only
  // type 0 is listed. The enum value indexes casos, so both must keep the same order: Salida is 1
  // and picks the days with an entry but no exit.
  return "and coalesce(A.Tipo, H.Tipo, HP.Tipo, 0) = 0 and " + std::string(casos[static_cast<int>(caso)]);
}

employees::SqlCommand ConsultaDias(ReporteDeDias r, const FiltroReporte& filtro, std::vector<std::string>& columnas,
                                   FaltaDeRegistro caso) {
  employees::SqlCommand command;
  SelectYFromDias(command, r, filtro.fechaINI, filtro.fechaFIN, columnas);
  AgregaFiltroComun(command, filtro);
  // The conditions begin with "and", so they can only follow the common filter, and the order
  // clause has to close the statement.
  command << CondicionesDias(r, caso) << OrdenComun(Orden::Clave, false);
  return command;
}

}  // namespace marvek::reports
