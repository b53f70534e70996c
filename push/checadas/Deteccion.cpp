// Automatic schedule detection: the first punch of a day picks the calendar
// schedule whose entry window holds it.
#include <soci/soci.h>

#include "checadas/Calculo.h"
#include "checadas/Reglas.h"
#include "data/Deteccion.h"

namespace marvek::push {
namespace {

int SecondsOfDay(const DateTime& t) { return static_cast<int>(t.TimeOfDayMs() / DateTime::kMsPerSecond); }

}  // namespace

void DeteccionAutomatica(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada) {
  const std::optional<PlanDeteccion>& leido = lote.Plan(s, claveEmpleado);
  if (!leido || leido->clavePlan == 0 || leido->deteccionAutomatica == 0) return;
  const PlanDeteccion& plan = *leido;
  if (HayTurnoAsignado(s, claveEmpleado, checada)) return;
  // Calendars number the weekdays 1 Monday ... 7 Sunday.
  const int dia = checada.DayOfTheWeek();
  for (const HorarioMin& candidate : GetHorariosCalendarios(s, plan.clavePlan, dia)) {
    const DateTime entrada = EnElDia(checada, candidate.entrada);
    if (!ValidaChecadaDeteccion(checada, entrada, candidate.entradaAntes, candidate.entradaDespues)) continue;
    Horario h = GetHorario(s, candidate.claveHorario);
    h.id = claveEmpleado;
    PlaneaTurno(checada, candidate.entrada, SecondsOfDay(h.salida), SecondsOfDay(h.entradaComida),
                SecondsOfDay(h.salidaComida), h);
    h.claveHorario = candidate.claveHorario;
    h.claveCalendario = candidate.claveCalendario;
    h.clavePlan = plan.clavePlan;
    InitAsistencia(s, claveEmpleado, checada, h);
    return;
  }
}

}  // namespace marvek::push
