#include "support/TestDay.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Clock.h"
#include "Tools.h"

namespace marvek::test {

DateTime TestMoment() {
  const char* chosen = std::getenv("MARVEK_TEST_DAY");
  if (!chosen || !*chosen) return DateTime::FromParts(2026, 3, 11, 10, 0);
  const std::string text = chosen;
  const auto moment = FechaAMD(text.size() == 10 ? text + " 10:00:00" : text + ":00");
  if (!moment || (text.size() != 10 && text.size() != 16))
    throw std::invalid_argument("MARVEK_TEST_DAY no es una fecha aaaa-mm-dd ni un momento aaaa-mm-dd hh:mm: " + text);
  return *moment;
}

DateTime TestToday() { return TestMoment().DatePart(); }

void StartClockAtTestMoment() { StartClockAt(TestMoment()); }

}  // namespace marvek::test
