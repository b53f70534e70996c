// The hours that one day's authorised overtime minutes give, by the rounding
// the operator chose. Each day is rounded on its own before it is added.
#pragma once

namespace marvek::payroll {

// The items of "Redondeo", in their order.
enum class Redondeo { HorasCompletas = 0, MediasHoras = 1, ParteFraccionaria = 2 };

// Whole hours; plus a half hour from 30 minutes on; or the fraction. With
// decimales false (hours and minutes) a half hour is 0.30 and the fraction
// is the remaining minutes over 100 (95 minutes give 1.35).
double HorasDelDia(int minutos, Redondeo redondeo, bool decimales = true);
// Rounded to four decimal places.
double Redondea4(double value);

}  // namespace marvek::payroll
