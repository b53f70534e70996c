// The incidence module: applying and removing incidences for one employee
// and for a ticked block, under the limits, on a seeded copy of the database.
#include <gtest/gtest.h>

#include "AplicarIncidencias.h"
#include "IncidenciasFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Drives the module with three employees and two incidences. The helpers fill in the form as an
// operator would, and the tests then compare stored rows, the results text and the audit, which
// record different things: a refused day reaches the text but not the table.
class AplicarIncidenciasTest : public IncidenciasTest {
 protected:
  AplicarIncidenciasTest() {
    AddEmployee(7, "Eva");
    AddEmployee(8, "Luis");
    // Department 5 puts this employee outside the scope that the last test sets.
    AddEmployee(9, "Mar", 5);
    AddIncidence(51, "FAL", 3, {.consecutivos = 1});
    AddIncidence(52, "PER", 0);
    w = std::make_unique<TfraAplicarIncidencias>(state_);
    w->Show();
  }
  // Mode 1 applies the whole range and mode 0 just the start day. The module starts in mode 0, so
  // tests that do not call this write a single day.
  void Range(const DateTime& from, const DateTime& to) {
    ui.Choose(*w->cbModo, 1);
    w->dtFechaINI->SetDate(ToUiDate(from));
    w->dtFechaFIN->SetDate(ToUiDate(to));
  }
  void Incidence(int clave) {
    ui.Type(*w->edClaveIncidencia, clave);
    // Typing alone does not load the incidence; Enter starts the search.
    ui.PressEnter(*w->edClaveIncidencia);
  }
  void Employee(int clave) {
    ui.Type(*w->edClaveEmpleado, clave);
    ui.PressEnter(*w->edClaveEmpleado);
  }
  bool ResultsHave(const std::string& text) const { return w->mmResultados->Text().find(text) != std::string::npos; }
  std::unique_ptr<TfraAplicarIncidencias> w;
};

}  // namespace

TEST_F(AplicarIncidenciasTest, OneEmployeeOverARangeGetsEveryDayTheLimitsAllow) {
  Incidence(51);
  Employee(7);
  ui.Type(*w->edFolio, "  F-1 ");
  Range(D(2026, 6, 1), D(2026, 6, 3));
  ui.Click(*w->btnAplicar);
  // The second day is refused: the first day, written in the same run, holds the one allowed in a row.
  EXPECT_EQ(RowsOn(7, D(2026, 6, 1)), std::vector<std::string>{"51/A"});
  EXPECT_TRUE(RowsOn(7, D(2026, 6, 2)).empty());
  // The 3rd is allowed again because the refused 2nd stayed empty and broke the run.
  EXPECT_EQ(RowsOn(7, D(2026, 6, 3)), std::vector<std::string>{"51/A"});
  EXPECT_TRUE(ResultsHave("Se añadió Incidencia : 51 al Empleado: 7 con Fecha: 01/jun/2026"));
  EXPECT_TRUE(ResultsHave("Error al añadir la Incidencia, regla no válida. Clave Incidencia: 51 al Empleado: 7 con "
                          "Fecha: 02/jun/2026\n¡La regla de días consecutivos no permite aplicar esta incidencia!"));
  EXPECT_EQ(w->pcEmpleados->ActivePage(), w->tsResultados);
  EXPECT_EQ(Count("Select Count(*) From Incidencias Where Folio = 'F-1'"), 2);
  // For a single employee there is one audit line per day written; the refused day leaves none.
  EXPECT_EQ(Audit(), (std::vector<std::string>{"6|Incidencia: 51 al Empleado: 7", "6|Incidencia: 51 al Empleado: 7"}));
  EXPECT_EQ(w->gcIncidenciasEmpleado->RowCount(), 2);
  EXPECT_EQ(MainStatus(), "Proceso concluido");
}

TEST_F(AplicarIncidenciasTest, PorDiaAppliesOnlyTheStartDayAndReplacesTheSlot) {
  AddRow(7, 3, "A", D(2026, 6, 1));
  AddRow(7, 3, "B", D(2026, 6, 1));
  Incidence(52);
  Employee(7);
  w->dtFechaINI->SetDate(ToUiDate(D(2026, 6, 1)));
  // An end date is set but the mode is left alone, so the days from the 2nd to the 5th must stay
  // untouched.
  w->dtFechaFIN->SetDate(ToUiDate(D(2026, 6, 5)));
  ui.Click(*w->btnAplicar);
  // The new incidence takes slot A, replacing the 3 stored there, and slot B keeps its own.
  EXPECT_EQ(RowsOn(7, D(2026, 6, 1)), (std::vector<std::string>{"52/A", "3/B"}));
  EXPECT_EQ(Count("Select Count(*) From Incidencias"), 2);
}

TEST_F(AplicarIncidenciasTest, RemovingTouchesOnlyTheKeyAndReportsEveryDay) {
  // The 1st holds another key, so there is nothing to remove on that day, yet it is reported and
  // audited like the 2nd.
  AddRow(7, 3, "A", D(2026, 6, 1));
  AddRow(7, 52, "A", D(2026, 6, 2));
  Incidence(52);
  Employee(7);
  Range(D(2026, 6, 1), D(2026, 6, 2));
  ui.Click(*w->btnSuprimir);
  EXPECT_EQ(RowsOn(7, D(2026, 6, 1)), std::vector<std::string>{"3/A"});
  EXPECT_TRUE(RowsOn(7, D(2026, 6, 2)).empty());
  EXPECT_TRUE(ResultsHave("Se suprimió la Incidencia : 52 al Empleado: 7 con Fecha: 01/jun/2026"));
  EXPECT_TRUE(ResultsHave("Se suprimió la Incidencia : 52 al Empleado: 7 con Fecha: 02/jun/2026"));
  EXPECT_EQ(Audit().size(), 2u);
}

TEST_F(AplicarIncidenciasTest, ABlockRunWritesTheTickedEmployeesAndOneAuditEvent) {
  // The visible page decides whether a run takes the single employee or the ticked block.
  ui.ChoosePage(*w->pcEmpleados, 1);
  ui.Click(*w->btnRefreshBloque);
  ASSERT_EQ(w->gcEmpleados->RowCount(), 3);
  Incidence(52);
  w->dtFechaINI->SetDate(ToUiDate(D(2026, 6, 1)));
  ui.Click(*w->btnAplicar);
  // The list is loaded but nothing is ticked: the run ends with a status text and no write.
  EXPECT_EQ(MainStatus(), "Proceso concluido. No hay empleados seleccionados");
  EXPECT_EQ(Count("Select Count(*) From Incidencias"), 0);

  // One toggle ticks all the rows, and Luis is then unticked by hand, which leaves employees 7 and
  // 9.
  ui.Toggle(*w->cbSel);
  w->gcEmpleados->SetFocusedRow(1);
  ui.ClickCell(*w->gcEmpleados, 1, 0);  // untick Luis
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(RowsOn(7, D(2026, 6, 1)), std::vector<std::string>{"52/A"});
  EXPECT_TRUE(RowsOn(8, D(2026, 6, 1)).empty());
  EXPECT_EQ(RowsOn(9, D(2026, 6, 1)), std::vector<std::string>{"52/A"});
  const int status = w->gcEmpleados->ColumnIndex("Status");
  EXPECT_EQ(ui::ValueText(w->gcEmpleados->Cell(0, status)), "Ok");
  // The unticked row keeps an empty status, so it can be told apart from one that was processed.
  EXPECT_EQ(ui::ValueText(w->gcEmpleados->Cell(1, status)), "");
  // A block run leaves a single line for all its employees, unlike the line per day of a single
  // employee.
  EXPECT_EQ(Audit(), std::vector<std::string>{"6|Incidencia: 52 Empleados Varios"});
  EXPECT_EQ(w->gcIncidencias->RowCount(), 2);
  // Without errors or refusals the block page stays in front; otherwise the results page is shown.
  EXPECT_EQ(w->pcEmpleados->ActivePage(), w->tsPorBloque);
}

TEST_F(AplicarIncidenciasTest, ABlockRunWithTickedRowsIsAuditedEvenWhenNoDayChanges) {
  // Each employee already has the one day in a row that incidence 51 allows, and nobody has incidence 52.
  for (int e : {7, 8, 9}) AddRow(e, 51, "A", D(2026, 6, 1));
  ui.ChoosePage(*w->pcEmpleados, 1);
  ui.Click(*w->btnRefreshBloque);
  ASSERT_EQ(w->gcEmpleados->RowCount(), 3);
  ui.Toggle(*w->cbSel);
  // The 2nd follows the seeded 1st, so incidence 51 would reach two days in a row against a limit
  // of one for all three employees.
  w->dtFechaINI->SetDate(ToUiDate(D(2026, 6, 2)));
  Incidence(51);
  ui.Click(*w->btnAplicar);  // every day refused by the limits
  EXPECT_EQ(w->pcEmpleados->ActivePage(), w->tsResultados);
  // The refusals brought the results page forward, so the block page has to be chosen again before
  // the next run. The ticks are still set.
  ui.ChoosePage(*w->pcEmpleados, 1);
  Incidence(52);
  ui.Click(*w->btnSuprimir);  // nothing to remove
  // Just the three seeded rows: neither run changed the table.
  EXPECT_EQ(Count("Select Count(*) From Incidencias"), 3);
  EXPECT_EQ(Audit(), (std::vector<std::string>{"6|Incidencia: 51 Empleados Varios",
                                               "6|Suprimió Incidencia: 52 Empleados Varios"}));
}

TEST_F(AplicarIncidenciasTest, AFailedDayKeepsTheDaysAlreadyWrittenAndSaysWhichFailed) {
  AddRow(7, 3, "A", D(2026, 6, 2));
  // Writes fail for one day of Eva and for every day of Luis.
  Db().commit();
  Db() << "Create Exception TEST_FALLA 'falla de prueba'";
  // The cast drops any time of day before comparing. Eva fails on 2 June alone, so her other days
  // show that the run continues, while Luis fails on whichever day is tried.
  Db() << "Create Trigger TF_UN_DIA For Incidencias Before Insert As Begin "
          "If ((new.ClaveEmpleado = 7 And Cast(new.FechaIncidencia As Date) = Date '2026-06-02') "
          "Or new.ClaveEmpleado = 8) Then Exception TEST_FALLA; End";
  // Commits the exception and the trigger so that they are in force before the module writes.
  Db().commit();

  Incidence(52);
  Employee(7);
  Range(D(2026, 6, 1), D(2026, 6, 3));
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(RowsOn(7, D(2026, 6, 1)), std::vector<std::string>{"52/A"});
  EXPECT_EQ(RowsOn(7, D(2026, 6, 2)), std::vector<std::string>{"3/A"});  // the failed day keeps its slot
  // Days are written independently: the failure on the 2nd neither undoes the 1st nor stops the
  // 3rd.
  EXPECT_EQ(RowsOn(7, D(2026, 6, 3)), std::vector<std::string>{"52/A"});
  EXPECT_TRUE(ResultsHave("Se añadió Incidencia : 52 al Empleado: 7 con Fecha: 01/jun/2026\n"
                          "Error al añadir la Incidencia : 52 al Empleado: 7 con Fecha: 02/jun/2026\n"
                          "Se añadió Incidencia : 52 al Empleado: 7 con Fecha: 03/jun/2026\n"));
  EXPECT_TRUE(LogHas("|Aplicar Incidencias|Error al actualizar las Incidencias en la DB|"));
  // Two lines for the two days written; the failed day is not audited.
  EXPECT_EQ(Audit(), (std::vector<std::string>{"6|Incidencia: 52 al Empleado: 7", "6|Incidencia: 52 al Empleado: 7"}));
  EXPECT_EQ(w->pcEmpleados->ActivePage(), w->tsResultados);

  // A block run goes on past the employee whose write fails.
  ui.ChoosePage(*w->pcEmpleados, 1);
  ui.Click(*w->btnRefreshBloque);
  ASSERT_EQ(w->gcEmpleados->RowCount(), 3);
  ui.Toggle(*w->cbSel);
  // Range left the module in mode 1, so this returns it to a single day.
  ui.Choose(*w->cbModo, 0);
  // The trigger lets Eva through on the 5th, which leaves Luis as the one failure in the block.
  w->dtFechaINI->SetDate(ToUiDate(D(2026, 6, 5)));
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(RowsOn(7, D(2026, 6, 5)), std::vector<std::string>{"52/A"});
  EXPECT_TRUE(RowsOn(8, D(2026, 6, 5)).empty());
  EXPECT_EQ(RowsOn(9, D(2026, 6, 5)), std::vector<std::string>{"52/A"});
  const int status = w->gcEmpleados->ColumnIndex("Status");
  std::vector<std::string> statuses;
  for (int row = 0; row < 3; ++row) statuses.push_back(ui::ValueText(w->gcEmpleados->Cell(row, status)));
  // Rows follow the keys 7, 8, 9: the error in the middle does not keep the last employee from
  // being written.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Ok", "Error", "Ok"}));
  EXPECT_TRUE(ResultsHave("Error al añadir la Incidencia : 52 al Empleado: 8 con Fecha: 05/jun/2026"));
  EXPECT_EQ(Audit().back(), "6|Incidencia: 52 Empleados Varios");
}

TEST_F(AplicarIncidenciasTest, ScopeAndMissingChoicesRefuseBeforeAnythingIsWritten) {
  // Nothing is chosen yet, and the missing incidence is reported before the missing employee.
  ui.Click(*w->btnAplicar);
  Incidence(200);  // the vacation day is kept by the vacations module
  EXPECT_EQ(w->panel->Clave(), 0);
  state_.gClaveDepartamento = 1;
  Incidence(52);
  Employee(9);
  EXPECT_EQ(w->panel->Clave(), 0);  // a refused employee clears the incidence as well
  // Chosen again because the refusal cleared it; the run can then get as far as asking for the
  // employee.
  Incidence(52);
  ui.Click(*w->btnAplicar);
  // Three messages for four refusals: key 200 is turned down without one.
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Seleccione una incidencia",
                                                          "Usted solo puede modificar empleados del Departamento 1",
                                                          "Seleccione un Empleado"}));
  EXPECT_EQ(Count("Select Count(*) From Incidencias"), 0);
  ui.ChoosePage(*w->pcEmpleados, 1);
  ui.Click(*w->btnRefreshBloque);
  EXPECT_EQ(w->gcEmpleados->RowCount(), 2);  // employee 9 of department 5 is outside the scope
}
