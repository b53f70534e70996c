/*
 * Checks the minute arithmetic of a worked day and the rules for night closings, open lunches and
 * minimum stays, calling the functions directly. The first tests pin the building blocks: whole
 * minutes, punch windows, planned times past midnight and overtime rounding. Later ones hand
 * planned and actual times, overtime settings and a day rule to CalculaMinutosDia and compare
 * worked, overtime, authorised and late minutes.
 */
#include <gtest/gtest.h>

#include "MinutosDia.h"
#include "ReglasAbierto.h"

using namespace marvek;

namespace {

DateTime T(const char* s) { return DateTime::Parse(s); }

TEST(MinutosDia, WholeMinutesDropTheRemainderWhicheverComesFirst) {
  EXPECT_EQ(MinutosEnteros(T("2024-03-04 09:00:00"), T("2024-03-04 09:10:59")), 10);
  EXPECT_EQ(MinutosEnteros(T("2024-03-04 09:10:59"), T("2024-03-04 09:00:00")), 10);
}

// The window runs from 30 minutes before the planned time to 15 after, 08:30:00 to 09:15:00,
// compared to the second. A window of 0 and 0 still accepts the planned second itself.
TEST(MinutosDia, WindowEndsBelongToTheWindowAndOneSecondOutsideDoesNot) {
  const DateTime planned = T("2024-03-04 09:00");
  EXPECT_TRUE(ValidaChecada(30, 15, T("2024-03-04 08:30:00"), planned));
  EXPECT_TRUE(ValidaChecada(30, 15, T("2024-03-04 09:15:00"), planned));
  EXPECT_FALSE(ValidaChecada(30, 15, T("2024-03-04 08:29:59"), planned));
  EXPECT_FALSE(ValidaChecada(30, 15, T("2024-03-04 09:15:01"), planned));
  EXPECT_TRUE(ValidaChecada(0, 0, planned, planned));
  EXPECT_FALSE(ValidaChecada(0, 0, planned.AddSeconds(1), planned));
}

// The third argument is the entry time. A smaller time of day falls after midnight: 06:00 against
// a 22:00 entry lands on March 5, while 18:00 against 09:00 stays on March 4.
TEST(MinutosDia, ScheduleTimesBeforeTheEntryHourBelongToTheNextDay) {
  const DateTime day = T("2024-03-04");
  const auto h = [](int hh, int mm) { return hh * DateTime::kMsPerHour + mm * DateTime::kMsPerMinute; };
  EXPECT_EQ(HoraEnFecha(day, h(6, 0), h(22, 0)), T("2024-03-05 06:00"));
  EXPECT_EQ(HoraEnFecha(day, h(22, 30), h(22, 0)), T("2024-03-04 22:30"));
  EXPECT_EQ(HoraEnFecha(day, h(18, 0), h(9, 0)), T("2024-03-04 18:00"));
}

// Mode 0 rounds down to whole hours (119 gives 60), mode 1 to half hours (95 gives 90). Modes 2
// and 7 return the minutes unchanged, and a negative count stays as it is.
TEST(MinutosDia, OvertimeRounding) {
  struct Case {
    int redondeo;
    std::int64_t in, out;
  } cases[] = {{1, 75, 60}, {1, 95, 90}, {1, 29, 0}, {2, 29, 29}, {0, 119, 60}, {0, 59, 0}, {7, 61, 61},
               {0, -5, -5}};
  for (const auto& c : cases) EXPECT_EQ(RedondeaTiempoExtra(c.in, c.redondeo), c.out) << c.redondeo << " " << c.in;
}

struct CasoDia {
  int antes, despues, automatico, redondeo;
  const char *entrada, *salida;
  std::int64_t W, X, Y, retardo;
};

class MinutosDeUnDia : public ::testing::TestWithParam<CasoDia> {};

// Schedule 09:00-18:00, 540 minutes to work.
TEST_P(MinutosDeUnDia, FollowTheOvertimeSettings) {
  const CasoDia& c = GetParam();
  TTiempoExtra extra{c.antes, c.despues, 1, c.automatico, c.redondeo};
  RegistrosDia d{T("2024-03-04 09:00"), T("2024-03-04 18:00"), T(c.entrada), T(c.salida), 540};
  const MinutosDia m = CalculaMinutosDia(d, extra, ReglaDia::Normal);
  EXPECT_EQ(m.Trabajados, c.W);
  EXPECT_EQ(m.TiempoExtra, c.X);
  EXPECT_EQ(m.TiempoExtraAutorizado, c.Y);
  EXPECT_EQ(m.Retardo, c.retardo);
}

// With both leading settings at 1, 08:40 to 19:10 gives 630 minutes, and the 90 above 540 round
// down to 60. An entry at 09:12 with an exit at 18:05 gives 545, as if counted from 09:00, plus 12
// late. With both at 0 the time outside the schedule is cut off. Leaving at 17:00 gives 480, which
// is raised to 540.
INSTANTIATE_TEST_SUITE_P(
    Tabla, MinutosDeUnDia,
    ::testing::Values(CasoDia{1, 1, 1, 0, "2024-03-04 08:40", "2024-03-04 19:10", 630, 60, 60, 0},
                      CasoDia{1, 1, 1, 0, "2024-03-04 09:12", "2024-03-04 18:05", 545, 0, 0, 12},
                      CasoDia{0, 0, 1, 0, "2024-03-04 08:40", "2024-03-04 19:10", 540, 0, 0, 0},
                      CasoDia{1, 1, 1, 0, "2024-03-04 08:30", "2024-03-04 17:30", 540, 0, 0, 0},
                      CasoDia{1, 0, 1, 0, "2024-03-04 07:30", "2024-03-04 19:30", 630, 60, 60, 0},
                      CasoDia{0, 1, 1, 1, "2024-03-04 08:00", "2024-03-04 19:15", 615, 60, 60, 0},
                      CasoDia{0, 1, 0, 0, "2024-03-04 09:00", "2024-03-04 19:10", 610, 60, 0, 0},
                      CasoDia{0, 1, 0, 2, "2024-03-04 09:00", "2024-03-04 17:00", 540, 0, 0, 0},
                      CasoDia{5, 5, 1, 0, "2024-03-04 08:00", "2024-03-04 20:00", 0, 0, 0, 0}));

// All 240 minutes from 09:00 to 13:00 become overtime instead of being raised to 540. The fourth
// setting decides whether they are also authorised; the third, when 0, removes the overtime but
// keeps the worked minutes.
TEST(MinutosDia, HolidayRuleCountsFromThePlannedEntryAndSkipsTheShortfallRule) {
  RegistrosDia d{T("2024-03-04 09:00"), T("2024-03-04 18:00"), T("2024-03-04 09:00"), T("2024-03-04 13:00"), 540};
  MinutosDia m = CalculaMinutosDia(d, TTiempoExtra{0, 1, 1, 1, 0}, ReglaDia::FestivoOVacacion);
  EXPECT_EQ(m.Trabajados, 240);
  EXPECT_EQ(m.TiempoExtra, 240);
  EXPECT_EQ(m.TiempoExtraAutorizado, 240);
  m = CalculaMinutosDia(d, TTiempoExtra{0, 1, 1, 0, 0}, ReglaDia::FestivoOVacacion);
  EXPECT_EQ(m.TiempoExtra, 240);
  EXPECT_EQ(m.TiempoExtraAutorizado, 0);
  m = CalculaMinutosDia(d, TTiempoExtra{0, 1, 0, 1, 0}, ReglaDia::FestivoOVacacion);
  EXPECT_EQ(m.Trabajados, 240);
  EXPECT_EQ(m.TiempoExtra, 0);
}

// 08:00 to 19:00 is 660 minutes. Settings of 2 and 2 give 0 under the normal rule, so only the
// adjusted day falls back to the actual span.
TEST(MinutosDia, AnAdjustedDayWithOddSettingsTakesTheActualSpan) {
  RegistrosDia d{T("2024-03-04 09:00"), T("2024-03-04 18:00"), T("2024-03-04 08:00"), T("2024-03-04 19:00"), 540};
  EXPECT_EQ(CalculaMinutosDia(d, TTiempoExtra{2, 2, 1, 1, 2}, ReglaDia::AjusteDeDia).Trabajados, 660);
  EXPECT_EQ(CalculaMinutosDia(d, TTiempoExtra{2, 2, 1, 1, 2}, ReglaDia::Normal).Trabajados, 0);
}

// Limits compare whole hours: the entry hour must reach 18 and the punch hour may not pass 12, so
// 12:59 closes and 13:00 does not.
TEST(ReglasAbierto, NightClosingNeedsALaterDateAndBothHourLimits) {
  EXPECT_TRUE(CierraTurnoNocturno(T("2024-03-04 22:00"), T("2024-03-05 05:00"), 18, 12));
  EXPECT_TRUE(CierraTurnoNocturno(T("2024-12-31 22:00"), T("2025-01-01 05:00"), 18, 12));
  EXPECT_TRUE(CierraTurnoNocturno(T("2024-03-04 18:00"), T("2024-03-05 12:59"), 18, 12));
  // An entry made in the morning is no night entry, whatever day the punch falls on.
  EXPECT_FALSE(CierraTurnoNocturno(T("2024-03-04 10:00"), T("2024-03-05 05:00"), 18, 12));
  EXPECT_FALSE(CierraTurnoNocturno(T("2024-03-04 22:00"), T("2024-03-05 13:00"), 18, 12));
  EXPECT_FALSE(CierraTurnoNocturno(T("2024-03-04 22:00"), T("2024-03-04 23:30"), 18, 12));
}

// Three hours make 180 minutes, and the count must exceed them: 181 starts a lunch, 180 does not.
// The upper limit is 18:00 less 60 minutes of lunch and 30 more.
TEST(ReglasAbierto, AnOpenLunchStartsAfterTheSetTimeAndLeavesRoomBeforeTheExit) {
  THorario h;
  h.HorarioDeComidaAbierto = 1;
  h.HorarioDeComidaAbiertoHora = 3;
  h.StatusEntrada = kStatusRegistrado;
  h.Entrada = T("2024-03-04 09:00");
  h.Salida = T("2024-03-04 18:00");
  h.MinutosParaComida = 60;
  h.EntradaComidaAntes = 30;  // the lunch must start before 16:30
  struct Case {
    const char* what;
    const char* punch;
    // Passed apart from the punch because its sign decides: for the same 05:00 punch, 240 exceeds
    // the limit of 180 and -240 does not.
    std::int64_t minutesFromEntry;  // as the calling engine counts them
    char lunchStart;
    int openLunch;
    bool starts;
  };
  const Case cases[] = {
      {"past the set time", "2024-03-04 12:01", 181, kStatusVacio, 1, true},
      {"exactly the set time", "2024-03-04 12:00", 180, kStatusVacio, 1, false},
      {"the last minute with room", "2024-03-04 16:29", 449, kStatusVacio, 1, true},
      {"no room left before the exit", "2024-03-04 16:30", 450, kStatusVacio, 1, false},
      {"lunch started already", "2024-03-04 12:01", 181, kStatusRegistrado, 1, false},
      {"no open lunch in the schedule", "2024-03-04 12:01", 181, kStatusVacio, 0, false},
      // Before the entry: the desktop engine counts whole minutes either way, the push server with their sign.
      {"long before the entry, counted either way", "2024-03-04 05:00", 240, kStatusVacio, 1, true},
      {"long before the entry, counted with the sign", "2024-03-04 05:00", -240, kStatusVacio, 1, false},
  };
  for (const Case& c : cases) {
    h.StatusEntradaComida = c.lunchStart;
    h.HorarioDeComidaAbierto = c.openLunch;
    EXPECT_EQ(EmpiezaComidaAbierta(h, T(c.punch), c.minutesFromEntry), c.starts) << c.what;
  }
}

TEST(ReglasAbierto, MinimumStayIsTenMinutesWhenTheScheduleGivesNone) {
  EXPECT_FALSE(CumpleEstanciaMinima(T("2024-03-04 08:00"), T("2024-03-04 08:09:59"), 0));
  EXPECT_TRUE(CumpleEstanciaMinima(T("2024-03-04 08:00"), T("2024-03-04 08:10"), 0));
  EXPECT_TRUE(CumpleEstanciaMinima(T("2024-03-04 08:00"), T("2024-03-04 08:05"), 5));
}

}  // namespace
