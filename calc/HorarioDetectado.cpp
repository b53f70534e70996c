/*
 * Finds the schedules that a plan's calendars offer for the weekday of a punch, and builds the
 * full schedule record for one of them. CandidatosDeteccion returns the light list, with just the
 * entry and its window; HorarioDetectado then takes one candidate and the entry the caller settled
 * on, and reads the rest by key. Both work on prepared statements of the caller's
 * SentenciasPreparadas and read their results to the end.
 */
#include "HorarioDetectado.h"

#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

namespace marvek {

namespace {

// The condition on CD.Dia also drops calendars without a detail row, despite the outer joins.
// Candidates come earliest entry first.
const char* const kCandidatos =
    "Select H.ClaveHorario, GC.ClaveCalendario, cast(datediff(millisecond from time '00:00:00' to H.Entrada) as bigint), "
    "H.EntradaAntes, H.EntradaDespues From GrupoCalendario GC "
    "Left Outer Join CalendarioDetalle CD ON (GC.ClaveCalendario = CD.ClaveCalendario) "
    "Left Outer Join Horarios H ON (CD.ClaveHorario = H.ClaveHorario) "
    "Where GC.ClavePlan = :ClavePlan and CD.Dia = :Dia Order By H.Entrada";
// HorarioDetectado reads these by position; the eight window columns start at 7 and must stay
// together and in this order.
const char* const kHorario =
    "Select Tipo, cast(datediff(millisecond from time '00:00:00' to Salida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to EntradaComida) as bigint), "
    "cast(datediff(millisecond from time '00:00:00' to SalidaComida) as bigint), Tolerancia, MinutosPorTrabajar, "
    "MinutosParaComida, EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, "
    "EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues From Horarios Where ClaveHorario = :ClaveHorario";

// Rounds down to the clock's step: 08:30:45.500, or 30,645,500 ms, becomes 30,600,000 by the
// minute and 30,645,000 otherwise.
std::int64_t EnElReloj(std::int64_t ms, RelojDetectado reloj) {
  const std::int64_t paso = reloj == RelojDetectado::HoraYMinuto ? DateTime::kMsPerMinute : DateTime::kMsPerSecond;
  return ms - ms % paso;
}

}  // namespace

std::vector<CandidatoDeteccion> CandidatosDeteccion(SentenciasPreparadas& s, int clavePlan, const DateTime& checada) {
  auto& q = s.Prepara(kCandidatos, {Dato::Int, Dato::Int}, {Dato::Int, Dato::Int, Dato::Long, Dato::Int, Dato::Int});
  // The weekday goes in as DayOfTheWeek numbers it, so CalendarioDetalle.Dia has to use the same
  // numbering.
  q.Int(0, clavePlan).Int(1, checada.DayOfTheWeek());
  std::vector<CandidatoDeteccion> candidatos;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente())
    candidatos.push_back({static_cast<int>(q.ColInt(0)), static_cast<int>(q.ColInt(1)), q.ColInt(2),
                          static_cast<int>(q.ColInt(3)), static_cast<int>(q.ColInt(4))});
  return candidatos;
}

std::optional<THorario> HorarioDetectado(SentenciasPreparadas& s, int claveEmpleado, int clavePlan,
                                         const CandidatoDeteccion& c, const DateTime& entrada,
                                         const DateTime& checada, RelojDetectado reloj) {
  auto& q = s.Prepara(kHorario, {Dato::Int},
                      {Dato::Int, Dato::Long, Dato::Long, Dato::Long, Dato::Int, Dato::Int, Dato::Int, Dato::Int,
                       Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int, Dato::Int});
  q.Int(0, c.ClaveHorario);
  // No record when the candidate's key has no row in Horarios.
  if (!q.Abre()) return std::nullopt;
  auto n = [&](std::size_t i) { return static_cast<int>(q.ColInt(i)); };
  const DateTime fecha = checada.DatePart();
  // Places a time on the punch's date, with the candidate's entry time as the reference. That
  // entry is passed as read, not rounded by EnElReloj.
  const auto enLaFecha = [&](std::size_t i) { return HoraEnFecha(fecha, EnElReloj(q.ColInt(i), reloj), c.EntradaMs); };
  THorario h;
  h.ID = claveEmpleado;
  h.TipoInt = n(0);
  h.Entrada = entrada;
  h.Salida = enLaFecha(1);
  h.EntradaComida = enLaFecha(2);
  h.SalidaComida = enLaFecha(3);
  h.Tolerancia = n(4);
  h.MinutosPorTrabajar = n(5);
  h.MinutosParaComida = n(6);
  LeeVentanas(q, 7, h);
  h.ClaveHorario = c.ClaveHorario;
  h.ClaveCalendario = c.ClaveCalendario;
  h.ClavePlan = clavePlan;
  // Reads what is left of the result so the prepared statement isn't left halfway. The columns
  // must be taken before this, since Siguiente moves q off the row.
  while (q.Siguiente()) {
  }
  return h;
}

}  // namespace marvek
