// The day reports over one fixture month: which days each lists for a
// table of day kinds, the punctuality classes, the times each reads, the
// punch cells blanked by their flags, the group totals by employee and the
// case chosen in the incomplete-days report.
#include <gtest/gtest.h>

#include "DiasFixture.h"
#include "ReportDesign.h"
#include "ReportesDeDias.h"

using namespace marvek;
using namespace marvek::test;
using reports::TfraReporteDiasIncompletos;
using reports::TfraReportePuntualidad;
using reports::TfraReporteTiempoExtra;
using reports::TfraReporteTiempoLaborado;

namespace {

// Plans schedule 2 for days 0 to 19 and leaves attendance to each test. Day 20 stays unplanned, so
// a test can give it another schedule.
class ReportesDeDiasTest : public DiasTest {
 protected:
  void SetUp() override {
    AddEmpleado({9101, "Ana", "Pérez", "Luna"});
    AddEmpleado({9102, "Beto", "Mora", "Gil"});
    for (int d = 0; d < 20; ++d) PlanDia(d, 2);
  }
};

TEST_F(ReportesDeDiasTest, PunctualityClassesTheEntryOfEveryDayWithOne) {
  // One attendance row and the class expected for it. The days must rise from case to case, since
  // the expected lists are built in this order and compared with the order of the report.
  struct Caso {
    int dia;
    Jornada jornada;
    const char* esperado;  // "" : the day is not listed
  } casos[] = {
      {0, {.entrada = "08:00:59", .retardo = 0}, "A Tiempo"},
      {1, {.entrada = "08:01:00", .retardo = 1}, "Tolerancia"},
      {2, {.entrada = "08:05:00", .retardo = 0}, "Retrasado"},
      {3, {.entrada = "08:10:00", .retardo = 10}, "Tolerancia"},
      {4, {.entrada = "08:11:00", .retardo = 11}, "Retrasado"},
      {5, {.se = 'N'}, ""},
      {6, {.horario = 3, .entrada = "05:55:00", .esperada = "06:00:00"}, "A Tiempo"},
  };
  // The class depends on both the entry time and the recorded retardo. Entering at 08:00:59 is
  // still on time, as the seconds do not count; 08:05:00 with retardo 0 is Retrasado, while
  // 08:10:00 with retardo 10 is Tolerancia. One minute more, with retardo 11, is Retrasado again.
  // Day 5 has no entry and is not listed.
  for (const Caso& c : casos) AddJornada(9101, c.dia, c.jornada);
  TfraReportePuntualidad r(state_);
  Carga(r, 0, 7);  // day 7 has no attendance row at all
  std::vector<int> dias;
  std::vector<std::string> clases;
  for (const Caso& c : casos)
    if (*c.esperado) {
      dias.push_back(c.dia);
      clases.push_back(c.esperado);
    }
  EXPECT_EQ(Dias(r, 9101), dias);
  EXPECT_EQ(Columna(r, "StatusPuntualidad", 9101), clases);
  EXPECT_TRUE(Dias(r, 9102).empty());
  // The cell keeps the seconds that the class ignores.
  EXPECT_EQ(Celda(r, "Entrada", 9101, Dia(0)), "08:00:59");
  EXPECT_EQ(Celda(r, "Tiempo Trabajado", 9101, Dia(0)), "08:00");
  EXPECT_NE(MainStatus().find(" reg en "), std::string::npos);
}

TEST_F(ReportesDeDiasTest, ShiftsHolidaysLunchAndFlags) {
  AddJornada(9101, 0, {});
  // A second shift on the same day under another schedule. Both must be listed, which is why day 0
  // appears twice in the expected days.
  AddJornada(9101, 0, {.horario = 4, .entrada = "14:00:00", .salida = "21:30:00", .esperada = "14:00:00"});
  AddFestivo(1);
  AddFestivo(1);  // a second holiday row on the same date
  // An exit time is stored but its flag says N, so the cell must stay empty although there is a
  // value to show. The two holiday rows on this date must not list the day twice.
  AddJornada(9101, 1, {.salida = "17:00:00", .ss = 'N'});
  // Lunch is taken off for 9102 alone. Both employees have 480 minutes with 30 of lunch on day 2,
  // so 9101 shows 08:00 and 9102 shows 480 - 30 = 450 minutes, or 07:30.
  DescontarComida(9102);
  AddJornada(9102, 2, {.sec = 'S', .ssc = 'S', .minutos = 480, .comida = 30});
  AddJornada(9101, 2, {.sec = 'S', .ssc = 'S', .minutos = 480, .comida = 30});
  TfraReportePuntualidad r(state_);
  Carga(r, 0, 2);
  EXPECT_EQ(Dias(r, 9101), (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(Celda(r, "Salida", 9101, Dia(1)), "") << "a slot without its punch shows nothing";
  EXPECT_EQ(Celda(r, "Tiempo Trabajado", 9101, Dia(2)), "08:00");
  EXPECT_EQ(Celda(r, "Tiempo Trabajado", 9102, Dia(2)), "07:30");
  EXPECT_EQ(Celda(r, "Tiempo de Comida", 9102, Dia(2)), "00:30:00");
  EXPECT_EQ(Celda(r, "Plan Entrada", 9102, Dia(2)), "08:00:00");
  EXPECT_EQ(r.gcAsistencia->ColumnAt(r.gcAsistencia->ColumnByCaption("Día")).visible, false);
}

TEST_F(ReportesDeDiasTest, NothingLoadsWithoutACurrentPeriod) {
  AddJornada(9101, 0, {});
  TfraReportePuntualidad r(state_);
  // The dates are valid and day 0 has attendance, so the period number is the one thing that can
  // stop the load.
  r.NumPeriodo = 0;
  r.dtFechaINI->SetDate(ToUiDate(Dia(0)));
  r.dtFechaFIN->SetDate(ToUiDate(Dia(3)));
  EXPECT_FALSE(r.OpenDataRegistros(Dia(0), Dia(3)));
  EXPECT_EQ(r.gcAsistencia->RowCount(), 0);
}

TEST_F(ReportesDeDiasTest, OvertimeListsAuthorisedDaysWithBothPunchesAndTotalsEachEmployee) {
  // Of the five days of 9101, day 1 falls out for having nothing authorised and day 2 for lacking
  // its exit. Days 3 and 4 go past 24 hours to test how long times are shown and added.
  AddJornada(9101, 0, {.extra = 90, .extraAutorizado = 60});
  AddJornada(9101, 1, {.extra = 30, .extraAutorizado = 0});          // nothing authorised
  AddJornada(9101, 2, {.ss = 'N', .extra = 60, .extraAutorizado = 60});  // no exit
  AddJornada(9101, 3, {.extra = 3000, .extraAutorizado = 3000});     // 50 hours
  AddJornada(9101, 4, {.extra = 3005, .extraAutorizado = 3005});
  AddJornada(9102, 0, {.extra = 125, .extraAutorizado = 125});
  TfraReporteTiempoExtra r(state_);
  Carga(r, 0, 6);
  EXPECT_EQ(Dias(r, 9101), (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(Celda(r, "Tiempo Extra Autorizado", 9101, Dia(3)), "02:00:00") << "the time of day of 50 hours";
  // The minutes keep the full amount where the cell shows a time of day: 3000 minutes are two days
  // and two hours, shown as 02:00:00.
  EXPECT_EQ(Columna(r, "MinutosExtraAutorizados", 9101), (std::vector<std::string>{"60", "3000", "3005"}));
  EXPECT_EQ(Columna(r, "Empleado", 9102), (std::vector<std::string>{"9102 Beto Mora Gil"}));
  const auto totales = r.TotalesPorGrupo();
  ASSERT_EQ(totales.size(), 2u);
  EXPECT_EQ(totales[0].grupo, "9101 Ana Pérez Luna");
  // Totals are added from minutes, not from the cells, and may pass 24 hours: 90 + 3000 + 3005 =
  // 6095 minutes is 101:35, and 60 + 3000 + 3005 = 6065 is 101:05.
  EXPECT_EQ(totales[0].totales, (std::vector<std::pair<std::string, std::string>>{
                                    {"Tiempo Extra", "101:35"}, {"Tiempo Extra Autorizado", "101:05"}}));
  EXPECT_EQ(totales[1].totales[1].second, "02:05");
  // Each employee is a group, folded after the load.
  ASSERT_EQ(r.gcAsistencia->GroupColumns().size(), 1u);
  // With the groups folded there is one line per employee, and the count of the first tells how
  // many days it holds.
  const auto lines = r.gcAsistencia->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].count, 3);
  EXPECT_FALSE(r.gcAsistencia->ColumnAt(r.gcAsistencia->ColumnByCaption("Nombre")).visible);
  EXPECT_EQ(lines[0].caption,
            "Empleado : 9101 Ana Pérez Luna   Tiempo Extra: 101:35   Tiempo Extra Autorizado: 101:05");
}

TEST_F(ReportesDeDiasTest, WorkedTimeReadsTheRecordedTimeAndTheTimeBetweenPunches) {
  DescontarComida(9102);
  // Sixteen thirty less eight is 510 minutes between punches against 480 recorded, so the two
  // columns cannot be mistaken for each other.
  AddJornada(9101, 0, {.entrada = "08:00:00", .salida = "16:30:00", .minutos = 480});
  // Expected at 09:00 while the plan's schedule enters at 08:00: the day counts only when set by hand
  // or when the plan's schedule is open (enters at 00:00).
  const Jornada nueve{.entrada = "09:00:00", .salida = "17:00:00", .esperada = "09:00:00", .minutos = 480};
  AddJornada(9101, 1, nueve);
  AddJornada(9101, 2, {.ss = 'N'});
  // The exit falls on the next day, so the punches are 24 + 1 = 25 hours apart. The minutes give
  // 1500, while the cell shows the time of day, 01:00:00.
  AddJornada(9101, 3, {.entrada = "08:00:00", .salida = "09:00:00", .minutos = 1500, .dias = 1});  // 25 hours
  Jornada aMano = nueve;
  aMano.modificado = 1;
  AddJornada(9101, 4, aMano);
  // Schedule 6 is the open one. The same attendance that is left out on day 1 is listed here.
  PlanDia(20, 6);
  AddJornada(9101, 20, nueve);
  // Lunch comes off the recorded time, 480 - 45 = 435 minutes or 07:15, but not off the time
  // between punches.
  AddJornada(9102, 0, {.minutos = 480, .comida = 45});
  TfraReporteTiempoLaborado r(state_);
  Carga(r, 0, 20);
  EXPECT_EQ(Dias(r, 9101), (std::vector<int>{0, 3, 4, 20}));
  EXPECT_EQ(Columna(r, "MinutosEntreChecadas", 9101), (std::vector<std::string>{"510", "1500", "480", "480"}));
  EXPECT_EQ(Celda(r, "Tiempo Entre Checadas", 9101, Dia(3)), "01:00:00");
  EXPECT_EQ(Celda(r, "Tiempo Trabajado", 9102, Dia(0)), "07:15:00");
  EXPECT_EQ(Celda(r, "Tiempo Entre Checadas", 9102, Dia(0)), "08:00:00") << "never less lunch";
  const auto totales = r.TotalesPorGrupo();
  ASSERT_EQ(totales.size(), 2u);
  // The four listed days add up to 480 + 1500 + 480 + 480 = 2940 minutes worked, or 49:00, and 510
  // + 1500 + 480 + 480 = 2970 between punches, or 49:30.
  EXPECT_EQ(totales[0].totales, (std::vector<std::pair<std::string, std::string>>{
                                    {"Tiempo Trabajado", "49:00"}, {"Tiempo Entre Checadas", "49:30"}}));
  EXPECT_EQ(totales[1].totales[0].second, "07:15");
}

TEST_F(ReportesDeDiasTest, IncompleteDaysListTheChosenMissingPunch) {
  // Days 0 to 3 each lack one punch: entry, exit, and then the two lunch punches. Days 5 to 7 also
  // lack one, but their schedules keep them out of every case.
  AddJornada(9101, 0, {.se = 'N', .ss = 'S'});
  AddJornada(9101, 1, {.se = 'S', .ss = 'N'});
  AddJornada(9101, 2, {.sec = 'N', .ssc = 'S'});
  AddJornada(9101, 3, {.sec = 'S', .ssc = 'N'});
  AddJornada(9101, 4, {});                            // complete, without lunch punches
  AddJornada(9101, 5, {.horario = 1, .ss = 'N'});      // a rest day
  AddJornada(9101, 6, {.horario = 7, .se = 'N'});      // attendance control
  AddJornada(9101, 7, {.horario = 6, .ss = 'N'});      // open
  TfraReporteDiasIncompletos r(state_);
  EXPECT_EQ(r.cbTipo->Text(), "Falta Salida");
  // Indexed by the position in cbTipo, so the order of its items must match the order of these
  // days.
  const std::vector<int> esperados[] = {{0}, {1}, {2}, {3}};
  for (int caso = 0; caso < 4; ++caso) {
    r.cbTipo->SetItemIndex(caso);
    Carga(r, 0, 9);
    EXPECT_EQ(Dias(r, 9101), esperados[caso]) << r.cbTipo->Text();
  }
  // The last load was for case 3, so its day must remain until Carga loads again.
  r.cbTipo->SetItemIndex(1);
  EXPECT_EQ(Dias(r, 9101), esperados[3]) << "the case applies from the next load";
  Carga(r, 0, 9);
  EXPECT_EQ(Celda(r, "Salida", 9101, Dia(1)), "");
  EXPECT_EQ(Celda(r, "Entrada", 9101, Dia(1)), "08:00:00");
  // The missing exit blanks its own cell but not the worked time, which comes from the recorded
  // minutes.
  EXPECT_EQ(Celda(r, "Tiempo Trabajado", 9101, Dia(1)), "08:00:00");
  EXPECT_TRUE(r.gcAsistencia->GroupColumns().empty());
}

TEST_F(ReportesDeDiasTest, EachDesignPrintsTheLoadedRows) {
  AddJornada(9101, 0, {.extraAutorizado = 60});
  TfraReportePuntualidad p(state_);
  TfraReporteTiempoExtra e(state_);
  TfraReporteTiempoLaborado l(state_);
  TfraReporteDiasIncompletos i(state_);
  // Going through the base class lets one loop hold the four reports to the same menu and to one
  // template each.
  for (reports::TReportFrame* r : std::initializer_list<reports::TReportFrame*>{&p, &e, &l, &i}) {
    ASSERT_EQ(r->Plantillas().size(), 1u);
    // The four items stand in the menu itself.
    EXPECT_NE(r->PopupMenuImprimir->Find("mnuImprimir"), nullptr);
    EXPECT_EQ(r->PopupMenuImprimir->Find("mnuGrupo1"), nullptr);
    EXPECT_NO_THROW(report::ParseReportDesign(r->Plantillas()[0].builtIn)) << r->Name();
  }
  // The keys are negative and differ from report to report. Each is pinned here, so a changed or
  // shared key fails the test.
  EXPECT_EQ(p.Plantillas()[0].clave, -7);
  EXPECT_EQ(e.Plantillas()[0].clave, -8);
  EXPECT_EQ(l.Plantillas()[0].clave, -14);
  EXPECT_EQ(i.Plantillas()[0].clave, -29);
}

}  // namespace
