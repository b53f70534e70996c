// Conversions of the time values that terminals send or the calculation
// needs. Date-times are local and naive (see DateTime).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "DateTime.h"

namespace marvek::push {

// A date-time from parts that may lie out of range: each excess rolls over
// into the next larger unit (month 13 is January of the next year, the 31st
// of a 30-day month the 1st of the next, second 60 the next minute).
DateTime NormalizedDateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                            std::int64_t minute, std::int64_t second);
// A terminal's packed time: every month counts 31 days from the year 2000.
// None for a value whose year would fall outside 1 to 9999.
std::optional<DateTime> OldDecodeTime(std::int64_t packed);
// "yyyy-MM-dd HH:mm:ss" read at fixed positions; the characters between the
// fields are not looked at, a field that is no whole number counts as 0.
// Empty for a text shorter than 19 characters.
std::optional<DateTime> StrToDate(std::string_view text);
// 0 Sunday ... 6 Saturday.
int DayOfTheWeek(const DateTime& moment);
// Whole minutes between two date-times: MinutesBetween of DateTime.h serves.
// Seconds since 1970-01-01 00:00:00 UTC of a local date-time of this machine's zone.
std::int64_t UnixSeconds(const DateTime& local);

}  // namespace marvek::push
