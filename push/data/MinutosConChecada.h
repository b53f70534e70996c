// The minutes in which an employee has stored punches, over a stretch of
// time: one read instead of one look-up per punch. Runs on the batch's
// connection inside its transaction and throws the database's error.
#pragma once

#include <set>

#include "DateTime.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

// The starts of the minutes from the minute of desde to the minute of hasta
// (both included) that hold a punch of the employee.
std::set<DateTime> MinutosConChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& desde,
                                     const DateTime& hasta);

}  // namespace marvek::push
