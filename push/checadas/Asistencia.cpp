// The slot update of a normal day and the recalculation of the day.
#include <soci/soci.h>

#include "EscribeDia.h"
#include "SentenciasPreparadas.h"
#include "checadas/Calculo.h"

namespace marvek::push {

void UpdateAsistencia(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, const DateTime& checada,
                      const std::string& temperatura, bool festivoOVacacion, int tipo, const TiempoExtra& te,
                      const RecordTerminal& rt, int numAsistencia, const THorario& ho) {
  s.JuntaEscrituras([&] {
    GuardaChecada(s, lote, claveEmpleado, checada, tipo, temperatura, rt);
    RegistraRanura(s, numAsistencia, tipo, checada, ho, te, festivoOVacacion);
  });
}

}  // namespace marvek::push
