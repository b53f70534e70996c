#include "Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace marvek {
namespace {
enum class Mode { System, Fixed, Running };
std::atomic<Mode> gMode{Mode::System};
std::atomic<std::int64_t> gFixedMs{0};
std::atomic<std::int64_t> gOffsetMs{0};  // of a running clock, from the system clock

DateTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  return DateTime::FromTm(local).AddMs(ms);
}
}  // namespace

DateTime Now() {
  switch (gMode.load()) {
    case Mode::Fixed: return DateTime::FromMs(gFixedMs.load());
    case Mode::Running: return SystemNow().AddMs(gOffsetMs.load());
    case Mode::System: break;
  }
  return SystemNow();
}

DateTime Today() { return Now().DatePart(); }

void SetClock(const DateTime& moment) {
  gFixedMs.store(moment.Ms());
  gMode.store(Mode::Fixed);
}

void StartClockAt(const DateTime& moment) {
  gOffsetMs.store(moment.Ms() - SystemNow().Ms());
  gMode.store(Mode::Running);
}

void ResetClock() { gMode.store(Mode::System); }

bool ClockIsSet() { return gMode.load() != Mode::System; }

}  // namespace marvek
