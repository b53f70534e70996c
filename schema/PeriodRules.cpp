#include "PeriodRules.h"

namespace marvek {

std::vector<PayrollPeriod> WeeklyPeriods(int year, int firstWeekday) {
  DateTime start = DateTime::FromParts(year, 1, 1);
  for (int i = 0; i < 7 && start.DayOfTheWeek() != firstWeekday; ++i) start = start.AddDays(1);
  std::vector<PayrollPeriod> out;
  for (int n = 1; start.Year() == year; ++n, start = start.AddDays(7)) out.push_back({start, start.AddDays(6), n});
  return out;
}

std::vector<PayrollPeriod> FortnightlyPeriods(int year) {
  std::vector<PayrollPeriod> out;
  for (int m = 1; m <= 12; ++m) {
    out.push_back({DateTime::FromParts(year, m, 1), DateTime::FromParts(year, m, 15), m});
    out.push_back({DateTime::FromParts(year, m, 16), DateTime::FromParts(year, m, DaysInMonth(year, m)), m});
  }
  return out;
}

std::vector<PayrollPeriod> MonthlyPeriods(int year) {
  std::vector<PayrollPeriod> out;
  for (int m = 1; m <= 12; ++m)
    out.push_back({DateTime::FromParts(year, m, 1), DateTime::FromParts(year, m, DaysInMonth(year, m)), m});
  return out;
}

std::vector<PayrollPeriod> DayPeriods(int year, const DateTime& firstStart, int days) {
  std::vector<PayrollPeriod> out;
  DateTime start = firstStart.DatePart();
  int n = 1;
  do {
    out.push_back({start, start.AddDays(days - 1), n++});
    start = start.AddDays(days);
  } while (start.Year() <= year);
  return out;
}

}  // namespace marvek
