#include "tools/TimeRoutines.h"

#include <charconv>
#include <ctime>
#include <string>

namespace marvek::push {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A whole number with an optional sign, or 0.
std::int64_t WholeNumberOrZero(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

}  // namespace

DateTime NormalizedDateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                            std::int64_t minute, std::int64_t second) {
  const std::int64_t months = year * 12 + (month - 1);
  const auto y = static_cast<int>(FloorDiv(months, 12));
  const auto m = static_cast<int>(months - FloorDiv(months, 12) * 12 + 1);
  const std::int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  return DateTime::FromMs(days * DateTime::kMsPerDay + hour * DateTime::kMsPerHour +
                          minute * DateTime::kMsPerMinute + second * DateTime::kMsPerSecond);
}

std::optional<DateTime> OldDecodeTime(std::int64_t tt) {
  // A packed year counts 12 months of 31 days; within years 1 to 9999 no step below can overflow.
  constexpr std::int64_t kPackedYear = 32140800;
  if (tt <= -1999 * kPackedYear || tt >= 8000 * kPackedYear) return std::nullopt;
  const std::int64_t year = tt / 32140800 + 2000;
  const std::int64_t month = tt / 2678400 - (tt / 32140800) * 12 + 1;
  const std::int64_t day = tt / 86400 - (tt / 2678400) * 31 + 1;
  const std::int64_t hour = tt / 3600 - (tt / 86400) * 24;
  const std::int64_t minute = tt / 60 - (tt / 3600) * 60;
  const std::int64_t second = tt % 60;
  return NormalizedDateTime(year, month, day, hour, minute, second);
}

std::optional<DateTime> StrToDate(std::string_view text) {
  if (text.size() < 19) return std::nullopt;
  auto field = [&](std::size_t at, std::size_t length) { return WholeNumberOrZero(text.substr(at, length)); };
  return NormalizedDateTime(field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2));
}

int DayOfTheWeek(const DateTime& moment) { return moment.DayOfWeek() - 1; }

std::int64_t UnixSeconds(const DateTime& local) {
  std::tm tm = local.ToTm();
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace marvek::push
