// The day rows of every schedule of the plan on a punch's date.
#include <soci/soci.h>

#include "Clock.h"
#include "ConsultasDia.h"
#include "EscribeDia.h"
#include "checadas/Calculo.h"
#include "checadas/Reglas.h"

namespace marvek::push {

void InsertHorario(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, int clavePlan,
                   const DateTime& fecha) {
  for (const PlanHorario& p : lote.HorariosDelPlan(s, clavePlan, fecha)) {
    THorario ho;
    ho.ID = claveEmpleado;
    ho.TipoInt = p.tipo;
    PlaneaTurno(fecha, p.entrada, p.salida, p.entradaComida, p.salidaComida, ho);
    ho.RegistroEntrada = ho.RegistroSalida = ho.RegistroEntradaComida = ho.RegistroSalidaComida = Now();
    ho.Tolerancia = p.tolerancia;
    ho.ClaveHorario = p.claveHorario;
    ho.ClavePlan = clavePlan;
    const Ventanas& v = p.ventanas;
    ho.EntradaAntes = v.entradaAntes;
    ho.EntradaDespues = v.entradaDespues;
    ho.SalidaAntes = v.salidaAntes;
    ho.SalidaDespues = v.salidaDespues;
    ho.EntradaComidaAntes = v.entradaComidaAntes;
    ho.EntradaComidaDespues = v.entradaComidaDespues;
    ho.SalidaComidaAntes = v.salidaComidaAntes;
    ho.SalidaComidaDespues = v.salidaComidaDespues;
    ho.MinutosPorTrabajar = static_cast<int>(MinutesBetween(ho.Entrada, ho.Salida));
    ho.MinutosParaComida = static_cast<int>(MinutesBetween(ho.EntradaComida, ho.SalidaComida));
    if (HayDiaDelHorario(s, claveEmpleado, p.claveHorario, fecha)) continue;
    InsertaDiaModificado(s, claveEmpleado, ho, fecha);
  }
}

}  // namespace marvek::push
