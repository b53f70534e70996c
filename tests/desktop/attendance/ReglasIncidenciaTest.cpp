// The limits of an incidence, checked against rows in a seeded copy of the database.
#include <gtest/gtest.h>

#include "IncidenciasFixture.h"
#include "ReglasIncidencia.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Tests the rules that decide whether an incidence may be given to an employee on a date. Each
// case of the table creates an incidence with its own limits, stores the rows already given, and
// asks ReglasValidas about one more day; the answer must tell both whether it is allowed and which
// limit refused it. A second test covers the wording, the slot being replaced and keys that do not
// exist.
struct Caso {
  const char* name;
  Limits limits;
  std::vector<std::pair<DateTime, std::string>> existing;  // day and letter of key 50 rows
  DateTime fecha;
  bool valida;
  const char* tipo;
};

}  // namespace

// A limit of N refuses once N rows lie in the window of the asked date, even rows later than that
// date: 30 June counts for 10 June. The half-month turns between the 15th and the 16th, and the
// week runs from Monday to Sunday. The consecutive limit counts rows, so letters A and B on 9 June
// fill a limit of 2 by themselves.
TEST_F(IncidenciasTest, EachLimitAllowsUpToItsCountInItsWindow) {
  AddEmployee(1, "Ana");
  // 2026-06-01 is a Monday; 2026-06-07 a Sunday.
  const std::vector<Caso> cases{
      {"sin limites", {}, {{D(2026, 6, 1), "A"}}, D(2026, 6, 2), true, ""},
      {"anual lleno", {.anual = 1}, {{D(2026, 1, 5), "A"}}, D(2026, 12, 30), false, "Anual"},
      {"anual otro año", {.anual = 1}, {{D(2025, 12, 31), "A"}}, D(2026, 1, 1), true, ""},
      {"mensual", {.mensual = 2}, {{D(2026, 6, 1), "A"}, {D(2026, 6, 30), "B"}}, D(2026, 6, 10), false, "Mensual"},
      {"quincena primera", {.quincenal = 1}, {{D(2026, 6, 15), "A"}}, D(2026, 6, 10), false, "Quincenal"},
      {"quincena segunda", {.quincenal = 1}, {{D(2026, 6, 15), "A"}}, D(2026, 6, 16), true, ""},
      {"semana", {.semanal = 2}, {{D(2026, 6, 1), "A"}, {D(2026, 6, 7), "A"}}, D(2026, 6, 3), false, "Semanal"},
      {"semana siguiente", {.semanal = 2}, {{D(2026, 6, 1), "A"}, {D(2026, 6, 7), "A"}}, D(2026, 6, 8), true, ""},
      {"consecutivos llenos",
       {.consecutivos = 2},
       {{D(2026, 6, 8), "A"}, {D(2026, 6, 9), "A"}},
       D(2026, 6, 10),
       false,
       "Consecutivos"},
      {"consecutivos un dia", {.consecutivos = 2}, {{D(2026, 6, 9), "A"}}, D(2026, 6, 10), true, ""},
      {"consecutivos dos letras",
       {.consecutivos = 2},
       {{D(2026, 6, 9), "A"}, {D(2026, 6, 9), "B"}},
       D(2026, 6, 10),
       false,
       "Consecutivos"},
      {"domingo no permitido", {.domingo = 0}, {}, D(2026, 6, 7), false, "Permitidos"},
      {"mismo dia cuenta", {.mensual = 1}, {{D(2026, 6, 10), "A"}}, D(2026, 6, 10), false, "Mensual"},
  };
  // Raised before use, so the cases get keys 51, 52 and so on. A key of its own keeps the rows of
  // one case out of the counts of the next, as they all share employee 1.
  int clave = 50;
  for (const Caso& c : cases) {
    SCOPED_TRACE(c.name);
    ++clave;
    AddIncidence(clave, "T" + std::to_string(clave), 3, c.limits);
    for (const auto& [day, letter] : c.existing) AddRow(1, clave, letter, day);
    // The date is passed at 13:00 while the rows are stored by day, so the hour must not affect
    // the result.
    const TRegla r = ReglasValidas(Db(), clave, 1, c.fecha.AddHours(13));
    EXPECT_EQ(r.Valida, c.valida);
    EXPECT_EQ(r.Tipo, c.tipo);
    if (c.valida) { EXPECT_EQ(r.Mensaje, "Regla válida"); }
  }
  // A refusal travels in the returned rule alone; showing it is left to the caller.
  EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(IncidenciasTest, RefusalsSayWhyAndTheReplacedSlotIsNotCounted) {
  AddEmployee(1, "Ana");
  AddIncidence(60, "DOM", 3, {.mensual = 1, .domingo = 0});
  // No row exists yet, so the monthly limit still has room and only the Sunday rule can refuse.
  EXPECT_EQ(ReglasValidas(Db(), 60, 1, D(2026, 6, 7)).Mensaje, "¡El día domingo no se puede aplicar esta incidencia!");
  AddRow(1, 60, "A", D(2026, 6, 10));
  EXPECT_EQ(ReglasValidas(Db(), 60, 1, D(2026, 6, 10)).Mensaje,
            "¡La regla mensual no permite aplicar esta incidencia!");
  // The last argument names the letter being replaced. Leaving out row A makes the month's count 0
  // of 1, so it is allowed; naming B leaves row A counted, and the limit of 1 is full.
  EXPECT_TRUE(ReglasValidas(Db(), 60, 1, D(2026, 6, 10), std::string("A")).Valida);
  EXPECT_FALSE(ReglasValidas(Db(), 60, 1, D(2026, 6, 10), std::string("B")).Valida);

  // Key 0 or employee 0: refused as the yearly rule, without a box.
  EXPECT_EQ(ReglasValidas(Db(), 0, 1, D(2026, 6, 10)).Tipo, "Anual");
  EXPECT_EQ(ReglasValidas(Db(), 60, 0, D(2026, 6, 10)).Tipo, "Anual");
  EXPECT_TRUE(ui.MessageTexts().empty());
  // A key the catalogue lacks: one box, refused as the yearly rule.
  EXPECT_EQ(ReglasValidas(Db(), 999, 1, D(2026, 6, 10)).Tipo, "Anual");
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La clave de incidencia 999 no ha sido registrada"});
}
