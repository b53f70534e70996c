// The day rows of every schedule of the plan on a punch's date.
#include <soci/soci.h>

#include "Clock.h"
#include "checadas/Calculo.h"
#include "checadas/Reglas.h"
#include "data/PlanDia.h"

namespace marvek::push {

void InsertHorario(SentenciasPreparadas& s, DatosDelLote& lote, int claveEmpleado, int clavePlan,
                   const DateTime& fecha) {
  for (const PlanHorario& p : lote.HorariosDelPlan(s, clavePlan, fecha)) {
    Horario ho;
    ho.id = claveEmpleado;
    ho.tipo = p.tipo;
    PlaneaTurno(fecha, p.entrada, p.salida, p.entradaComida, p.salidaComida, ho);
    ho.registroEntrada = ho.registroSalida = ho.registroEntradaComida = ho.registroSalidaComida = Now();
    ho.statusEntrada = ho.statusSalida = ho.statusEntradaComida = ho.statusSalidaComida = "N";
    ho.tolerancia = p.tolerancia;
    ho.claveHorario = p.claveHorario;
    ho.clavePlan = clavePlan;
    ho.ventanas = p.ventanas;
    ho.minutosPorTrabajar = static_cast<int>(MinutesBetween(ho.entrada, ho.salida));
    ho.minutosParaComida = static_cast<int>(MinutesBetween(ho.entradaComida, ho.salidaComida));
    if (ExisteDiaAsistencia(s, claveEmpleado, p.claveHorario, fecha)) continue;
    InsertAsistenciaModificado(s, claveEmpleado, fecha, ho);
  }
}

}  // namespace marvek::push
