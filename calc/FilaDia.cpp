/*
 * Reads the dates around a punch with one wide query and turns each row into a FilaDia, from which
 * a THorario is built. LeeDiasDelEmpleado prepares the query with its parameter and column types,
 * and LeeFilaDia copies the columns by position. Horario then carries over keys, statuses, windows
 * and registrations but no planned times; for a normal day PlaneaTurnoNormal adds those to the
 * same record. The select list, ColumnasConsultaDias and LeeFilaDia share one numbering, so a
 * column added or moved in one has to change in all three.
 */
#include "FilaDia.h"

#include "Sentencia.h"
#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

namespace marvek {

// Starts from Fechas, so a date without day or plan still gives a row, while a date absent from
// that table gives none. The plan is joined only when the employee has no attendance row on the
// date; for an existing day the PAD, PAM and HP columns are therefore NULL, and each coalesce
// falls to the day's own value, then to HD where it is listed, then to the constant. A date with
// two attendance rows gives two rows.
const char* const kConsultaDias =
    "select E.TiempoExtraAntes, E.TiempoExtraDespues, E.TiempoExtraEnCualquierDia, "
    "E.TiempoExtraAutomatico, E.RedondeoTiempoExtra, E.ControlDeRetardos, E.NumeroDeRetardos, "
    "E.PeriodoRetardos, E.HorarioNocturno, E.AbiertoNocturnoDespues, E.AbiertoNocturnoAntes, "
    "coalesce(A.ClaveHorario, PAD.ClaveHorario, 0), coalesce(PAM.ClavePlan, 0), "
    "coalesce(PAD.ClaveCalendario, 0), coalesce(A.Tipo, HD.Tipo, HP.Tipo, -1), "
    "coalesce(HD.SalidaAutomatica, HP.SalidaAutomatica, -1), F.Fecha, "
    "cast(datediff(millisecond from time '00:00:00' to HP.Entrada) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to HP.Salida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to HP.EntradaComida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to HP.SalidaComida) as bigint), "
    "A.Entrada, A.Salida, A.EntradaComida, A.SalidaComida, "
    "coalesce(HD.EstanciaMinima, HP.EstanciaMinima, 5), "
    "coalesce(A.MinutosPorTrabajar, HD.MinutosPorTrabajar, HP.MinutosPorTrabajar, 0), "
    "coalesce(A.MinutosParaComida, HD.MinutosParaComida, HP.MinutosParaComida, 0), "
    "coalesce(A.NumAsistencia, 0), "
    "A.RegistroEntrada, A.RegistroSalida, A.RegistroEntradaComida, A.RegistroSalidaComida, "
    "coalesce(I.ClaveIncidencia, 0), "
    "coalesce(A.StatusEntrada, 'N'), coalesce(A.StatusSalida, 'N'), "
    "coalesce(A.StatusEntradaComida, 'N'), coalesce(A.StatusSalidaComida, 'N'), "
    "coalesce(A.EntradaAntes, HP.EntradaAntes, 0), coalesce(A.EntradaDespues, HP.EntradaDespues, 0), "
    "coalesce(A.SalidaAntes, HP.SalidaAntes, 0), coalesce(A.SalidaDespues, HP.SalidaDespues, 0), "
    "coalesce(A.EntradaComidaAntes, HP.EntradaComidaAntes, 0), "
    "coalesce(A.EntradaComidaDespues, HP.EntradaComidaDespues, 0), "
    "coalesce(A.SalidaComidaAntes, HP.SalidaComidaAntes, 0), "
    "coalesce(A.SalidaComidaDespues, HP.SalidaComidaDespues, 0), "
    "coalesce(HD.HorarioDeComidaAbierto, HP.HorarioDeComidaAbierto, 0), "
    "coalesce(HD.HorarioDeComidaAbiertoHora, HP.HorarioDeComidaAbiertoHora, 0), "
    "coalesce(HD.HorarioDeComidaAbiertoMinutos, HP.HorarioDeComidaAbiertoMinutos, 0), "
    "coalesce(A.Tolerancia, HP.Tolerancia, 0), coalesce(FE.Tipo, -1) "
    "from Fechas F "
    "join Empleados E on E.ClaveEmpleado = :ClaveEmpleado "
    "left join PlanAsistenciaDetalle PAD on PAD.ClavePlan = E.ClavePlan and PAD.Fecha = F.Fecha "
    "  and not exists (select 1 from Asistencia X where X.ClaveEmpleado = E.ClaveEmpleado and X.Fecha = F.Fecha) "
    "left join Asistencia A on A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = F.Fecha "
    "left join Incidencias I on I.ClaveEmpleado = E.ClaveEmpleado and I.FechaIncidencia = F.Fecha "
    "  and I.Incidencia = 'A' "
    "left join PlanAsistenciaMaestro PAM on PAM.ClavePlan = PAD.ClavePlan "
    "left join Horarios HP on HP.ClaveHorario = PAD.ClaveHorario "
    "left join Horarios HD on HD.ClaveHorario = A.ClaveHorario "
    "left join Festivos FE on FE.Fecha = F.Fecha "
    "where F.Fecha between :FechaINI and :FechaFIN "
    // Days of one date follow their entry, so the order does not depend on the server's mood.
    "order by F.Fecha, HP.Entrada, A.Entrada, A.NumAsistencia";

// Same order as in the text: ClaveEmpleado, FechaINI, FechaFIN.
std::vector<Dato> ParametrosConsultaDias() { return {Dato::Int, Dato::Fecha, Dato::Fecha}; }

std::vector<Dato> ColumnasConsultaDias() {
  // 51 columns, 0 to 50, are integers unless changed below: 16, 21 to 24 and 29 to 32 are dates,
  // 17 to 20 milliseconds of the day, and 34 to 37 status letters.
  std::vector<Dato> c(51, Dato::Int);
  c[16] = Dato::Fecha;
  for (int i = 17; i <= 20; ++i) c[i] = Dato::Long;
  for (int i = 21; i <= 24; ++i) c[i] = Dato::Fecha;
  for (int i = 29; i <= 32; ++i) c[i] = Dato::Fecha;
  for (int i = 34; i <= 37; ++i) c[i] = Dato::Texto;
  return c;
}

// Expects s to stand on a row of kConsultaDias; the numbers are positions in its select list,
// counted from 0.
FilaDia LeeFilaDia(const Sentencia& s) {
  auto n = [&](std::size_t i) { return static_cast<int>(s.ColInt(i)); };
  FilaDia f;
  f.TiempoExtra = {n(0), n(1), n(2), n(3), n(4)};
  f.Retardos = {n(5), n(6), n(7)};
  f.HorarioNocturno = n(8);
  f.AbiertoNocturnoDespues = n(9);
  f.AbiertoNocturnoAntes = n(10);
  f.ClaveHorario = n(11);
  f.ClavePlan = n(12);
  f.ClaveCalendario = n(13);
  // -1 when neither the day nor a schedule gives a type, as on a bare date.
  f.TipoDia = n(14);
  f.SalidaAutomatica = n(15);
  f.Fecha = s.ColFecha(16).DatePart();
  // Milliseconds after midnight, so 08:30 is 30,600,000. They have a source only on a row with a
  // planned shift; for an existing day the plan's schedule isn't joined, and PlaneaTurnoNormal
  // uses the day's own times instead.
  f.PlanEntrada = s.ColInt(17);
  f.PlanSalida = s.ColInt(18);
  f.PlanEntradaComida = s.ColInt(19);
  f.PlanSalidaComida = s.ColInt(20);
  f.Entrada = s.ColFecha(21);
  f.Salida = s.ColFecha(22);
  f.EntradaComida = s.ColFecha(23);
  f.SalidaComida = s.ColFecha(24);
  f.EstanciaMinima = n(25);
  f.MinutosPorTrabajar = n(26);
  f.MinutosParaComida = n(27);
  // 0 when the row has no attendance day, which is what EsDia tests.
  f.NumAsistencia = n(28);
  f.RegistroEntrada = s.ColFecha(29);
  f.RegistroSalida = s.ColFecha(30);
  f.RegistroEntradaComida = s.ColFecha(31);
  f.RegistroSalidaComida = s.ColFecha(32);
  f.ClaveIncidencia = n(33);
  f.StatusEntrada = s.ColLetra(34);
  f.StatusSalida = s.ColLetra(35);
  f.StatusEntradaComida = s.ColLetra(36);
  f.StatusSalidaComida = s.ColLetra(37);
  f.EntradaAntes = n(38);
  f.EntradaDespues = n(39);
  f.SalidaAntes = n(40);
  f.SalidaDespues = n(41);
  f.EntradaComidaAntes = n(42);
  f.EntradaComidaDespues = n(43);
  f.SalidaComidaAntes = n(44);
  f.SalidaComidaDespues = n(45);
  f.HorarioDeComidaAbierto = n(46);
  f.HorarioDeComidaAbiertoHora = n(47);
  f.HorarioDeComidaAbiertoMinutos = n(48);
  f.Tolerancia = n(49);
  // -1 means the date isn't in Festivos. Type 0 is a holiday like the others, since Festivo
  // compares with -1.
  f.TipoFestivo = n(50);
  return f;
}

std::vector<FilaDia> LeeDiasDelEmpleado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& desde,
                                        const DateTime& hasta) {
  auto& q = s.Prepara(kConsultaDias, ParametrosConsultaDias(), ColumnasConsultaDias());
  // Both ends are cut to their dates because the query compares with whole dates: a desde of 23:50
  // would otherwise leave out its own date. Both ends are included, so the 14th to the 16th covers
  // three dates.
  q.Int(0, claveEmpleado).Fecha(1, desde.DatePart()).Fecha(2, hasta.DatePart());
  // Read to the end before walking: the walk reuses this statement when it nests.
  std::vector<FilaDia> filas;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) filas.push_back(LeeFilaDia(q));
  return filas;
}

// Leaves Entrada, Salida, EntradaComida and SalidaComida of the record unset, because where they
// come from depends on the kind of day. A caller that needs them for a normal shift calls
// PlaneaTurnoNormal on the result.
THorario FilaDia::Horario(int claveEmpleado) const {
  THorario h;
  h.ID = claveEmpleado;
  h.TipoInt = TipoDia;
  h.ClavePlan = ClavePlan;
  h.ClaveCalendario = ClaveCalendario;
  h.ClaveHorario = ClaveHorario;
  h.StatusEntrada = StatusEntrada;
  h.StatusSalida = StatusSalida;
  h.StatusEntradaComida = StatusEntradaComida;
  h.StatusSalidaComida = StatusSalidaComida;
  h.HorarioDeComidaAbierto = HorarioDeComidaAbierto;
  h.HorarioDeComidaAbiertoHora = HorarioDeComidaAbiertoHora;
  h.HorarioDeComidaAbiertoMinutos = HorarioDeComidaAbiertoMinutos;
  h.Tolerancia = Tolerancia;
  h.MinutosPorTrabajar = MinutosPorTrabajar;
  h.MinutosParaComida = MinutosParaComida;
  h.EntradaAntes = EntradaAntes;
  h.EntradaDespues = EntradaDespues;
  h.SalidaAntes = SalidaAntes;
  h.SalidaDespues = SalidaDespues;
  h.EntradaComidaAntes = EntradaComidaAntes;
  h.EntradaComidaDespues = EntradaComidaDespues;
  h.SalidaComidaAntes = SalidaComidaAntes;
  h.SalidaComidaDespues = SalidaComidaDespues;
  // Without an attendance day there is nothing registered, so these keep the defaults of THorario.
  if (EsDia()) {
    h.RegistroEntrada = RegistroEntrada;
    h.RegistroSalida = RegistroSalida;
    h.RegistroEntradaComida = RegistroEntradaComida;
    h.RegistroSalidaComida = RegistroSalidaComida;
  }
  return h;
}

// Changes only the four planned times of h and leaves its other fields alone when the day exists.
void FilaDia::PlaneaTurnoNormal(THorario& h) const {
  if (EsDia()) {
    h.Entrada = Entrada;
    // The exit is worked out from the entry, not taken from the stored Salida. An entry at 22:00
    // with 480 minutes ends at 06:00 on the next date, so a night shift needs no special case.
    h.Salida = Entrada.AddMinutes(MinutosPorTrabajar);
    h.EntradaComida = EntradaComida;
    h.SalidaComida = SalidaComida;
  } else {
    // The plan holds only times of day, so they have to be set on the row's date before they can
    // be compared with a punch.
    PlaneaTurnoEnFecha(Fecha, PlanEntrada, PlanSalida, PlanEntradaComida, PlanSalidaComida, h);
  }
}

}  // namespace marvek
