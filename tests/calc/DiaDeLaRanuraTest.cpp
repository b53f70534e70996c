// The day row a slot's punch goes to, answered from the rows just read only
// when no day row outside them could hold the slot's planned time.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "FilaDia.h"
#include "DiaDeLaRanura.h"
#include "TRecordTerminal.h"

namespace marvek {
namespace {

// Checks DiaConocidoDeLaRanura on tables of rows built by hand, with no database. A case gives it
// the day rows read, a slot and that slot's planned time. SinDia and Dia build those rows around
// two fixed dates, and one loop compares the answers, so a new situation needs only a new entry in
// the table.
const DateTime kAyer = DateTime::FromParts(2026, 6, 9);
const DateTime kHoy = DateTime::FromParts(2026, 6, 10);

// A date that was read and has no day row: only Fecha is set. This differs from a date absent from
// the rows, about which nothing is known.
FilaDia SinDia(const DateTime& fecha) {
  FilaDia r;
  r.Fecha = fecha;
  return r;
}

// A day row with its four stored times, hours after the start of its date.
FilaDia Dia(const DateTime& fecha, int num, int entrada, int entradaComida, int salidaComida, int salida) {
  FilaDia r = SinDia(fecha);
  r.NumAsistencia = num;
  // Hours may pass 24 to reach the next date: 25 becomes 1500 minutes, 01:00 of the day after
  // fecha.
  r.Entrada = fecha.AddMinutes(entrada * 60);
  r.EntradaComida = fecha.AddMinutes(entradaComida * 60);
  r.SalidaComida = fecha.AddMinutes(salidaComida * 60);
  r.Salida = fecha.AddMinutes(salida * 60);
  return r;
}

TEST(PushSlotDay, KnownOnlyWhenNoRowOutsideTheReadCouldHoldThePlannedTime) {
  const FilaDia nocheDeAyer = Dia(kAyer, 5, 22, 23, 24, 25);  // exit at 01:00 today
  const FilaDia hoy = Dia(kHoy, 7, 8, 13, 14, 17);
  struct Case {
    const char* what;
    std::vector<FilaDia> leidas;
    int slot;
    DateTime planeada;
    // Three outcomes: a row's NumAsistencia, 0 when it is certain that no row holds the time, and
    // nullopt when the rows read can't settle it.
    std::optional<int> dia;
  };
  // With only today read, even a matching 08:00 entry gives nullopt, because yesterday's row could
  // reach past midnight. A row read twice still counts as one, while rows 7 and 8 sharing an 08:00
  // entry leave the answer open.
  const Case cases[] = {
      {"today's entry", {SinDia(kAyer), hoy}, tipo_checada::kEntrada, kHoy.AddMinutes(8 * 60), 7},
      {"today's lunch", {SinDia(kAyer), hoy}, tipo_checada::kEntradaComida, kHoy.AddMinutes(13 * 60), 7},
      {"today's lunch end", {SinDia(kAyer), hoy}, tipo_checada::kSalidaComida, kHoy.AddMinutes(14 * 60), 7},
      {"today's exit", {SinDia(kAyer), hoy}, tipo_checada::kSalida, kHoy.AddMinutes(17 * 60), 7},
      {"an exit of the day before past midnight", {nocheDeAyer, SinDia(kHoy)}, tipo_checada::kSalida, kHoy.AddMinutes(60), 5},
      {"no day row holds the time", {SinDia(kAyer), hoy}, tipo_checada::kEntrada, kHoy.AddMinutes(9 * 60), 0},
      {"no day rows at all", {SinDia(kAyer), SinDia(kHoy)}, tipo_checada::kEntrada, kHoy.AddMinutes(8 * 60), 0},
      {"the same row read twice", {SinDia(kAyer), hoy, hoy}, tipo_checada::kSalida, kHoy.AddMinutes(17 * 60), 7},
      {"the day before not read", {hoy}, tipo_checada::kEntrada, kHoy.AddMinutes(8 * 60), std::nullopt},
      {"a time on the day after", {nocheDeAyer, hoy}, tipo_checada::kSalida, kHoy.AddDays(1).AddMinutes(60), std::nullopt},
      {"two day rows hold the time",
       {SinDia(kAyer), hoy, Dia(kHoy, 8, 8, 12, 13, 16)},
       tipo_checada::kEntrada,
       kHoy.AddMinutes(8 * 60),
       std::nullopt},
      {"not a slot", {SinDia(kAyer), hoy}, tipo_checada::kNoValida, kHoy.AddMinutes(8 * 60), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DiaConocidoDeLaRanura(c.leidas, c.slot, c.planeada), c.dia) << c.what;
}

}  // namespace
}  // namespace marvek
