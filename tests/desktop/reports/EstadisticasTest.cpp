// The statistics of one year: the values, shares and incidence counts of
// the measures by month, fortnight and ISO week, the scope of the tabs,
// today's limit, the lookups and the chart's series and outputs.
#include <gtest/gtest.h>

#include <fstream>

#include "Clock.h"
#include "DiasFixture.h"
#include "Estadisticas.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::reports;

namespace {

DateTime D(int m, int d) { return DateTime::FromParts(2025, m, d); }

// Fixed data for 2025 that the tests read through a statistics window. Employee 9501 belongs to
// department 1 and 9502 to department 2, both on plan 90. The expected totals come from the rows
// of SetUp, so a change there reaches several tests.
class EstadisticasTest : public DiasTest {
 protected:
  void SetUp() override {
    // A day of the next year: every day of 2025 lies before today, whatever the machine's date.
    SetClock(DateTime::FromParts(2026, 6, 1, 12, 0, 0));
    AddEmpleado({9501, "Ana", "Pérez", "Luna", 90, 1});
    AddEmpleado({9502, "Beto", "Mora", "Gil", 90, 2});
    // Late arrivals, each 450 minutes worked.
    for (const auto& [e, dia] : std::vector<std::pair<int, DateTime>>{
             {9501, D(1, 10)}, {9501, D(1, 20)}, {9501, D(2, 3)}, {9502, D(12, 29)}})
      AddJornadaEn(e, dia, {.retardo = 20, .tolerancia = 10, .minutos = 480, .comida = 30});
    // Plan days of both employees' plan.
    const std::pair<DateTime, int> plan[] = {{D(3, 3), 2}, {D(3, 4), 2}, {D(3, 5), 1}, {D(3, 20), 7}, {D(3, 21), 2}};
    // Schedule 2 is a working day, 1 the rest day and 7 attendance control. With the holiday on 4
    // March, three of the five days can be missed: 3, 20 and 21.
    int id = 100;
    for (const auto& [dia, horario] : plan) {
      std::tm f = dia.ToTm();
      Db() << "Insert Into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
              "Values (90, :id, :f, :h, 0)",
          soci::use(id, "id"), soci::use(f, "f"), soci::use(horario, "h");
      ++id;
    }
    // The holiday is stored twice, and the expected six absences must hold with the duplicate
    // present.
    std::tm festivo = D(3, 4).ToTm();
    for (int i = 0; i < 2; ++i)
      Db() << "Insert Into Festivos (Fecha, DescripcionFestivo, Tipo) Values (:f, 'Doble', 0)", soci::use(festivo, "f");
    Db().commit();
    Db().begin();
    // The exit status is 'N', so the day still counts as an absence of 9501 although it has a row.
    // That row adds 0 to the time in late arrivals and gives March no hours of labour.
    AddJornadaEn(9501, D(3, 21), {.ss = 'N'});
    // Key 200 on 16 January is counted only in the weekly table of Faltas, where week 3 shows it
    // and the total is 3. The other tables that count incidences show just the two of key 900.
    const std::tuple<int, DateTime, int> incidencias[] = {{9501, D(1, 10), 900}, {9501, D(1, 16), 200},
                                                          {9502, D(12, 29), 900}};
    for (const auto& [e, dia, clave] : incidencias) {
      std::tm f = dia.ToTm();
      const int num = numIncidencia_++;
      Db() << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
              "Values (:n, 'A', :c, :e, :f)",
          soci::use(num, "n"), soci::use(clave, "c"), soci::use(e, "e"), soci::use(f, "f");
    }
    Db().commit();
    Db().begin();
  }
  void TearDown() override { ResetClock(); }
  // The enum values serve as combo positions, so the items must stay in the order of Medida and
  // PeriodoEstadistica. The caller still has to click btnRefresh.
  std::unique_ptr<TfrmEstadisticas> Ventana(Medida medida, PeriodoEstadistica periodo) {
    auto w = std::make_unique<TfrmEstadisticas>(state_);
    w->seAnio->SetValue(2025);
    w->cbTipoIncidencia->SetItemIndex(static_cast<int>(medida));
    w->cbPeriodo->SetItemIndex(static_cast<int>(periodo));
    return w;
  }
  // The filled rows as "row number:valor/porCien/incidencias", the total as "T:...".
  static std::vector<std::string> Llenas(const TfrmEstadisticas& w) {
    std::vector<std::string> out;
    const auto& t = w.Tabla();
    // An empty value prints as "-" and a stored zero as "0", which tells a period without data
    // from one whose rows add up to nothing. %g keeps six significant digits, so two thirds of 100
    // prints as 66.6667.
    const auto txt = [](const auto& v) {
      if (!v) return std::string("-");
      char b[32];
      std::snprintf(b, sizeof b, "%g", static_cast<double>(*v));
      return std::string(b);
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
      const auto& f = t[i];
      // Skipped rows keep their place in the numbering, so "12:" is December even when the months
      // before it are empty.
      if (!f.valor && !f.porCien && !f.incidencias) continue;
      out.push_back((i + 1 == t.size() ? std::string("T") : std::to_string(i + 1)) + ":" + txt(f.valor) + "/" +
                    txt(f.porCien) + "/" + txt(f.incidencias));
    }
    return out;
  }
};

// Shares are taken from the year's total: 2 of 4 late arrivals in January make 50. A late day has
// 480 - 30 = 450 minutes, or 7.5 hours, so January's two show 15. Each is late by the full 20
// minutes, with no tolerance subtracted, so January shows 40 / 60 = 0.666667. By fortnight, 20
// January falls in 2, 3 February in 3 and 29 December in 24.
TEST_F(EstadisticasTest, MeasuresByMonthFortnightAndIsoWeek) {
  struct Caso {
    Medida medida;
    PeriodoEstadistica periodo;
    std::vector<std::string> esperado;
  } casos[] = {
      {Medida::Retardos, PeriodoEstadistica::Mensual, {"1:2/50/1", "2:1/25/-", "12:1/25/1", "T:4/100/2"}},
      {Medida::Retardos, PeriodoEstadistica::Quincenal, {"1:1/25/1", "2:1/25/-", "3:1/25/-", "24:1/25/1", "T:4/100/2"}},
      // 29/12/2025 is a Monday of the ISO week 1 of 2026.
      {Medida::Retardos, PeriodoEstadistica::Semanal, {"1:1/25/1", "2:1/25/1", "4:1/25/-", "6:1/25/-", "T:4/100/2"}},
      {Medida::HorasDeLabor, PeriodoEstadistica::Mensual, {"1:15/50/-", "2:7.5/25/-", "12:7.5/25/-", "T:30/100/0"}},
      {Medida::TiempoEnRetardos, PeriodoEstadistica::Mensual, {"1:0.666667/50/-", "2:0.333333/25/-", "3:0/-/-",
                                                               "12:0.333333/25/-", "T:1.33333/100/0"}},
      // A month whose rows add up to nothing shows 0 and no share.
      {Medida::TiempoExtra, PeriodoEstadistica::Mensual, {"1:0/-/-", "2:0/-/-", "12:0/-/-", "T:0/100/0"}},
      // Both employees miss 3/3, 20/3 (attendance control) and 21/3; the holiday and the rest day are no absence.
      {Medida::Faltas, PeriodoEstadistica::Mensual, {"1:-/-/1", "3:6/100/-", "12:-/-/1", "T:6/100/2"}},
      {Medida::Faltas, PeriodoEstadistica::Semanal, {"1:-/-/1", "2:-/-/1", "3:-/-/1", "10:2/33.3333/-", "12:4/66.6667/-",
                                                     "T:6/100/3"}},
  };
  for (const Caso& c : casos) {
    auto w = Ventana(c.medida, c.periodo);
    w->btnRefresh->Click();
    EXPECT_EQ(Llenas(*w), c.esperado) << static_cast<int>(c.medida) << " " << static_cast<int>(c.periodo);
    // Indexed by the enum value of the period: months, fortnights, weeks. The chart has a point
    // for each period, even an empty one, and the grid has one row more for the total.
    const std::size_t barras[] = {12, 24, 54};
    ASSERT_EQ(w->ChartIncidencias->Series().size(), 1u);
    EXPECT_EQ(w->ChartIncidencias->Series()[0].points.size(), barras[static_cast<int>(c.periodo)]);
    EXPECT_EQ(w->cxIncidencias->RowCount(), static_cast<int>(barras[static_cast<int>(c.periodo)] + 1));
  }
  auto w = Ventana(Medida::Retardos, PeriodoEstadistica::Mensual);
  w->btnRefresh->Click();
  EXPECT_EQ(w->ChartIncidencias->Title(), (std::vector<std::string>{"Número de retardos ", " (Mensual) "}));
  EXPECT_EQ(w->ChartIncidencias->Series()[0].points[0].value, 2);
  EXPECT_EQ(w->ChartIncidencias->Series()[0].points[0].label, "1");
  EXPECT_EQ(w->cxIncidencias->ColumnAt(0).caption, "Mes");
  EXPECT_EQ(ui::ValueText(w->cxIncidencias->Cell(0, 0)), "Ene");
  EXPECT_EQ(ui::ValueText(w->cxIncidencias->Cell(0, 1)), "2.00");
}

// With today at 1 December, the late arrival of the 29th drops out and the total falls from 4 to
// 3, so January's share becomes 2 / 3. The incidence of that day still counts, which leaves
// December with a count and no value.
TEST_F(EstadisticasTest, TodayAndLaterDaysNeverCountButTheirIncidencesDo) {
  SetClock(DateTime::FromParts(2025, 12, 1, 12, 0, 0));
  auto w = Ventana(Medida::Retardos, PeriodoEstadistica::Mensual);
  w->btnRefresh->Click();
  EXPECT_EQ(Llenas(*w), (std::vector<std::string>{"1:2/66.6667/1", "2:1/33.3333/-", "12:-/-/1", "T:3/100/2"}));
}

TEST_F(EstadisticasTest, TheTabsNarrowTheRowsAndAnUnknownKeyClearsTheEarlierOne) {
  auto w = Ventana(Medida::Faltas, PeriodoEstadistica::Mensual);
  ASSERT_TRUE(w->TraeEmpleado(9502));
  EXPECT_EQ(w->lblNombre->Caption(), "Beto Mora Gil");
  w->btnRefresh->Click();
  EXPECT_EQ(Llenas(*w), (std::vector<std::string>{"3:3/100/-", "12:-/-/1", "T:3/100/1"}));
  w->cxPageControl->SetActivePage(*w->tsPorDepartamento);
  w->btnRefresh->Click();
  EXPECT_EQ(ui.MessageTexts().back(), "Seleccione un departamento");
  EXPECT_EQ(w->ChartIncidencias->Series().size(), 1u) << "the graph keeps its series";
  // This tab filters by department alone: the result is that of 9501, although 9502 was the
  // employee chosen before.
  ASSERT_TRUE(w->TraeDepartamento(1));
  w->btnRefresh->Click();
  EXPECT_EQ(Llenas(*w), (std::vector<std::string>{"1:-/-/1", "3:3/100/-", "T:3/100/1"}));
  EXPECT_FALSE(w->TraeDepartamento(987));
  EXPECT_EQ(ui.MessageTexts().back(), "La clave de departamento 987 no ha sido registrada");
  EXPECT_EQ(w->lblClaveDepartamento->Caption(), "");
  // Emptied so that the next check compares the whole list. The refused key 987 has cleared
  // department 1, so the refresh asks for a department instead of using the earlier one.
  ui.ClearMessages();
  w->btnRefresh->Click();
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Seleccione un departamento"});
  EXPECT_FALSE(w->TraeDepartamento(0));
  EXPECT_EQ(ui.MessageTexts().back(), "La clave no puede ser cero");
  EXPECT_FALSE(w->TraeEmpleado(9999));
  EXPECT_EQ(ui.MessageTexts().back(), "La clave de Empleado 9999 no ha sido registrada");
  // Back on "General" the department is ignored.
  w->cxPageControl->SetActivePage(*w->tsGeneral);
  w->NuevoEmpleado();
  w->btnRefresh->Click();
  EXPECT_EQ(Llenas(*w).back(), "T:6/100/2");
  // The operator's scope: another department is refused.
  state_.gClaveDepartamento = 2;
  EXPECT_FALSE(w->TraeDepartamento(1));
  EXPECT_FALSE(w->TraeEmpleado(9501));
  w->btnRefresh->Click();
  // Only 9502 is in department 2, so three of the six absences and one incidence remain without
  // any choice in the window.
  EXPECT_EQ(Llenas(*w).back(), "T:3/100/1");
}

TEST_F(EstadisticasTest, TheChartGoesToTheClipboardAFileAndThePrinter) {
  auto w = Ventana(Medida::Retardos, PeriodoEstadistica::Mensual);
  w->btnRefresh->Click();
  w->PopupMenuGrafica->Find("mnuCopiarGrafica")->Click();
  const std::string file = dir_.File("grafica");
  // The answer has to be queued before the menu item opens the dialog. It carries no extension, so
  // the checks below also show that ".bmp" is appended.
  ui.AnswerFileDialog(file);
  w->PopupMenuGrafica->Find("mnuGuardarComo")->Click();
  w->PopupMenuGrafica->Find("mnuImprimir")->Click();
  // The clipboard takes the chart as it takes every other picture.
  ASSERT_EQ(ui.ClipboardHistory().size(), 1u);
  EXPECT_EQ(ui.ClipboardHistory()[0].control, "ChartIncidencias");
  const auto& outputs = ui.ChartOutputs();
  ASSERT_EQ(outputs.size(), 2u);
  EXPECT_EQ(outputs[0].target, ui::ChartTarget::BitmapFile);
  EXPECT_EQ(outputs[0].path, file + ".bmp");
  EXPECT_EQ(outputs[1].target, ui::ChartTarget::Printer);
  std::ifstream bmp(file + ".bmp", std::ios::binary);
  // Zero-filled, so a missing or too short file fails the comparison with the BMP signature.
  char magic[2] = {};
  bmp.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "BM");
  EXPECT_EQ(ui.FileDialogs().back().filters.at(0).patterns, std::vector<std::string>{"*.bmp"});
  w->mnu3D->Click();
  EXPECT_TRUE(w->ChartIncidencias->View3D());
  w->mnuEjes->Click();
  EXPECT_FALSE(w->ChartIncidencias->AxesVisible());
}

}  // namespace
