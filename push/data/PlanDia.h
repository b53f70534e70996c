// The schedules of a plan on a date, outer-joined to their schedule rows as
// the push server reads them (a plan row whose schedule is gone still gives a day).
#pragma once

#include <vector>

#include "DateTime.h"
#include "THorario.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

// Ordered by the schedule's entry; placed on the date of fecha, with the
// minutes to work and for lunch those of the planned times, and no employee.
std::vector<THorario> GetInsertHorario(SentenciasPreparadas& s, int clavePlan, const DateTime& fecha);

}  // namespace marvek::push
