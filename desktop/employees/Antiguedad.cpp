#include "Antiguedad.h"

namespace marvek::employees {
namespace {

// Whole calendar months from `from` to `to` (day kept, clamped to the end of a shorter month).
int WholeMonths(const DateTime& from, const DateTime& to) {
  int months = (to.Year() - from.Year()) * 12 + (to.Month() - from.Month());
  while (months > 0 && from.AddMonths(months) > to) --months;
  return months;
}

std::string Part(int n, const char* one, const char* many) {
  return n > 0 ? std::to_string(n) + (n == 1 ? one : many) : std::string();
}

}  // namespace

DateTime CutToHour(const DateTime& moment) { return moment.DatePart().AddHours(moment.Hour()); }

CalendarSpan SpanBetween(const DateTime& fromMoment, const DateTime& toMoment) {
  const DateTime from = CutToHour(fromMoment), to = CutToHour(toMoment);
  CalendarSpan s;
  s.totalMonths = WholeMonths(from, to);
  s.totalDays = (to.Ms() - from.Ms()) / DateTime::kMsPerDay;
  s.years = s.totalMonths / 12;
  const DateTime anniversary = from.AddYears(s.years);
  s.months = WholeMonths(anniversary, to);
  s.days = static_cast<int>((to.Ms() - anniversary.AddMonths(s.months).Ms()) / DateTime::kMsPerDay);
  return s;
}

std::string SpanText(const CalendarSpan& s) {
  return "  " + Part(s.years, " año ", " años ") + Part(s.months, " mes ", " meses ") +
         Part(s.days, " día ", " días ") + "  (Meses: " + std::to_string(s.totalMonths) +
         "  Días: " + std::to_string(s.totalDays) + ")";
}

}  // namespace marvek::employees
