// The one source of "now" and "today" for every program; tests set it.
#pragma once

#include "DateTime.h"

namespace marvek {

DateTime Now();
DateTime Today();
// Fixes the clock at a moment (tests); ResetClock() returns to the system clock.
void SetClock(const DateTime& moment);
// Sets the clock to a moment from which it runs on with the system clock (tests).
void StartClockAt(const DateTime& moment);
void ResetClock();
// True while SetClock or StartClockAt holds the clock.
bool ClockIsSet();

}  // namespace marvek
