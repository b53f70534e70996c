// The dates at the edges of the span a punch may have, on the day of the
// project's clock (which the test pins first), each with whether a punch of
// that date is stored. Every road that takes punches checks its own table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Clock.h"
#include "DateTime.h"

namespace marvek::test {

struct BordeDelCalendario {
  std::string que;
  DateTime dia;
  bool guarda;
};

// primerGuardado: the first day the test's Fechas holds.
inline std::vector<BordeDelCalendario> BordesDelCalendario(const DateTime& primerGuardado) {
  const DateTime finDelCalendario = DateTime::FromParts(2041, 1, 1);
  const DateTime finDelAnoSiguiente = DateTime::FromParts(Today().Year() + 1, 12, 31);
  return {
      {"the day before the calendar", DateTime::FromParts(2009, 12, 31), false},
      {"the calendar's first day", DateTime::FromParts(2010, 1, 1), true},
      {"the day before the first stored day", primerGuardado.AddDays(-1), true},
      {"the first stored day", primerGuardado, true},
      {"the end of next year", finDelAnoSiguiente, true},
      {"the day after the end of next year", finDelAnoSiguiente.AddDays(1),
       finDelAnoSiguiente.AddDays(1) <= finDelCalendario},
      {"the calendar's last day", finDelCalendario, true},
      {"the day after the calendar", finDelCalendario.AddDays(1), finDelCalendario.AddDays(1) <= finDelAnoSiguiente},
      {"the last readable year", DateTime::FromParts(9999, 12, 31), false},
  };
}

// The first day the tests' Fechas holds: the one a fresh folder's calendar starts on, roughly.
inline DateTime PrimerDiaGuardado() { return DateTime::FromParts(2024, 3, 4); }

// Cuts the base's Fechas to PrimerDiaGuardado() .. 2024-12-31, so that the edges lie on either side of it, and
// gives a plan of the schedule on every edge's date; its key. Base: the calculation tests' base.
template <class Base>
int PlanDeLosBordes(Base& base, int horario, const std::vector<BordeDelCalendario>& bordes) {
  base.QuitaFechas(DateTime::FromParts(2000, 1, 1), PrimerDiaGuardado().AddDays(-1));
  base.QuitaFechas(DateTime::FromParts(2025, 1, 1), DateTime::FromParts(9999, 12, 31));
  const int plan = base.CreaPlan(horario, bordes.front().dia, 1);
  for (std::size_t i = 1; i < bordes.size(); ++i) base.AgregaAlPlan(plan, horario, bordes[i].dia);
  return plan;
}

// Moments of the project's clock the tables are checked on: one whose next year ends inside the
// calendar, one whose next year ends past it.
inline std::vector<DateTime> RelojesDeLosBordes() {
  return {DateTime::FromParts(2026, 6, 15, 12, 0), DateTime::FromParts(2045, 3, 1, 12, 0)};
}

}  // namespace marvek::test
