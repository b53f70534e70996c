// The holiday window, driven headless on a seeded copy of the test database.
#include <gtest/gtest.h>

#include "Festivos.h"
#include "ModuleFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

using F = TfraFestivos;

// Checks the three ways a holiday gets stored, namely official ones computed for a year,
// unofficial ones picked from a list and special ones typed by hand, along with deletion, a failed
// save and the opening of the list. A test sets a year or date, clicks the matching button and
// reads the result back by date. The stored type tells them apart: 0 official, 1 unofficial, 2
// special. A later save on the same date replaces the earlier holiday, so the order of clicks
// within a test matters.
class FestivosTest : public ModuleTest {
 protected:
  std::unique_ptr<TfraFestivos> Ventana() {
    auto w = std::make_unique<TfraFestivos>(state_);
    w->Show();
    return w;
  }
  // "descripcion|tipo" of the stored holiday of a date, or empty.
  std::string Stored(const std::string& fecha) {
    Db().commit();
    std::string out;
    soci::rowset<soci::row> rows =
        (Db().prepare << "Select DescripcionFestivo, Tipo From Festivos Where Fecha = :F", soci::use(fecha, "F"));
    // Several rows on one date are joined with ";", so a duplicate holiday would break the
    // comparison instead of passing unnoticed.
    for (const soci::row& r : rows)
      out += (out.empty() ? "" : ";") + r.get<std::string>(0) + "|" + std::to_string(r.get<int>(1));
    return out;
  }
  int Year(int year) {
    return Count("Select Count(*) From Festivos Where Extract(Year From Fecha) = " + std::to_string(year));
  }
};

}  // namespace

TEST_F(FestivosTest, TheOfficialHolidaysOfAYearAreSavedOnceByRule) {
  auto w = Ventana();
  ui.Type(*w->seYearOficiales, 2024);
  ui.Click(*w->btnOficiales);
  // Some dates follow a weekday rule: 5 February 2024 is the first Monday of its month, and 18
  // March and 18 November are the third Mondays of theirs.
  EXPECT_EQ(Stored("2024-02-05"), "Día de la Constitución|0");
  EXPECT_EQ(Stored("2024-03-18"), "Natalicio de Don Benito Juárez (Inicia la Primavera)|0");
  EXPECT_EQ(Stored("2024-11-18"), "Inicio de la Revolución Mexicana|0");
  EXPECT_EQ(Stored("2024-12-01"), "Transmisión del Poder Ejecutivo Federal|0");
  EXPECT_EQ(Year(2024), 8);
  ui.Click(*w->btnOficiales);
  EXPECT_EQ(Year(2024), 8);  // the second time updates the same dates
  EXPECT_EQ(Audit().back(), "22|Oficiales");
  // The grid is searched by date value, and the assertion keeps a missing row (-1) from being used
  // as an index below.
  const int row = w->cxFestivos->FindRow(F::fcFecha, ui::Date{2024, 12, 25});
  ASSERT_GE(row, 0);
  EXPECT_EQ(ui::ValueText(w->cxFestivos->Cell(row, F::fcTipo)), "Oficial");
  EXPECT_EQ(ui::ValueText(w->cxFestivos->Cell(row, F::fcYear)), "2024");
}

TEST_F(FestivosTest, UnofficialDaysAreAddedOrUpdatedWithAnEventEach) {
  auto w = Ventana();
  // Typing the year is enough to fill the list with that year's dates; no button is clicked.
  ui.Type(*w->seYearNoOficiales, 2024);
  ASSERT_EQ(w->cxNoOficiales->RowCount(), 14);
  const int padre = w->cxNoOficiales->FindRow(F::ncDescripcion, std::string("Día del Padre"));
  // The list computes movable dates too: the Sundays of June 2024 are 2, 9 and 16, and the third
  // one is expected.
  EXPECT_EQ(std::get<ui::Date>(w->cxNoOficiales->Cell(padre, F::ncFecha)), (ui::Date{2024, 6, 16}));
  // Puts a special holiday on 10 May beforehand, so that saving the selection has one date to add
  // and one to update.
  Db() << "Insert Into Festivos (Fecha, DescripcionFestivo, Tipo) Values ('2024-05-10', 'Antes', 2)";
  Db().commit();
  // Only the first two rows stay selected.
  ui.Toggle(*w->cbSel);
  ui.Toggle(*w->cbSel);
  // After the two toggles of cbSel these clicks leave rows 0 and 7 selected, which are 6 January
  // and 10 May. The empty result for 2 February confirms that the other rows are not saved.
  for (int row : {0, 7}) ui.ClickCell(*w->cxNoOficiales, row, F::ncSel);
  ui.Click(*w->btnNoOficiales);
  EXPECT_EQ(Stored("2024-01-06"), "Día de Reyes|1");
  EXPECT_EQ(Stored("2024-05-10"), "Día de la Madre|1");
  EXPECT_EQ(Stored("2024-02-02"), "");
  const auto audit = Audit();
  ASSERT_GE(audit.size(), 2u);
  // One click writes two events here, the addition before the update.
  EXPECT_EQ(audit[audit.size() - 2], "22|Añadió No Oficiales");
  EXPECT_EQ(audit.back(), "22|Acutalizó No Oficiales");
}

TEST_F(FestivosTest, ASpecialDayReplacesTheHolidayOfItsDateAndNeedsADescription) {
  auto w = Ventana();
  ui.Type(*w->seYearOficiales, 2024);
  ui.Click(*w->btnOficiales);
  // 1 May already holds an official holiday, which lets the test see both that a refused save
  // leaves it alone and that an accepted one replaces it.
  w->dtFecha->SetDate({2024, 5, 1});
  ui.Click(*w->btnEspeciales);
  EXPECT_EQ(ui.MessageTexts().back(), "Falta la descripción");
  EXPECT_EQ(Stored("2024-05-01"), "Día del Trabajo|0");
  ui.Type(*w->edDescripcion, "Puente");
  ui.Click(*w->btnEspeciales);
  EXPECT_EQ(Stored("2024-05-01"), "Puente|2");
  EXPECT_EQ(Audit().back(), "22|Actualizó Especiales");
  // 2 May has no holiday yet, so this save adds one, and it is logged with a different text from
  // the replacement above.
  w->dtFecha->SetDate({2024, 5, 2});
  ui.Click(*w->btnEspeciales);
  EXPECT_EQ(Audit().back(), "22|Modificó Especiales");
  const int row = w->cxFestivos->FindRow(F::fcFecha, ui::Date{2024, 5, 1});
  EXPECT_EQ(ui::ValueText(w->cxFestivos->Cell(row, F::fcTipo)), "Especial");
  EXPECT_EQ(ui::ValueText(w->cxFestivos->Cell(row + 1, F::fcFecha)), "02/05/2024");  // kept in date order

  // "Suprimir" of the pop-up deletes the focused date.
  ui.ClickCell(*w->cxFestivos, row, F::fcDescripcion);
  // The menu works on the focused row, hence the click on a cell of that row first.
  ui.ChooseMenu(*w->mnuSuprimir);
  EXPECT_EQ(Stored("2024-05-01"), "");
  EXPECT_EQ(w->cxFestivos->FindRow(F::fcFecha, ui::Date{2024, 5, 1}), -1);
}

TEST_F(FestivosTest, AFailedSaveIsShownAndTheListStaysAsStored) {
  auto w = Ventana();
  // Taken before the failure so that the list can be shown to have gained no unsaved holidays.
  const int rows = w->cxFestivos->RowCount();
  EXPECT_GT(rows, 0);  // the seed's holidays
  FailInserts("Festivos");
  ui.Type(*w->seYearOficiales, 2024);
  ui.Click(*w->btnOficiales);
  EXPECT_EQ(ui.MessageTexts().back(), "No se guardaron los festivos, consulte la bitácora");
  // Zero for the whole year means that no part of the batch was kept.
  EXPECT_EQ(Year(2024), 0);
  EXPECT_EQ(w->cxFestivos->RowCount(), rows);
  EXPECT_TRUE(LogHas("|Festivos|Error al actualizar el Calendario de Festivos en la DB|Error: |"));
}

TEST_F(FestivosTest, TheListOpensWithItsYearGroupsFolded) {
  const int years = Count("Select Count(Distinct Extract(Year From Fecha)) From Festivos");
  ASSERT_GT(years, 0);
  auto w = Ventana();
  const auto lines = w->cxFestivos->Lines();
  // Lines() gives what the folded grid displays, one heading per distinct year, whereas Data()
  // still holds the full set of holidays.
  ASSERT_EQ(static_cast<int>(lines.size()), years);
  // A heading belongs to no data row and therefore reports -1.
  EXPECT_EQ(lines.front().row, -1);
  EXPECT_EQ(lines.front().caption.rfind("Año: ", 0), 0u);
  EXPECT_EQ(w->cxFestivos->Data().rows.size(), static_cast<std::size_t>(w->cxFestivos->RowCount()));
}

TEST_F(FestivosTest, AnEmptyTableIsSaidOnOpening) {
  // The table is emptied before the window exists, because the message is raised while it opens.
  Db() << "Delete From Festivos";
  Db().commit();
  auto w = Ventana();
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"El Calendario de Vacaciones no ha sido registrado"});
}
