// Which day row a slot's punch goes to, when the day rows just read answer
// it: the look-up by the slot's planned time then needs no statement.
#pragma once

#include <optional>
#include <vector>

#include "DateTime.h"
#include "FilaDia.h"

namespace marvek {

// The number of the one day row read whose stored slot time is the planned
// one, 0 when none is. A day's times lie on its date or the next, so every
// candidate lies on the planned time's date or the date before: the answer
// is known only when the rows read hold both dates. None otherwise, and
// when two day rows hold the time: the database must be asked.
std::optional<int> DiaConocidoDeLaRanura(const std::vector<FilaDia>& leidas, int slot, const DateTime& planeada);

}  // namespace marvek
