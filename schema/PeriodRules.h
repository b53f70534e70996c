// The payroll periods of a year by type, as the period window and the seed
// of a new database make them; a period belongs to the year of its start.
#pragma once

#include <vector>

#include "DateTime.h"

namespace marvek {

struct PayrollPeriod {
  DateTime start;  // FechaINI
  DateTime end;    // FechaFIN
  int number = 0;  // NumPeriodo
};

// TipoPeriodo codes.
inline constexpr int kPeriodWeekly = 0;
inline constexpr int kPeriodFortnightly = 1;
inline constexpr int kPeriodMonthly = 2;
inline constexpr int kPeriodFourteenDays = 3;
inline constexpr int kPeriodSpecial = 4;

// Seven-day periods from the first firstWeekday (1 = Monday ... 7 = Sunday)
// on or after January 1, numbered from 1, while their start lies in the year.
std::vector<PayrollPeriod> WeeklyPeriods(int year, int firstWeekday = 1);
// The 1st to the 15th and the 16th to the month's end; both numbered by the month.
std::vector<PayrollPeriod> FortnightlyPeriods(int year);
std::vector<PayrollPeriod> MonthlyPeriods(int year);
// Periods of a number of days from a start date of any year, numbered from
// 1: the first is always made, the next ones while their start lies in the
// year or earlier.
std::vector<PayrollPeriod> DayPeriods(int year, const DateTime& firstStart, int days);

}  // namespace marvek
