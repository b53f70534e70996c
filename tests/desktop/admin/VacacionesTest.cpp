// Vacations: seniority across anniversaries and a leap year, days charged
// up to the allowance of the year and refused past it, a day's former
// incidence replaced, an employee without a rule refused, removal of a
// range, and the list of one employee's days taken or to come.
#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "Clock.h"
#include "Vacaciones.h"
#include "VacationDays.h"

using namespace marvek;
using namespace marvek::admin;
using namespace marvek::test;

namespace {

DateTime Day(int y, int m, int d) { return DateTime::FromParts(y, m, d); }

TEST(Seniority, WholeYearsOverAQuarterDayYear) {
  const struct {
    DateTime hired, today;
    int years;
  } cases[] = {
      {Day(2019, 6, 15), Day(2020, 6, 15), 1},  // 366 days, a 29 February between
      {Day(2020, 3, 1), Day(2021, 3, 1), 0},    // 365 days
      {Day(2020, 3, 1), Day(2021, 3, 2), 1},
      {Day(2020, 3, 1), Day(2020, 2, 1), 0},    // hired after today
      {Day(2001, 3, 1), Day(2011, 3, 1), 9},  // 3652 days, two 29 Februaries: one day short
      {Day(2001, 3, 1), Day(2011, 3, 2), 10},
      {Day(2014, 5, 20), Day(2024, 5, 20), 10},  // 3653 days, three 29 Februaries
  };
  for (const auto& c : cases)
    EXPECT_EQ(CalculaAntiguedad(c.hired.AddHours(9), c.today.AddHours(18)), c.years) << c.hired.ToIso() << " " << c.today.ToIso();
}

class VacacionesTest : public AdminTest {
protected:
  VacacionesTest() {
    SetClock(DateTime::FromParts(2024, 3, 6, 10, 0, 0));  // a Wednesday
    Db() << "Insert Into ReglaVacacionalMaestro (ClaveRegla, DescripcionRegla) Values (90, 'Prueba')";
    Db() << "Insert Into ReglaVacacionalDetalle (ClaveRegla, Antiguedad, Dias) Values (90, 1, 6)";
    Db() << "Insert Into ReglaVacacionalDetalle (ClaveRegla, Antiguedad, Dias) Values (90, 2, 8)";
    Db().commit();
    AddEmployee({1, "Ana", "Pérez", "Gómez"});
    AddEmployee({2, "Luis", "Ramos", "Vera"});
    Db() << "Update Empleados Set ClaveRegla = 90, FechaDeContratacion = '2022-06-15' Where ClaveEmpleado = 1";
    Db() << "Update Empleados Set ClaveRegla = 0 Where ClaveEmpleado = 2";
    Db().commit();
  }
  ~VacacionesTest() override { ResetClock(); }

  void Range(TfrmVacaciones& w, const ui::Date& from, const ui::Date& to) {
    w.dtFechaINIAplica->SetDate(from);
    w.dtFechaFINAplica->SetDate(to);
  }
  long long Vacations(int employee, int year) {
    return Count("Select count(*) From Incidencias Where ClaveIncidencia = 200 And ClaveEmpleado = " +
                 std::to_string(employee) + " And EjercicioVacaciones = " + std::to_string(year));
  }
};

TEST_F(VacacionesTest, DaysAreChargedUpToTheAllowanceAndRefusedPastIt) {
  // An absence on the first day of the range gives way to the vacation day.
  Db() << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
          "Values (Gen_ID(NumIncidencia, 1), 'A', 1, 1, '2024-03-11')";
  Db() << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
          "Values (Gen_ID(NumIncidencia, 1), 'B', 5, 1, '2024-03-12')";
  Db().commit();
  TfrmVacaciones w(state_);
  w.Show();
  ui.Type(*w.edClaveEmpleado, 1);
  ui.PressEnter(*w.edClaveEmpleado);
  EXPECT_EQ(w.lblNombre->Caption(), "Ana Pérez Gómez");
  EXPECT_EQ(w.lblFechaDeContratacion->Caption(), "15/06/2022");
  EXPECT_EQ(w.lblAntiguedad->Caption(), "1");
  EXPECT_EQ(w.edAntiguedad->IntValue(), 1);
  EXPECT_EQ(w.lblRegla->Caption(), "  90 - Prueba");
  ASSERT_EQ(w.gcVacacionesPorEmpleado->RowCount(), 2);

  // Ten calendar days from Monday 11 March: six stored, weekend included; four refused.
  Range(w, {2024, 3, 11}, {2024, 3, 20});
  ui.Click(*w.btnAplicar);
  EXPECT_EQ(Vacations(1, 1), 6);
  EXPECT_EQ(Count("Select count(*) From Incidencias Where ClaveEmpleado = 1 And FechaIncidencia = '2024-03-11'"), 1);
  EXPECT_EQ(Count("Select count(*) From Incidencias Where ClaveEmpleado = 1 And Incidencia = 'B'"), 1);
  EXPECT_EQ(Count("Select max(FechaIncidencia) - min(FechaIncidencia) From Incidencias Where ClaveIncidencia = 200"), 5);
  const std::string memo = w.mmResultados->Text();
  EXPECT_NE(memo.find("Se añadió el día de Vacaciones: Empleado: 1 con Fecha: 16/mar/2024"), std::string::npos);
  EXPECT_NE(memo.find("No se puede añadir el día de Vacaciones, regla no válida. Empleado: 1 con Fecha: 17/mar/2024"),
            std::string::npos);
  EXPECT_TRUE(w.bActivarResultados);
  EXPECT_EQ(w.pcVacaciones->ActivePage(), w.tsResultados);
  EXPECT_EQ(w.StatusText(), "Proceso concluido");
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 17 And Referencia = 'Empleado: 1'"), 6);
  // The allowance grid: year 1 of 6 days, 6 assigned, none taken yet (all after today).
  EXPECT_EQ(w.gcVacacionesPorEmpleado->Row(0),
            (std::vector<ui::Value>{1LL, 6LL, 6LL, 0LL, 6LL}));

  // Again: the allowance is used up, every day is refused and nothing changes.
  w.pcVacaciones->SetActivePage(*w.tsPorEmpleado);
  ui.Click(*w.btnAplicar);
  EXPECT_EQ(Vacations(1, 1), 6);
  // Charged to year 2 instead: eight more allowed.
  ui.Type(*w.edAntiguedad, 2);
  Range(w, {2024, 3, 1}, {2024, 3, 5});
  w.pcVacaciones->SetActivePage(*w.tsPorEmpleado);
  ui.Click(*w.btnAplicar);
  EXPECT_EQ(Vacations(1, 2), 5);

  // Days taken (up to today) and to come.
  TfrmVacacionesPorEmpleado taken(state_);
  taken.lblClaveEmpleado->SetCaption("1");
  taken.Show();
  EXPECT_EQ(taken.gcFechas->RowCount(), 5);
  EXPECT_EQ(ui::ValueText(taken.gcFechas->Cell(0, 0)), "viernes, 01/03/2024");
  TfrmVacacionesPorEmpleado coming(state_);
  coming.bPorDisfrutar = true;
  coming.lblClaveEmpleado->SetCaption("1");
  coming.Show();
  EXPECT_EQ(coming.gcFechas->RowCount(), 6);
  TfrmVacacionesPorEmpleado none(state_);
  none.lblClaveEmpleado->SetCaption("x");
  none.Show();
  EXPECT_EQ(none.gcFechas->RowCount(), 0);

  // Removing a range reports every day, with or without a vacation, and leaves other incidences.
  Range(w, {2024, 3, 10}, {2024, 3, 14});
  w.pcVacaciones->SetActivePage(*w.tsPorEmpleado);
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Vacations(1, 1), 2);
  EXPECT_NE(w.mmResultados->Text().find("Se suprimió el Día de Vacaciones del Empleado: 1 con Fecha: 10/mar/2024"),
            std::string::npos);
  EXPECT_EQ(Count("Select count(*) From Incidencias Where ClaveEmpleado = 1 And Incidencia = 'B'"), 1);
}

TEST_F(VacacionesTest, AnEmployeeWithoutARuleOrOutsideTheScopeGetsNothing) {
  TfrmVacaciones w(state_);
  w.Show();
  ui.Click(*w.btnAplicar);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Seleccione un Empleado"});
  ASSERT_TRUE(w.TraeEmpleado(2));
  EXPECT_EQ(w.lblAntiguedad->Caption(), "0");  // hired today by default
  Range(w, {2024, 3, 11}, {2024, 3, 12});
  ui.Type(*w.edAntiguedad, 1);
  ui.Click(*w.btnAplicar);
  EXPECT_EQ(Count("Select count(*) From Incidencias Where ClaveEmpleado = 2"), 0);
  EXPECT_TRUE(w.bActivarResultados);
  ASSERT_TRUE(w.OpenDataVacacionesPorEmpleado(2));
  EXPECT_EQ(w.gcVacacionesPorEmpleado->RowCount(), 1);  // one row with empty year and days

  SetScope(7);
  ui.ClearMessages();
  EXPECT_FALSE(w.TraeEmpleado(1));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"La clave de Empleado 1 no ha sido registrada"});
  EXPECT_EQ(w.lblClaveEmpleado->Caption(), "");
}

TEST_F(VacacionesTest, BlockRunsChargeTheTickedEmployeesToOneYear) {
  TfrmVacaciones w(state_);
  w.Show();
  ui.ChoosePage(*w.pcVacaciones, 1);
  ui.Click(*w.btnRefreshEmpleados);
  ASSERT_EQ(w.gcRegistros->RowCount(), 2);
  Range(w, {2024, 3, 11}, {2024, 3, 13});
  ui.Type(*w.edAntiguedad, 1);

  ui.Click(*w.btnAplicar);  // nobody ticked
  EXPECT_EQ(w.StatusText(), "Proceso concluido. No hay empleados seleccionados");
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 17"), 0);

  ui.Toggle(*w.cxSel);
  ui.Click(*w.btnAplicar);
  EXPECT_EQ(w.StatusText(), "Proceso concluido");
  EXPECT_EQ(Vacations(1, 1), 3);
  EXPECT_EQ(Count("Select count(*) From Incidencias Where ClaveEmpleado = 2"), 0);  // no rule: every day refused
  EXPECT_EQ(ui::ValueText(w.gcRegistros->Cell(0, 1)), "Ok");
  EXPECT_EQ(ui::ValueText(w.gcRegistros->Cell(1, 1)), "");
  EXPECT_EQ(Count("Select count(*) From Bitacora Where ClaveConcepto = 17 And Referencia = 'Varios Empleados'"), 1);
  EXPECT_EQ(w.gcVacaciones->RowCount(), 3);  // the vacations page, loaded for the range
  EXPECT_EQ(w.pcVacaciones->ActivePage(), w.tsResultados);

  ui.ChoosePage(*w.pcVacaciones, 1);
  ui.ClickCell(*w.gcRegistros, 1, 0);  // Luis unticked
  ui.Click(*w.btnSuprimir);
  EXPECT_EQ(Vacations(1, 1), 0);
  EXPECT_NE(w.mmResultados->Text().find("Se suprimió Día de Vacaciones del Empleado: 1 con Fecha: 13/mar/2024"),
            std::string::npos);
  EXPECT_EQ(Count("Select count(*) From Bitacora Where Referencia = 'Suprimió de Varios Empleados'"), 1);
  EXPECT_EQ(w.gcVacaciones->RowCount(), 0);
}

}  // namespace
