// Late-arrival sanctions: every NumeroDeRetardos-th unjustified late day of a
// period becomes an absence (incidence 100).
#include <soci/soci.h>

#include "checadas/Calculo.h"
#include "data/Sanciones.h"

namespace marvek::push {
namespace {

bool Justificado(SentenciasPreparadas& s, const AsistenciaConRetardo& day) {
  // The second incidence of the day, when there is one, decides.
  if (day.claveIncidencia2 > 0) return JustificaRetardo(s, day.claveIncidencia2);
  return day.claveIncidencia1 > 0 && JustificaRetardo(s, day.claveIncidencia1);
}

void InsertFaltaPorRetardos(SentenciasPreparadas& s, int claveEmpleado, const PeriodoRetardos& pr, int numeroDeRetardos) {
  SuprimeIncidenciasPorRetardos(s, claveEmpleado, pr);
  int counter = 0;
  for (const AsistenciaConRetardo& day : GetIncidenciasPorRetardos(s, claveEmpleado, pr)) {
    if (!Justificado(s, day)) ++counter;
    if (counter >= numeroDeRetardos) {
      UpdateIncidenciaRetardos(s, claveEmpleado, day.entrada, day.numAsistencia);
      counter = 0;
    }
  }
}

}  // namespace

void SancionaRetardos(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada, const Retardos& re) {
  if (re.ControlDeRetardos <= 0) return;
  const PeriodoRetardos period = CalculaPeriodos(s, checada, re.PeriodoRetardos);
  if (!period.existe) return;
  if (NumRetardos(s, claveEmpleado, period) >= re.NumeroDeRetardos)
    InsertFaltaPorRetardos(s, claveEmpleado, period, re.NumeroDeRetardos);
}

}  // namespace marvek::push
