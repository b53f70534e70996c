// Seniority and age as the employee record shows them: whole calendar
// years, months and days from a date to today (an anniversary is exactly
// N years; 29 February counts its anniversary on 28 February in other
// years), followed by the whole months and days elapsed.
#pragma once

#include <string>

#include "DateTime.h"

namespace marvek::employees {

struct CalendarSpan {
  int years = 0, months = 0, days = 0;  // the calendar parts
  int totalMonths = 0;                  // whole calendar months elapsed
  long long totalDays = 0;              // whole days elapsed
};

// The span from `from` to `to`, both cut to the whole hour; from <= to.
CalendarSpan SpanBetween(const DateTime& from, const DateTime& to);

// "  4 años 4 meses 5 días   (Meses: 52  Días: 1588)"; each part only when above 0.
std::string SpanText(const CalendarSpan& span);

// The moment cut to the whole hour.
DateTime CutToHour(const DateTime& moment);

}  // namespace marvek::employees
