/*
 * Fills each cache on first request and answers later ones from memory; a read that throws stores
 * nothing, so the next request asks again.
 */
#include "checadas/DatosDelLote.h"

#include "MinutosDia.h"
#include "data/PlanDia.h"

namespace marvek::push {

const std::optional<PlanDeteccion>& DatosDelLote::Plan(SentenciasPreparadas& s, int claveEmpleado) {
  const auto known = planes_.find(claveEmpleado);
  if (known != planes_.end()) return known->second;
  // An employee without a plan is remembered too, as an empty optional.
  return planes_.emplace(claveEmpleado, GetDeteccionAutomatica(s, claveEmpleado)).first->second;
}

const std::vector<THorario>& DatosDelLote::HorariosDelPlan(SentenciasPreparadas& s, int clavePlan,
                                                              const DateTime& fecha) {
  // Keyed by date without the time, so all punches of one day share an entry.
  const std::pair<int, DateTime> clave{clavePlan, fecha.DatePart()};
  const auto known = horarios_.find(clave);
  if (known != horarios_.end()) return known->second;
  return horarios_.emplace(clave, GetInsertHorario(s, clavePlan, fecha)).first->second;
}

void DatosDelLote::MinutoVacio(int claveEmpleado, const DateTime& checada) {
  minutoVacio_.emplace(claveEmpleado, InicioDelMinuto(checada));
}

bool DatosDelLote::TomaMinutoVacio(int claveEmpleado, const DateTime& checada) {
  const bool vacio = minutoVacio_ == std::pair{claveEmpleado, InicioDelMinuto(checada)};
  // Cleared on a match, so a second store in that minute has to query the database.
  if (vacio) minutoVacio_.reset();
  return vacio;
}

DatosDelLote::SalidaAutomatica::SalidaAutomatica(DatosDelLote& lote, const DateTime& salida) : lote_(lote) {
  AnidaSalidaAutomatica(lote_.salidasAnidadas_, salida);
}

}  // namespace marvek::push
