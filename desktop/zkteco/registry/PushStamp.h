// The push stamps of a terminal row: whole seconds since 1970-01-01 00:00 as
// signed decimal text, the same value in Stamp, OpStamp and PhotoStamp.
#pragma once

#include <string>

#include "DateTime.h"
#include "ui/Value.h"

namespace marvek::zkteco {

// 1 January 2018, 12:00: what an empty, unreadable or zero stamp shows.
inline constexpr long long kDefaultStampSeconds = 1514808000;

inline DateTime StampMoment(const std::string& stamp) {
  long long seconds = 0;
  try {
    std::size_t used = 0;
    seconds = std::stoll(stamp, &used);
    if (used != stamp.size()) seconds = 0;
  } catch (const std::exception&) {
    seconds = 0;
  }
  return DateTime::FromMs((seconds == 0 ? kDefaultStampSeconds : seconds) * DateTime::kMsPerSecond);
}

inline std::string StampText(const DateTime& moment) {
  const long long ms = moment.Ms();
  const long long seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  return std::to_string(seconds);
}

inline ui::Date DateOf(const DateTime& t) { return {t.Year(), t.Month(), t.Day()}; }
inline ui::Time TimeOf(const DateTime& t) { return {t.Hour(), t.Minute(), t.Second()}; }
inline DateTime MomentOf(const ui::Date& d, const ui::Time& t = {}) {
  return DateTime::FromParts(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

}  // namespace marvek::zkteco
