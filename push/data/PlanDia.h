// Statements of the plan day rows: the schedules of a plan on a date, whether
// a day row of a schedule exists, and the day row created for it.
#pragma once

#include <vector>

#include "DateTime.h"
#include "data/Calculo.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

// Ordered by the schedule's entry.
std::vector<PlanHorario> GetInsertHorario(SentenciasPreparadas& s, int clavePlan, const DateTime& fecha);
bool ExisteDiaAsistencia(SentenciasPreparadas& s, int claveEmpleado, int claveHorario, const DateTime& fecha);
// A day row of the plan with nothing registered, marked Modificado 1.
void InsertAsistenciaModificado(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha, const Horario& ho);

}  // namespace marvek::push
