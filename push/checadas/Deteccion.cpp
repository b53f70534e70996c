// Automatic schedule detection: the first punch of a day picks the calendar
// schedule whose entry window holds it.
#include <soci/soci.h>

#include <stdexcept>
#include <string>

#include "ConsultasDia.h"
#include "EscribeDia.h"
#include "HorarioDetectado.h"
#include "checadas/Calculo.h"
#include "checadas/Reglas.h"

namespace marvek::push {

void DeteccionAutomatica(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada) {
  const std::optional<PlanDeteccion>& leido = lote.Plan(s, claveEmpleado);
  if (!leido || leido->clavePlan == 0 || leido->deteccionAutomatica == 0) return;
  const int clavePlan = leido->clavePlan;
  if (HayDiaConEntradaEn(s, claveEmpleado, checada)) return;
  for (const CandidatoDeteccion& candidato : CandidatosDeteccion(s, clavePlan, checada)) {
    // The push server places a schedule's times to the second, and its window leaves out the start.
    const DateTime entrada =
        EnElDia(checada, static_cast<int>(candidato.EntradaMs / DateTime::kMsPerSecond));
    if (!ValidaChecadaDeteccion(checada, entrada, candidato.EntradaAntes, candidato.EntradaDespues)) continue;
    const auto h =
        HorarioDetectado(s, claveEmpleado, clavePlan, candidato, entrada, checada, RelojDetectado::Completo);
    if (!h) throw std::runtime_error("no existe el horario " + std::to_string(candidato.ClaveHorario));
    InsertaDiaDetectado(s, claveEmpleado, checada, *h);
    return;
  }
}

}  // namespace marvek::push
