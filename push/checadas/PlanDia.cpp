// The day rows of every schedule of the plan on a punch's date.
#include <soci/soci.h>

#include <algorithm>

#include "Clock.h"
#include "ConsultasDia.h"
#include "EscribeDia.h"
#include "checadas/Calculo.h"

namespace marvek::push {

// Adds a day row for each schedule of the plan that the employee lacks on the date. Registro::Run
// calls it after placing the punch, so horariosConDia already includes rows that registration
// created.
void InsertHorario(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, int clavePlan,
                   const DateTime& fecha, const std::vector<int>& horariosConDia) {
  for (THorario ho : lote.HorariosDelPlan(s, clavePlan, fecha)) {
    const bool conocido =
        std::find(horariosConDia.begin(), horariosConDia.end(), ho.ClaveHorario) != horariosConDia.end();
    // The in-memory list is checked first, so the query runs only for schedules missing from it.
    if (conocido || HayDiaDelHorario(s, claveEmpleado, ho.ClaveHorario, fecha)) continue;
    ho.ID = claveEmpleado;
    ho.ClavePlan = clavePlan;
    // One Now() fills all four, so they are equal and none is a punch time.
    ho.RegistroEntrada = ho.RegistroSalida = ho.RegistroEntradaComida = ho.RegistroSalidaComida = Now();
    InsertaDiaModificado(s, claveEmpleado, ho, fecha);
  }
}

}  // namespace marvek::push
