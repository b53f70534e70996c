// The payroll periods window and the period picker, driven headless on a
// seeded copy of the test database.
#include <gtest/gtest.h>

#include "Clock.h"
#include "FiltrarPorPeriodo.h"
#include "ModuleFixture.h"
#include "ModuleWindow.h"
#include "Periodos.h"
#include "PeriodosTabla.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Ventana opens the window on a type and year, the test presses its buttons, and Stored reads the
// result from the table through a separate session, so that a grid showing unsaved rows would not
// pass.
class PeriodosTest : public ModuleTest {
 protected:
  ~PeriodosTest() override { ResetClock(); }

  std::unique_ptr<TfraPeriodos> Ventana(int tipo, int year) {
    auto w = std::make_unique<TfraPeriodos>(state_);
    w->Show();
    // The choices go through the simulated user, so the window's own change handlers run as they
    // would for an operator.
    ui.Choose(*w->cbTipoPeriodo, tipo);
    ui.Type(*w->seYear, year);
    return w;
  }
  std::vector<PeriodoFila> Stored(int year, int tipo) {
    // Starts a new transaction, without which the rows the window has just committed might not be
    // seen.
    Db().commit();
    return LeePeriodos(Db(), year, tipo);
  }
  static std::string Text(const DateTime& d) { return d.Format("yyyy-MM-dd"); }
};

// One generation: what to choose, and the number of periods with the first and last of them. The
// last number can be lower than the count when periods share numbers.
struct Generacion {
  const char* name;
  int tipo;
  int year;
  std::function<void(TfraPeriodos&)> options;
  std::size_t count;
  const char* firstStart;
  const char* firstEnd;
  const char* lastStart;
  const char* lastEnd;
  int lastNumber;
};

}  // namespace

TEST_F(PeriodosTest, EachTypeGeneratesItsPeriodsOfTheYear) {
  // 1 January 2025 is a Wednesday: weeks from Monday start on the 6th and number 52, weeks from
  // Wednesday start on the 1st and number 53. Three-day periods need 122 to cover 365 days, the
  // last starting on 30 December and running into 2026.
  const std::vector<Generacion> cases{
      {"semanal desde lunes", 0, 2025, [](TfraPeriodos&) {}, 52, "2025-01-06", "2025-01-12", "2025-12-29", "2026-01-04",
       52},
      {"semanal desde miercoles", 0, 2025, [this](TfraPeriodos& w) { ui.Choose(*w.cbIniciarEn, 2); }, 53, "2025-01-01",
       "2025-01-07", "2025-12-31", "2026-01-06", 53},
      {"quincenal bisiesto", 1, 2024, [](TfraPeriodos&) {}, 24, "2024-01-01", "2024-01-15", "2024-12-16", "2024-12-31",
       12},
      {"mensual", 2, 2025, [](TfraPeriodos&) {}, 12, "2025-01-01", "2025-01-31", "2025-12-01", "2025-12-31", 12},
      {"especial de 3 dias", 4, 2025,
       [](TfraPeriodos& w) {
         w.seDias->SetValue(3);
         w.dtEspecial->SetDate({2025, 1, 1});
       },
       122, "2025-01-01", "2025-01-03", "2025-12-30", "2026-01-01", 122},
  };
  // Both weekly cases store under the same year and type, so the 53 rows of the second also show
  // that the first set was replaced.
  for (const Generacion& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Ventana(c.tipo, c.year);
    c.options(*w);
    ui.Click(*w->btnGenerar);
    const auto rows = Stored(c.year, c.tipo);
    ASSERT_EQ(rows.size(), c.count) << ::testing::PrintToString(ui.MessageTexts())
                                    << ::testing::PrintToString(LogLines());
    EXPECT_EQ(Text(rows.front().fechaIni), c.firstStart);
    EXPECT_EQ(Text(rows.front().fechaFin), c.firstEnd);
    EXPECT_EQ(Text(rows.back().fechaIni), c.lastStart);
    EXPECT_EQ(Text(rows.back().fechaFin), c.lastEnd);
    EXPECT_EQ(rows.back().numPeriodo, c.lastNumber);
    EXPECT_EQ(w->gcPeriodos->RowCount(), static_cast<int>(c.count));
  }
  // Rows 2 and 3 are the two halves of February and share number 2; the second ends on the 29th
  // because 2024 is a leap year.
  const auto feb = Stored(2024, 1);
  EXPECT_EQ(Text(feb[3].fechaIni), "2024-02-16");
  EXPECT_EQ(Text(feb[3].fechaFin), "2024-02-29");
  EXPECT_EQ(feb[2].numPeriodo, 2);
  EXPECT_EQ(feb[3].numPeriodo, 2);
}

TEST_F(PeriodosTest, RegeneratingReplacesTheSetWithNewKeysAndRecordsTheEvent) {
  auto w = Ventana(0, 2025);
  // Keys continue from the highest one stored: the first run takes the next 52, so the second
  // starts at this maximum plus 53.
  const int maxBefore = Count("Select Coalesce(Max(ID), 0) From Periodos");
  ui.Click(*w->btnGenerar);
  EXPECT_EQ(ui.MessageTexts().back(), "Se añadieron o modificaron los periodos del año seleccionado");
  EXPECT_EQ(Stored(2025, 0).front().id, maxBefore + 1);
  ui.Click(*w->btnGenerar);
  const auto rows = Stored(2025, 0);
  ASSERT_EQ(rows.size(), 52u);
  EXPECT_EQ(rows.front().id, maxBefore + 53);
  EXPECT_EQ(Audit().back(), "8|Semanal, Año: 2025");
}

TEST_F(PeriodosTest, FourteenDayPeriodsStartingTheYearBeforeListUnderThatYear) {
  auto w = Ventana(3, 2025);
  // The period from 29 December 2024 is filed under 2024, so the list of 2025 begins 14 days
  // later, on 12 January, with number 2.
  w->dtCatorcenal->SetDate({2024, 12, 29});
  ui.Click(*w->btnGenerar);
  ui.Click(*w->btnGenerar);
  EXPECT_EQ(Stored(2024, 3).size(), 2u);  // each regeneration of 2025 adds another copy of the first period
  const auto rows = Stored(2025, 3);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(Text(rows.front().fechaIni), "2025-01-12");
  EXPECT_EQ(rows.front().numPeriodo, 2);
}

TEST_F(PeriodosTest, TheTypeShowsOnlyTheGroupItUses) {
  auto w = Ventana(0, 2025);
  // One row for each type, with the weekly, fourteen-day and special groups in that order; types 1
  // and 2 need none of them.
  const std::vector<std::array<bool, 3>> shown{
      {true, false, false}, {false, false, false}, {false, false, false}, {false, true, false}, {false, false, true}};
  for (int tipo = 0; tipo < 5; ++tipo) {
    ui.Choose(*w->cbTipoPeriodo, tipo);
    EXPECT_EQ((std::array<bool, 3>{w->gbSemanal->Visible(), w->gbCatorcenal->Visible(), w->gbEspecial->Visible()}),
              shown[tipo])
        << tipo;
  }
}

TEST_F(PeriodosTest, DeletingAsksFirstAndRemovesOnlyTheChosenYearAndType) {
  // Monthly and weekly sets are both stored before the monthly one is deleted, so a deletion that
  // ignored the type would show in the weekly count.
  auto w = Ventana(2, 2025);
  ui.Click(*w->btnGenerar);
  ui.Choose(*w->cbTipoPeriodo, 0);
  ui.Click(*w->btnGenerar);
  ui.Choose(*w->cbTipoPeriodo, 2);
  // Answering No must leave the twelve months in place, and No is also the default button.
  ui.AnswerMessages({ui::Answer::No});
  ui.Click(*w->btnSuprimir);
  EXPECT_EQ(Stored(2025, 2).size(), 12u);
  EXPECT_EQ(ui.Messages().back().request.defaultAnswer, ui::Answer::No);
  EXPECT_EQ(ui.Messages().back().request.text, "¿Desea los preriodos de todo el año?");
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnSuprimir);
  EXPECT_TRUE(Stored(2025, 2).empty());
  EXPECT_EQ(Stored(2025, 0).size(), 52u);
  EXPECT_EQ(w->gcPeriodos->RowCount(), 0);
  EXPECT_EQ(ui.MessageTexts().back(), "Se suprimieron los periodos del año seleccionado");
}

TEST_F(PeriodosTest, AFailedGenerationKeepsTheStoredPeriodsAndSaysSo) {
  auto w = Ventana(2, 2025);
  ui.Click(*w->btnGenerar);
  const auto before = Stored(2025, 2);
  const auto audit = Audit().size();
  // The first generation had to succeed before this, because from here each insert into Periodos
  // fails.
  FailInserts("Periodos");
  ui.ClearMessages();
  ui.Click(*w->btnGenerar);
  const auto after = Stored(2025, 2);
  ASSERT_EQ(after.size(), before.size());
  // A new set would have new keys, so the same first key shows that the old rows were kept and not
  // deleted and rebuilt.
  EXPECT_EQ(after.front().id, before.front().id);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No se generaron los periodos, consulte la bitácora"});
  EXPECT_EQ(ui.Messages().back().request.kind, ui::MessageKind::Error);
  EXPECT_TRUE(LogHas("|Registro Manual|Error actualizar la asistencia|Error: |"));
  // The failure is written to the text log but adds no event to the audit table.
  EXPECT_EQ(Audit().size(), audit);
}

// The picker, as a report window would open it.
class PeriodPickerTest : public PeriodosTest {
 protected:
  // Stores weekly and fortnightly sets for 2025, then points destino at the controls that the
  // picker is to fill.
  PeriodPickerTest() {
    auto w = Ventana(0, 2025);
    ui.Click(*w->btnGenerar);
    ui.Choose(*w->cbTipoPeriodo, 1);
    ui.Click(*w->btnGenerar);
    destino.dtFechaINI = &dtFechaINI;
    destino.dtFechaFIN = &dtFechaFIN;
    destino.lblPeriodo = &lblPeriodo;
    destino.cbTipoPeriodo = &cbTipoPeriodo;
    destino.NumPeriodo = &NumPeriodo;
    // Dates that no stored period has, so a test can tell whether the picker wrote them.
    dtFechaINI.SetDate({2000, 1, 1});
    dtFechaFIN.SetDate({2000, 1, 2});
  }

  // Opens the picker for 2025 and double-clicks what it focused (or the area below the rows).
  int Pick(const std::string& opcion, const DateTime& gFecha, int tipo = 0, int year = 2025, bool onRow = true) {
    // Stays at -2 if the picker never opens, which differs from a row and from the -1 of no row.
    int focused = -2;
    // Set before ShowModal, which does not return until the double-click in this handler has
    // closed the picker.
    ui.OnModal([&](ui::Form& form) {
      auto& picker = dynamic_cast<TfrmFiltrarPorPeriodo&>(form);
      // The type and year are touched only when they differ from weekly 2025, so the focus checked
      // is the one set on opening.
      if (tipo != 0) ui.Choose(*picker.cbTipoPeriodo, tipo);
      if (year != 2025) ui.Type(*picker.seYear, year);
      focused = picker.gcPeriodos->FocusedRow();
      ui.DoubleClickRow(*picker.gcPeriodos, onRow ? focused : -1);
      EXPECT_FALSE(picker.IsShown());
    });
    auto picker = std::make_unique<TfrmFiltrarPorPeriodo>(state_);
    picker->Opcion = opcion;
    picker->ptr_Frame = &destino;
    picker->gFecha = gFecha;
    picker->seYear->SetValue(2025);
    picker->ShowModal();
    return focused;
  }

  ui::DateEdit dtFechaINI{"dtFechaINI"}, dtFechaFIN{"dtFechaFIN"};
  ui::Label lblPeriodo{"lblPeriodo"};
  ui::ComboBox cbTipoPeriodo{"cbTipoPeriodo", TiposPeriodo()};
  // Remains -1 when the picker leaves the number alone, while 0 means that no period was chosen.
  int NumPeriodo = -1;
  PeriodoDestino destino;
};

TEST_F(PeriodPickerTest, OpensOnThePeriodOfTheDateAndWritesAllFourFields) {
  // Weeks start on 6 January, so the 22nd falls in the third, row 2, from the 20th to the 26th.
  // The time of day must not matter.
  EXPECT_EQ(Pick("ReporteAsistencia", DateTime::FromParts(2025, 1, 22, 10, 30)), 2);
  EXPECT_EQ(dtFechaINI.Date(), (ui::Date{2025, 1, 20}));
  EXPECT_EQ(dtFechaFIN.Date(), (ui::Date{2025, 1, 26}));
  EXPECT_EQ(lblPeriodo.Caption(), "Período: 3 Semanal");
  EXPECT_EQ(NumPeriodo, 3);
}

TEST_F(PeriodPickerTest, ADateOutsideTheYearFocusesTheLastPeriod) {
  // Row 51 is the last of the 52 weeks.
  EXPECT_EQ(Pick("ControlAsistencia", DateTime::FromParts(2023, 5, 5)), 51);
  EXPECT_EQ(NumPeriodo, 52);
}

TEST_F(PeriodPickerTest, FortnightlyPeriodsShowTheirSharedNumber) {
  // 20 March is in the sixth fortnight, which carries number 3 because the two halves of a month
  // share one.
  Pick("ResumenIncidencias", DateTime::FromParts(2025, 3, 20), 1);
  EXPECT_EQ(dtFechaINI.Date(), (ui::Date{2025, 3, 16}));
  EXPECT_EQ(dtFechaFIN.Date(), (ui::Date{2025, 3, 31}));
  EXPECT_EQ(lblPeriodo.Caption(), "Período: 3 Quincenal");
}

TEST_F(PeriodPickerTest, AnEmptyListTakesTheLastSevenDaysAndPeriodZero) {
  SetClock(DateTime::FromParts(2026, 7, 15, 9, 0));
  // Nothing is stored for 2030, so the double-click lands below the rows. The seven days include
  // today: 9 to 15 July.
  Pick("ReportePuntualidad", DateTime::FromParts(2026, 7, 15), 0, 2030, false);
  EXPECT_EQ(dtFechaINI.Date(), (ui::Date{2026, 7, 9}));
  EXPECT_EQ(dtFechaFIN.Date(), (ui::Date{2026, 7, 15}));
  EXPECT_EQ(lblPeriodo.Caption(), "Período: 0 Semanal");
  EXPECT_EQ(NumPeriodo, 0);
}

TEST_F(PeriodPickerTest, PayrollOpenersGetTheDatesOnlyAndOthersNothing) {
  Pick("NOI", DateTime::FromParts(2025, 1, 22));
  EXPECT_EQ(dtFechaINI.Date(), (ui::Date{2025, 1, 20}));
  EXPECT_EQ(lblPeriodo.Caption(), "");
  EXPECT_EQ(NumPeriodo, -1);
  // The first pick changed the date, so it is put back to show that an opener the picker does not
  // know changes nothing.
  dtFechaINI.SetDate({2000, 1, 1});
  Pick("Desconocido", DateTime::FromParts(2025, 1, 22));
  EXPECT_EQ(dtFechaINI.Date(), (ui::Date{2000, 1, 1}));
}
