/*
 * Splits the minutes into whole hours and a remainder by integer division, then lets the rounding
 * mode decide what the remainder adds.
 */
#include "HorasExtra.h"

#include <cmath>

namespace marvek::payroll {

double Redondea4(double value) { return std::round(value * 10000.0) / 10000.0; }

double HorasDelDia(int minutos, Redondeo redondeo, bool decimales) {
  const int horas = minutos / 60, resto = minutos % 60;
  switch (redondeo) {
    case Redondeo::HorasCompletas:
      return horas;
    case Redondeo::MediasHoras:
      return horas + (resto >= 30 ? (decimales ? 0.5 : 0.30) : 0.0);
    case Redondeo::ParteFraccionaria:
      break;
  }
  // 95 minutes give 1.5833 when decimales is true.
  return decimales ? Redondea4(minutos / 60.0) : horas + resto / 100.0;
}

}  // namespace marvek::payroll
