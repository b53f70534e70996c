// The calendar window and its picker, driven headless on a seeded copy of the test database.
#include <gtest/gtest.h>

#include "Calendarios.h"
#include "CalendariosTabla.h"
#include "Horarios.h"
#include "ModuleFixture.h"
#include "ScheduleRows.h"

using namespace marvek;
using namespace marvek::test;

namespace {

using C = TfraCalendarios;

// Drives the calendar window through simulated input and checks what it shows against what it
// stores. Typical flow: open a window, fill the day table or load a calendar by key, click save or
// delete, then compare messages, status, audit and rows read back by SQL. The helpers share the
// fixture's state and database connection, so rows prepared by a test are what the window works
// on. Modal handlers and message answers have to be registered before the click that needs them.
class CalendariosTest : public ModuleTest {
 protected:
  std::unique_ptr<TfraCalendarios> Ventana() {
    auto w = std::make_unique<TfraCalendarios>(state_);
    w->Show();
    return w;
  }
  // Types a schedule key into a day row, as the operator does in "Clave H.".
  void PonHorario(TfraCalendarios& w, int row, int clave) {
    ui.EditCell(*w.cxDias, row, C::clClaveHorario, (long long)clave);
  }
  // Returns one "ClaveHorario/Semana/Dia" text per stored row, so "2/2/1" reads as schedule 2 on
  // day 1 of week 2. The commit comes first so that the select does not run inside a transaction
  // left open by an earlier query.
  std::vector<std::string> StoredDays(int clave) {
    Db().commit();
    std::vector<std::string> out;
    soci::rowset<soci::row> rows = (Db().prepare << "Select ClaveHorario, Semana, Dia From CalendarioDetalle "
                                                    "Where ClaveCalendario = :C",
                                    soci::use(clave, "C"));
    for (const soci::row& r : rows)
      out.push_back(std::to_string(r.get<int>(0)) + "/" + std::to_string(r.get<int>(1)) + "/" +
                    std::to_string(r.get<int>(2)));
    return out;
  }
  std::string Cell(TfraCalendarios& w, int row, int column) { return ui::ValueText(w.cxDias->Cell(row, column)); }
};

}  // namespace

// Walks through the refusals of a save in turn: no schedule at all, a gap in the day numbers, and
// an empty table.
TEST_F(CalendariosTest, ANewCalendarNeedsAScheduleOnEveryDayAndConsecutiveDays) {
  auto w = Ventana();
  ASSERT_EQ(w->cxDias->RowCount(), 7);
  EXPECT_EQ(Cell(*w, 6, C::clDia), "7");
  EXPECT_EQ(Cell(*w, 0, C::clTipo), "?");
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "¡ No se ha definido el Horario para el día 1 !");

  // Enter in the day count resizes the table just as btnAplicarSemanas does further down, leaving
  // rows 0 to 2.
  ui.Type(*w->edDias, 3);
  ui.PressEnter(*w->edDias);
  EXPECT_EQ(MainStatus(), "Se ajustó 3 semanas");
  for (int row = 0; row < 3; ++row) PonHorario(*w, row, 2);
  // With days 1, 2, 4 the first missing number is 3, which the message names. The schedules are
  // filled in beforehand because a row without one is refused with another message.
  ui.EditCell(*w->cxDias, 2, C::clDia, 4LL);
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "¡ Los días deben ser consecutivos !, falta el día 3");

  ui.Type(*w->edDias, 0);
  ui.Click(*w->btnAplicarSemanas);
  EXPECT_EQ(w->cxDias->RowCount(), 0);
  // An empty table has no first day, so the refusal names day 0 instead of saving a calendar
  // without days.
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "¡ No se ha definido el Horario para el día 0 !");
}

TEST_F(CalendariosTest, AKeyBelowOneIsRefusedAtSave) {
  auto w = Ventana();
  ui.Click(*w->btnNuevo);
  ui.Type(*w->edClaveCalendario, -1);
  ui.Type(*w->edDescripcionCalendario, "Sin clave");
  // Each row gets a schedule so that the key -1 is the only reason left to refuse the save.
  for (int row = 0; row < w->cxDias->RowCount(); ++row) PonHorario(*w, row, 2);
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "La clave del Calendario debe ser mayor que cero");
  EXPECT_EQ(Count("Select Count(*) From CalendarioMaestro Where ClaveCalendario < 1"), 0);
  EXPECT_EQ(Count("Select Count(*) From CalendarioDetalle Where ClaveCalendario < 1"), 0);
}

TEST_F(CalendariosTest, TwoWeeksAreStoredWithTheirWeekNumbersAndLoadBack) {
  // The shift runs from 22:00 to 06:00; an exit earlier than the entry is what makes the row show
  // the exit on the following day.
  const int noche = NuevoHorario(Db(), "Noche", 0, 22, 0, 6, 0);
  auto w = Ventana();
  ui.Click(*w->btnNuevo);
  const int clave = static_cast<int>(w->edClaveCalendario->IntValue());
  ui.Type(*w->edDescripcionCalendario, "Dos semanas");
  ui.Type(*w->edDias, 14);
  ui.Click(*w->btnAplicarSemanas);
  // Restarts the numbering for the second week: row 7 becomes day 1 and row 13 day 7. The stored
  // rows below carry week 2 from that point on.
  for (int row = 7; row < 14; ++row) ui.EditCell(*w->cxDias, row, C::clDia, (long long)(row - 6));
  // Row 0 takes the night shift, rows 5, 6, 12 and 13 the rest schedule 1, and the others schedule
  // 2.
  for (int row = 0; row < 14; ++row) PonHorario(*w, row, row == 0 ? noche : row % 7 >= 5 ? 1 : 2);
  EXPECT_EQ(Cell(*w, 0, C::clSalidaDia), "Al Día Siguiente");
  EXPECT_EQ(Cell(*w, 1, C::clSalidaDia), "El Mismo Día");
  EXPECT_EQ(Cell(*w, 5, C::clSalidaDia), "");  // a rest day
  EXPECT_EQ(Cell(*w, 5, C::clTipo), "Descanso");
  EXPECT_EQ(Cell(*w, 1, C::clSelectHorario), "Ok");
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(MainStatus(), "Se actualizarón los datos");
  const auto days = StoredDays(clave);
  // Stops the test on a wrong count, since the lines below index up to element 13.
  ASSERT_EQ(days.size(), 14u);
  EXPECT_EQ(days[0], std::to_string(noche) + "/1/1");
  EXPECT_EQ(days[6], "1/1/7");
  EXPECT_EQ(days[7], "2/2/1");
  EXPECT_EQ(days[13], "1/2/7");
  EXPECT_EQ(Audit().back(), "14|");

  // A second window starts without the first one's state, so what it shows after Enter has come
  // from the database.
  auto otra = Ventana();
  ui.Type(*otra->edClaveCalendario, clave);
  ui.PressEnter(*otra->edClaveCalendario);
  EXPECT_EQ(otra->edDias->IntValue(), 14);
  EXPECT_EQ(otra->edDescripcionCalendario->Text(), "Dos semanas");
  EXPECT_EQ(Cell(*otra, 0, C::clEntrada), "22:00");
  EXPECT_EQ(Cell(*otra, 7, C::clDia), "1");
  EXPECT_EQ(Cell(*otra, 13, C::clID), "14");

  // Two shifts on day 1 and an unknown schedule key: accepted, the rows stored in the window's order.
  ui.Type(*otra->edDias, 8);
  // Shrinking from 14 to 8 rows keeps the contents of the remaining ones: row 7 still describes
  // schedule 2 after the unknown key is typed.
  ui.Click(*otra->btnAplicarSemanas);
  ui.EditCell(*otra->cxDias, 7, C::clDia, 1LL);
  PonHorario(*otra, 7, 9999);
  EXPECT_EQ(Cell(*otra, 7, C::clDescripcion), "Oficina");  // nothing filled in for the unknown key
  ui.Click(*otra->btnGuardar);
  // Eight rows, not 22: an update replaces the stored days. The audit code also changes from 14
  // for a new calendar to 15 with the key.
  EXPECT_EQ(StoredDays(clave).size(), 8u);
  EXPECT_EQ(StoredDays(clave)[7], "9999/2/1");
  EXPECT_EQ(Audit().back(), "15|Clave:" + std::to_string(clave));
}

// Both pickers hand their choice back to the window that opened them, either into a day row or as
// the loaded calendar.
TEST_F(CalendariosTest, ScheduleAndCalendarPickersAnswerThroughTheirOpener) {
  auto w = Ventana();
  // The handler runs when the click below opens the modal form. Casting to a reference throws if a
  // different form appears, so a wrong picker fails the test.
  ui.OnModal([this](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarHorarios&>(form);
    ui.DoubleClickRow(*picker.gcHorarios, picker.gcHorarios->FindRow(0, 4LL));
  });
  ui.Click(*w->btnBuscaHorario);  // the first row is the current one of a new table
  EXPECT_EQ(Cell(*w, 0, C::clDescripcion), "Vespertino");
  ui.OnModal([this](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarHorarios&>(form);
    const int row = picker.gcHorarios->FindRow(0, 3LL);
    EXPECT_EQ(ui::ValueText(picker.gcHorarios->Cell(row, picker.gcHorarios->ColumnByCaption("Tipo"))), "Normal");
    ui.DoubleClickRow(*picker.gcHorarios, row);
  });
  // Clicking the selection cell opens the picker for that row, so the answer lands in row 2 and
  // not in the first one.
  ui.ClickCell(*w->cxDias, 2, C::clSelectHorario);
  EXPECT_EQ(Cell(*w, 2, C::clClaveHorario), "3");
  EXPECT_EQ(Cell(*w, 2, C::clDescripcion), "Diurno");

  ui.OnModal([this](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarCalendarios&>(form);
    ui.DoubleClickRow(*picker.gcCalendarios, picker.gcCalendarios->FindRow(0, 1LL));
  });
  ui.Click(*w->btnBuscaCalendario);
  EXPECT_EQ(w->lblClaveCalendario->Caption(), "1");
  EXPECT_EQ(w->cxDias->RowCount(), 7);
  EXPECT_EQ(Cell(*w, 0, C::clDescripcion), "Oficina");
}

// A calendar that a plan lays or detects is not deleted, and the refusal
// says where it is used; one that no plan names goes with its days.
TEST_F(CalendariosTest, DeletingRefusesACalendarThatPlansUseAndRemovesOneWithItsDays) {
  // This calendar is named by a plan's group only, while calendar 1 is named by plan days, so the
  // two kinds of use are tested apart.
  const int enGrupo = NuevoCalendario(Db(), "En grupo", {{2, 1}});
  const int libre = NuevoCalendario(Db(), "Libre", {{2, 1}, {3, 2}});
  Db() << "Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan, DeteccionAutomatica) Values (900, 'Plan', 1)";
  Db() << "Insert Into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
          "Values (900, 1, '2024-07-01', 0, 1)";
  Db() << "Insert Into GrupoCalendario (ID, ClavePlan, ClaveCalendario) Values (1, 900, :C)", soci::use(enGrupo, "C");
  Db().commit();
  // Counted after the insert above, because the expected text has to include days of the seed that
  // already use calendar 1.
  const int diasDel1 = Count("Select Count(*) From PlanAsistenciaDetalle Where ClaveCalendario = 1");
  const struct {
    int clave;
    std::string refusal;
  } usados[] = {{1, "No se puede suprimir el calendario, lo usan: " + std::to_string(diasDel1) +
                        " días de plan de asistencia"},
                {enGrupo, "No se puede suprimir el calendario, lo usan: 1 grupos de calendarios de plan"}};
  auto w = Ventana();
  for (const auto& c : usados) {
    SCOPED_TRACE(c.clave);
    ui.ClearMessages();
    ui.Type(*w->edClaveCalendario, c.clave);
    ui.PressEnter(*w->edClaveCalendario);
    ui.Click(*w->btnSuprimir);
    // Comparing the whole list proves that the refusal is the only message and that no
    // confirmation is asked.
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.refusal});
    EXPECT_EQ(Count("Select Count(*) From CalendarioMaestro Where ClaveCalendario = " + std::to_string(c.clave)), 1);
    EXPECT_FALSE(StoredDays(c.clave).empty());
  }

  ui.Type(*w->edClaveCalendario, libre);
  ui.PressEnter(*w->edClaveCalendario);
  // The answer is queued before the click, as the question comes up while btnSuprimir is being
  // handled.
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnSuprimir);
  EXPECT_EQ(Count("Select Count(*) From CalendarioMaestro Where ClaveCalendario = " + std::to_string(libre)), 0);
  EXPECT_TRUE(StoredDays(libre).empty());
  EXPECT_EQ(MainStatus(), "¡Se suprimió el calendario de la DB!");
  EXPECT_EQ(Audit().back(), "16|Clave:" + std::to_string(libre));
  EXPECT_EQ(w->lblClaveCalendario->Caption(), "");
  EXPECT_EQ(w->cxDias->RowCount(), 2);  // the day table stays
}

TEST_F(CalendariosTest, AFailedSaveWritesNeitherTheMasterNorItsDays) {
  // Only the day inserts are made to fail, so a master row found afterwards would show that both
  // writes do not stand or fall together.
  FailInserts("CalendarioDetalle");
  auto w = Ventana();
  ui.Click(*w->btnNuevo);
  const int clave = static_cast<int>(w->edClaveCalendario->IntValue());
  ui.Type(*w->edDescripcionCalendario, "Falla");
  for (int row = 0; row < 7; ++row) PonHorario(*w, row, 2);
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Error al añadir el Calendario, consulte la bitácora");
  EXPECT_EQ(Count("Select Count(*) From CalendarioMaestro Where ClaveCalendario = " + std::to_string(clave)), 0);
  EXPECT_TRUE(LogHas("|Calendarios|Error al actualizar el Calendario en la DB|Error: |"));
  // The empty label shows that the window does not take the failed calendar as a loaded one.
  EXPECT_EQ(w->lblClaveCalendario->Caption(), "");
}
