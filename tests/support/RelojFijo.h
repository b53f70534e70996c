// The project's clock fixed at a moment for the life of the object, then back
// to the test moment, never to the system clock.
#pragma once

#include "Clock.h"
#include "DateTime.h"
#include "support/TestDay.h"

namespace marvek::test {

class RelojFijo {
public:
  explicit RelojFijo(const DateTime& momento) { SetClock(momento); }
  ~RelojFijo() { StartClockAtTestMoment(); }
  RelojFijo(const RelojFijo&) = delete;
  RelojFijo& operator=(const RelojFijo&) = delete;
};

}  // namespace marvek::test
