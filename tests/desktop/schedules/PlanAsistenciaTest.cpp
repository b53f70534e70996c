// The attendance-plan window and its picker: what laying calendars and
// schedules does to the plan's days, and how a plan is stored, loaded and deleted.
#include <gtest/gtest.h>

#include "Calendarios.h"
#include "Horarios.h"
#include "ModuleFixture.h"
#include "PlanAsistencia.h"
#include "ScheduleRows.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Tests how calendars and single schedules are laid over a date range, and how the resulting days
// are saved, loaded and deleted with the plan. The days live in the window as a list of rows,
// which apply and remove change and which reaches the database only on save. A test picks a
// calendar or schedule, sets the range with Rango, clicks apply and inspects the list through Dias
// or Claves. Later tests add the group of calendars used for automatic detection and the pickers
// that report back to their opener.
class PlanAsistenciaTest : public ModuleTest {
 protected:
  std::unique_ptr<TfraPlanAsistencia> Ventana() {
    auto w = std::make_unique<TfraPlanAsistencia>(state_);
    w->Show();
    return w;
  }
  void Rango(TfraPlanAsistencia& w, ui::Date ini, ui::Date fin) {
    w.dtFechaINI->SetDate(ini);
    w.dtFechaFIN->SetDate(fin);
  }
  // "dd HH:mm/ClaveHorario" of each row, in the table's order.
  static std::vector<std::string> Dias(const TfraPlanAsistencia& w) {
    std::vector<std::string> out;
    for (const DiaPlan& d : w.Dias())
      out.push_back(d.Entrada.Format("dd HH:mm") + "/" + std::to_string(d.ClaveHorario));
    return out;
  }
  // The calendar day numbers laid, read back from the schedule keys of a numbered calendar.
  static std::vector<int> Claves(const TfraPlanAsistencia& w) {
    std::vector<int> out;
    for (const DiaPlan& d : w.Dias()) out.push_back(d.ClaveHorario);
    return out;
  }
};

}  // namespace

TEST_F(PlanAsistenciaTest, ACalendarIsLaidFromItsChosenDayAndRepeats) {
  // Seven schedules stand for the seven day numbers.
  std::vector<DiaAGuardar> semana;
  std::vector<int> horarios;
  // A different schedule for each day number lets the test recognise the number from the key in a
  // laid row.
  for (int dia = 1; dia <= 7; ++dia) {
    horarios.push_back(NuevoHorario(Db(), "Dia " + std::to_string(dia), 0, 8, 0, 17, 0));
    semana.push_back({horarios.back(), dia});
  }
  const int calendario = NuevoCalendario(Db(), "Semana", semana);
  auto w = Ventana();
  w->TraeCalendario(calendario);
  EXPECT_EQ(w->lblDescripcion->Caption(), "Calendario: " + std::to_string(calendario) + " Semana");
  // Laying begins at day 3 of the calendar instead of day 1.
  ui.Type(*w->edDia, 3);
  Rango(*w, {2025, 3, 3}, {2025, 3, 12});
  ui.Click(*w->btnAplicar);
  std::vector<int> esperados;
  // The range from 3 to 12 March has ten dates. Starting at 3 the numbers run to 7, wrap to 1 and
  // end at 5; dia - 1 turns a day number into its index in horarios.
  for (int dia : {3, 4, 5, 6, 7, 1, 2, 3, 4, 5}) esperados.push_back(horarios[dia - 1]);
  EXPECT_EQ(Claves(*w), esperados);
  EXPECT_EQ(w->Dias().front().Entrada.Format("yyyy-MM-dd HH:mm"), "2025-03-03 08:00");
  EXPECT_EQ(w->Dias().back().Entrada.Format("yyyy-MM-dd"), "2025-03-12");
  // Rows are numbered from 1 through the list, so the tenth is 10.
  EXPECT_EQ(w->Dias().back().ID, 10);
  EXPECT_EQ(w->Dias().back().ClaveCalendario, calendario);
  EXPECT_EQ(MainStatus(), "Fin del Proceso");

  // A start day the calendar lacks empties the range and logs it.
  ui.Type(*w->edDia, 9);
  // Day 9 is missing from a seven day calendar. The rows already in the range are gone as well, so
  // a failed laying does not leave the earlier result.
  ui.Click(*w->btnAplicar);
  EXPECT_TRUE(w->Dias().empty());
  EXPECT_TRUE(LogHas("|Plan de Asistencia|Error al ajustar el rango en los Calendarios"));
}

TEST_F(PlanAsistenciaTest, TwoShiftsOnOneDayNumberAndAOneDayCalendar) {
  const int manana = NuevoHorario(Db(), "Manana", 0, 6, 0, 14, 0);
  const int tarde = NuevoHorario(Db(), "Tarde", 0, 14, 0, 22, 0);
  // Day 1 appears twice and day 2 once, so the calendar repeats after two dates although it has
  // three rows.
  const int dosTurnos = NuevoCalendario(Db(), "Dos turnos", {{manana, 1}, {tarde, 1}, {1, 2}});
  const int unDia = NuevoCalendario(Db(), "Un dia", {{manana, 1}});
  auto w = Ventana();
  w->TraeCalendario(dosTurnos);
  Rango(*w, {2025, 3, 3}, {2025, 3, 6});
  ui.Click(*w->btnAplicar);
  // Four dates give six rows: 3 and 5 March have both shifts in the order they were defined, 4 and
  // 6 March a single row of schedule 1.
  EXPECT_EQ(Dias(*w), (std::vector<std::string>{
                          "03 06:00/" + std::to_string(manana), "03 14:00/" + std::to_string(tarde), "04 00:00/1",
                          "05 06:00/" + std::to_string(manana), "05 14:00/" + std::to_string(tarde), "06 00:00/1"}));
  w->TraeCalendario(unDia);
  // Switches from the date range to a start date plus a number of days.
  w->cbGenerarDias->SetChecked(true);
  w->dtApartirDe->SetDate({2025, 4, 1});
  ui.Type(*w->edDias, 5);
  ui.Click(*w->btnAplicar);
  // The five days generated from 1 April are added to the six of March, which lie outside the new
  // dates and stay.
  EXPECT_EQ(w->Dias().size(), 6u + 5u);
}

TEST_F(PlanAsistenciaTest, ASingleScheduleOverwritesOnlyTheChosenWeekdays) {
  const int noche = NuevoHorario(Db(), "Noche", 0, 22, 0, 6, 0);
  auto w = Ventana();
  // Two weeks of the office calendar (Monday to Friday schedule 2, the weekend 1).
  w->TraeCalendario(1);
  // 3 March 2025 is a Monday and 16 March a Sunday, so the range covers two full weeks and
  // contains each weekday twice.
  Rango(*w, {2025, 3, 3}, {2025, 3, 16});
  ui.Click(*w->btnAplicar);
  ASSERT_EQ(w->Dias().size(), 14u);
  THorario h;
  w->TraeHorario(noche, h);
  // The schedule is returned through the reference while the window also keeps it as the thing to
  // apply.
  EXPECT_EQ(h.ID, 1);
  EXPECT_EQ(w->lblDescripcion->Caption(), "Horario: " + std::to_string(noche) + " Noche");
  ui.Choose(*w->cbAplicaA, 1);  // Lunes
  // Only 3 and 10 March are Mondays, so two rows are replaced and the other twelve keep the
  // calendar's schedules.
  ui.Click(*w->btnAplicar);
  ASSERT_EQ(w->Dias().size(), 14u);
  int lunes = 0;
  for (const DiaPlan& d : w->Dias()) {
    const bool esLunes = d.Entrada.DayOfTheWeek() == 1;
    EXPECT_EQ(d.ClaveHorario == noche, esLunes) << d.Entrada.ToIso();
    if (esLunes) {
      ++lunes;
      EXPECT_EQ(d.Entrada.Format("HH:mm"), "22:00");
      // The night shift ends the next day. Comparing day numbers works here because neither Monday
      // is the last of its month.
      EXPECT_EQ(d.Salida.Day(), d.Entrada.Day() + 1);
      // A row laid from a single schedule belongs to no calendar, which is kept as 0.
      EXPECT_EQ(d.ClaveCalendario, 0);
    }
  }
  EXPECT_EQ(lunes, 2);

  // A calendar laid over part of the range first removes every row in it.
  w->TraeCalendario(2);
  // Index 0 lifts the weekday filter left by the previous step.
  ui.Choose(*w->cbAplicaA, 0);
  Rango(*w, {2025, 3, 10}, {2025, 3, 10});
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(w->Dias().size(), 14u);
  // Row 7 is 10 March, counting from 3 March at row 0. Its night shift has given way to the
  // calendar's schedule, one row for one, so the size is still 14.
  EXPECT_EQ(w->Dias()[7].ClaveHorario, 3);
  EXPECT_EQ(w->Dias()[7].ClaveCalendario, 2);

  // Removing the Sundays of the range.
  Rango(*w, {2025, 3, 3}, {2025, 3, 16});
  ui.Choose(*w->cbAplicaA, 7);
  // Takes out 9 and 16 March, the two Sundays. The last row then has ID 12, so the rest are
  // numbered without gaps.
  ui.Click(*w->btnRemover);
  EXPECT_EQ(w->Dias().size(), 12u);
  EXPECT_EQ(w->Dias().back().ID, 12);
}

// Both refusals come from the same button; the second shows that the range is checked before the
// choice.
TEST_F(PlanAsistenciaTest, ApplyingNeedsARangeAndSomethingToApply) {
  auto w = Ventana();
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione un Calendario o un Horario");
  // 30 December 1899 is the zero date of Delphi style dates and counts here as no date. Nothing
  // has been chosen yet either, but the message is about the range.
  w->dtFechaINI->SetDate({1899, 12, 30});
  ui.Click(*w->btnAplicar);
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione un rango de fechas");
}

TEST_F(PlanAsistenciaTest, AKeyBelowOneIsRefusedAtSave) {
  const int dia = NuevoHorario(Db(), "Dia", 0, 9, 0, 18, 0);
  auto w = Ventana();
  ui.Click(*w->btnNuevo);
  ui.Type(*w->edClavePlan, -1);
  ui.Type(*w->edDescripcionPlan, "Sin clave");
  THorario h;
  w->TraeHorario(dia, h);
  Rango(*w, {2025, 3, 2}, {2025, 3, 3});
  ui.Click(*w->btnAplicar);
  // A plan without days is refused for that reason, so the rows must exist for the key to be what
  // stops the save.
  ASSERT_FALSE(w->Dias().empty());
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "La clave del Plan debe ser mayor que cero");
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaMaestro Where ClavePlan < 1"), 0);
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaDetalle Where ClavePlan < 1"), 0);
}

TEST_F(PlanAsistenciaTest, APlanIsStoredWithItsDaysAndGroupAndLoadsBack) {
  const int noche = NuevoHorario(Db(), "Noche", 0, 22, 0, 6, 0);
  auto w = Ventana();
  ui.Click(*w->btnNuevo);
  const int clave = static_cast<int>(w->edClavePlan->IntValue());
  // The first two saves fail one check at a time: the description is asked for before the days.
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Falta la descripción");
  ui.Type(*w->edDescripcionPlan, "Noches");
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Agrege al menos un día al Plan de Asistencia");
  THorario h;
  w->TraeHorario(noche, h);
  Rango(*w, {2025, 3, 2}, {2025, 3, 3});
  ui.Click(*w->btnAplicar);
  // Even on the first row the exit belongs to the next date, 3 March, because the shift crosses
  // midnight.
  EXPECT_EQ(w->Dias().front().Salida.Format("yyyy-MM-dd HH:mm"), "2025-03-03 06:00");

  // Detection needs two calendars in the slots; the picker refuses a calendar twice.
  ui.Toggle(*w->cbDeteccionAutomatica);
  // While detection is on, calendars are chosen in the slots, so the single calendar button is
  // disabled.
  EXPECT_FALSE(w->btnBuscaCalendario->Enabled());
  const auto pick = [this](int calendario) {
    // The key is captured by value because the handler runs later, once pick has returned and its
    // parameter is gone.
    ui.OnModal([this, calendario](ui::Form& form) {
      auto& picker = dynamic_cast<TfrmSeleccionarCalendarios&>(form);
      ui.DoubleClickRow(*picker.gcCalendarios, picker.gcCalendarios->FindRow(0, (long long)calendario));
      // A refused calendar leaves the picker open; without this the modal call would not end and
      // the test would hang.
      if (picker.IsShown()) picker.Close();
    });
  };
  pick(1);
  ui.ClickCell(*w->cxCalendarios, 0, 1);
  // One filled slot is below the minimum of two, so this save is refused.
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(),
            "Para activar la Detección Automática de Calendarios se requieren al menos 2 calendarios");
  pick(1);
  // Calendar 1 is already in slot 0. The refusal leaves slot 1 free for calendar 2.
  ui.ClickCell(*w->cxCalendarios, 1, 1);
  EXPECT_EQ(ui.MessageTexts().back(), "Este Calendario ya esta incluido");
  pick(2);
  ui.ClickCell(*w->cxCalendarios, 1, 1);
  EXPECT_EQ(w->NumCalendarios(), 2);
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(MainStatus(), "Fin del Proceso");
  EXPECT_EQ(Audit().back(), "23|Clave: " + std::to_string(clave));
  const std::string where = " Where ClavePlan = " + std::to_string(clave);
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaDetalle" + where), 2);
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaDetalle" + where + " And Fecha = '2025-03-02' And ID = 1"), 1);
  // The group is stored with its 20 slots, used or not; 2 hold a calendar and the remaining 18
  // hold 0.
  EXPECT_EQ(Count("Select Count(*) From GrupoCalendario" + where), 20);
  EXPECT_EQ(Count("Select Count(*) From GrupoCalendario" + where + " And ClaveCalendario = 0"), 18);
  EXPECT_EQ(Count("Select DeteccionAutomatica From PlanAsistenciaMaestro" + where), 1);

  // Loading through the plan picker.
  auto otra = Ventana();
  ui.OnModal([this, clave](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarPlanes&>(form);
    ui.DoubleClickRow(*picker.gcPlanes, picker.gcPlanes->FindRow(0, (long long)clave));
  });
  ui.Click(*otra->btnBuscaPlan);
  EXPECT_EQ(MainStatus(), "Plan " + std::to_string(clave) + " encontrado");
  EXPECT_EQ(otra->lblClavePlan->Caption(), std::to_string(clave));
  // Compares the loaded rows with those still in the first window, so date, time, schedule and
  // order must survive the round trip.
  EXPECT_EQ(Dias(*otra), Dias(*w));
  EXPECT_TRUE(otra->cbDeteccionAutomatica->Checked());
  EXPECT_EQ(otra->Ranuras()[1].ClaveCalendario, 2);
  // For a plan with detection, the description shows the calendar of the first slot.
  EXPECT_EQ(otra->lblDescripcion->Caption().rfind("Calendario: 1 ", 0), 0u);

  // An update replaces the days; a delete removes the plan, its days and its group.
  Rango(*otra, {2025, 3, 3}, {2025, 3, 3});
  // Removing changes the window's list only; the stored rows drop from two to one with the save
  // that follows.
  ui.Click(*otra->btnRemover);
  ui.Click(*otra->btnGuardar);
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaDetalle" + where), 1);
  EXPECT_EQ(Audit().back(), "24|Clave: " + std::to_string(clave));
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*otra->btnSuprimir);
  // The three tables are checked separately, since days or slots left behind would belong to a
  // plan that no longer exists.
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaMaestro" + where), 0);
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaDetalle" + where), 0);
  EXPECT_EQ(Count("Select Count(*) From GrupoCalendario" + where), 0);
  EXPECT_EQ(Audit().back(), "25|Clave: " + std::to_string(clave));
  EXPECT_TRUE(otra->Dias().empty());
}

TEST_F(PlanAsistenciaTest, AFailedSaveLeavesTheStoredPlanAsItWas) {
  auto w = Ventana();
  ui.Type(*w->edClavePlan, 1);
  ui.PressEnter(*w->edClavePlan);
  // Taken from the loaded plan and required to be positive, or the comparison after the failure
  // would prove nothing.
  const std::size_t dias = w->Dias().size();
  ASSERT_GT(dias, 0u);
  // The master update is not blocked, so the unchanged description below shows that it was undone
  // along with the days.
  FailInserts("PlanAsistenciaDetalle");
  ui.Type(*w->edDescripcionPlan, "Cambiado");
  ui.Click(*w->btnGuardar);
  EXPECT_EQ(ui.MessageTexts().back(), "Error al modificar el Plan, consulte la bitácora");
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaDetalle Where ClavePlan = 1"), static_cast<int>(dias));
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaMaestro Where ClavePlan = 1 And DescripcionPlan = 'Cambiado'"),
            0);
  EXPECT_TRUE(LogHas("|PlanAsistencia|Error al modificar el Plan en la DB|Error: |"));

  ui.ClearMessages();
  ui.Type(*w->edClavePlan, 999);
  // Clears the loaded key so that the window holds no plan when the unknown 999 is entered.
  w->lblClavePlan->SetCaption("");
  ui.PressEnter(*w->edClavePlan);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"El Plan de Asistencia no ha sido registrado"});
  EXPECT_EQ(MainStatus(), "Plan 999 no registrado");
}

namespace {

// An employee window as the plan picker sees it.
class EmployeeWindow : public ui::Form, public RecibePlan {
public:
  EmployeeWindow() : ui::Form("TfrmExpedientes") {}
  void TraePlan(int ClavePlan) override { plan = ClavePlan; }
  // Stays 0 until TraePlan is called, which is how the test tells that no answer came.
  int plan = 0;
};

}  // namespace

TEST_F(PlanAsistenciaTest, PickersAnswerThePlanWindowAndTheEmployeeWindows) {
  auto w = Ventana();
  ui.OnModal([this](ui::Form& form) {
    auto& picker = dynamic_cast<TfrmSeleccionarHorarios&>(form);
    ui.DoubleClickRow(*picker.gcHorarios, picker.gcHorarios->FindRow(0, 4LL));
  });
  ui.Click(*w->btnBuscaHorario);
  // The picker's answer reaches the window as label, key and flag, ready for the next apply.
  EXPECT_EQ(w->lblDescripcion->Caption(), "Horario: 4 Vespertino");
  EXPECT_EQ(w->lClaveHorario, 4);
  EXPECT_TRUE(w->bHorario);

  // Three option names deliver the plan to the form; "Otro" checks that an unlisted name closes
  // the picker without calling TraePlan.
  for (const char* opcion : {"Expedientes", "HerramientasEmpleados", "FiltrarEmpleados", "Otro"}) {
    EmployeeWindow employee;
    ui.OnModal([this](ui::Form& form) {
      auto& picker = dynamic_cast<TfrmSeleccionarPlanes&>(form);
      ui.DoubleClickRow(*picker.gcPlanes, picker.gcPlanes->FindRow(0, 2LL));
    });
    auto picker = std::make_unique<TfrmSeleccionarPlanes>(state_);
    picker->Opcion = opcion;
    // The picker holds a plain pointer. The employee window is declared before it and so destroyed
    // after it, which keeps the pointer valid.
    picker->ptr_Form = &employee;
    picker->ShowModal();
    EXPECT_EQ(employee.plan, std::string(opcion) == "Otro" ? 0 : 2) << opcion;
  }
}

// A plan that employees are on is not deleted, and the refusal says so; the
// plan stays with its days.
TEST_F(PlanAsistenciaTest, DeletingRefusesAPlanThatEmployeesAreOn) {
  Db() << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClavePlan) "
          "Values (901, 'Ana', 'Ruiz', 'Paz', 1)";
  Db() << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClavePlan) "
          "Values (902, 'Luis', 'Soto', 'Lara', 1)";
  Db().commit();
  const int dias = Count("Select Count(*) From PlanAsistenciaDetalle Where ClavePlan = 1");
  auto w = Ventana();
  ui.Type(*w->edClavePlan, 1);
  ui.PressEnter(*w->edClavePlan);
  ui.ClearMessages();
  ui.Click(*w->btnSuprimir);
  // No answer is queued, as the refusal has to come instead of the question and be the only
  // message.
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No se puede suprimir el Plan, lo usan: " +
                                                        std::to_string(Count("Select Count(*) From Empleados "
                                                                             "Where ClavePlan = 1")) +
                                                        " empleados"});
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaMaestro Where ClavePlan = 1"), 1);
  // The same count as before the click shows that the days were not removed ahead of the check.
  EXPECT_EQ(Count("Select Count(*) From PlanAsistenciaDetalle Where ClavePlan = 1"), dias);
}
