// The incidence report and the four period summaries over one fixture
// month: their rows, totals and averages, the status filter whatever the
// boxes say, the expected entry at midnight, and the catalogue colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "Clock.h"
#include "DiasFixture.h"
#include "ReporteIncidencias.h"
#include "ResumenesPeriodo.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::reports;

namespace {

// Two employees that the summaries should list and a third, 9203, with status 2. Tests give that
// third one rows to prove that it stays out of the results.
class ResumenesTest : public DiasTest {
 protected:
  void SetUp() override {
    AddEmpleado({9201, "Ana", "Pérez", "Luna"});
    AddEmpleado({9202, "Beto", "Mora", "Gil"});
    AddEmpleado({9203, "Dora", "Baja", "Fin", 90, 1, DateTime::FromParts(2000, 1, 1), 2});
  }
  // The loaded rows as "key|col|col...".
  static std::vector<std::string> Filas(const TReportFrame& r, const std::vector<std::string>& columnas) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.Datos().filas.size(); ++i) {
      std::string line = ui::ValueText(r.Datos().Valor(i, "ClaveEmpleado"));
      for (const std::string& c : columnas) line += "|" + ui::ValueText(r.Datos().Valor(i, c));
      out.push_back(line);
    }
    return out;
  }
};

// For 9201 the first two days add up to 485 + 60 = 545 minutes, or 9:05, and half of that is 272
// with the fraction dropped, or 4:32. The day without an entry adds neither its 300 minutes nor a
// day to the divisor. With the box ticked the 30 lunch minutes come off: 515 is 8:35, and half is
// 257, or 4:17.
TEST_F(ResumenesTest, WorkedTimeTotalsAndAveragesWithAndWithoutLunch) {
  AddJornada(9201, 0, {.minutos = 485, .comida = 30});
  AddJornada(9201, 1, {.ss = 'N', .minutos = 60});   // counts with what its row records
  AddJornada(9201, 2, {.se = 'N', .minutos = 300});  // no entry: not a listed day
  AddJornada(9202, 0, {.esperada = "00:00:00", .minutos = 9600});  // expected at midnight of the first day
  AddJornada(9203, 0, {.minutos = 480});  // status 2
  TfrmResumenTiempoLaborado r(state_);
  Carga(r, 0, 3);
  EXPECT_EQ(Filas(r, {"MinutosTrabajados", "PorCienMinutosTrabajados"}),
            (std::vector<std::string>{"9201|9 :5    |4 :32   ", "9202|160:0    |160:0    "}));
  // Despite its name, this box takes off the lunch minutes. Ticking it leaves the loaded rows as
  // they are until refresh is clicked.
  r.cbDescontarRetardos->SetChecked(true);
  EXPECT_EQ(Filas(r, {"MinutosTrabajados"})[0], "9201|9 :5    ") << "the box applies from the next load";
  r.btnRefresh->Click();
  EXPECT_EQ(Filas(r, {"MinutosTrabajados", "PorCienMinutosTrabajados"}),
            (std::vector<std::string>{"9201|8 :35   |4 :17   ", "9202|160:0    |160:0    "}))
      << "the status filter holds with the box ticked too";
  EXPECT_EQ(r.gcAsistencia->ColumnAt(2).caption, "Total de Horas Laboradas");
}

// Without the box only lateness beyond the tolerance counts: 25 - 10 = 15 minutes, or 0.25 hours,
// and a lateness equal to the tolerance is none. With it all lateness counts: 10 + 25 = 35
// minutes, or 0.58. The average divides whole minutes by the three days with rows, not the four of
// the range: 35 / 3 is 11, and 11 / 60 is 0.18. Hours are cut to two decimals, not rounded, so 130
// minutes give 2.16.
TEST_F(ResumenesTest, PunctualityCountsLatenessBeyondTheToleranceOrAll) {
  AddJornada(9201, 0, {.retardo = 10, .tolerancia = 10});
  AddJornada(9201, 1, {.retardo = 25, .tolerancia = 10});
  AddJornada(9201, 2, {.retardo = 0});
  AddJornada(9202, 0, {.retardo = 130, .tolerancia = 10});
  TfrmResumenPuntualidad r(state_);
  Carga(r, 0, 3);
  EXPECT_EQ(Filas(r, {"Retardos", "Horas", "PorCienHoras"}),
            (std::vector<std::string>{"9201|1|0.25|0.08", "9202|1|2|2"}));
  r.cbSinTolerancia->SetChecked(true);
  r.btnRefresh->Click();
  EXPECT_EQ(Filas(r, {"Retardos", "Horas", "PorCienHoras"}),
            (std::vector<std::string>{"9201|2|0.58|0.18", "9202|1|2.16|2.16"}));
  EXPECT_EQ(ui::ValueText(r.gcAsistencia->Cell(1, 3)), "2.16");
}

// The day with no authorised overtime still counts in the average: 90 minutes over two days is
// 0:45. Incidences are grouped by code whichever slot they are in, so 900 in A one day and in B
// the next makes 2.
TEST_F(ResumenesTest, OvertimeAndIncidenceSummaries) {
  AddJornada(9201, 0, {.extraAutorizado = 90});
  AddJornada(9201, 1, {.extraAutorizado = 0});
  AddIncidencia(9201, 0, 'A', 900);
  AddIncidencia(9201, 1, 'B', 900);
  AddIncidencia(9201, 2, 'A', 903);
  AddIncidencia(9203, 2, 'A', 903);  // status 2
  TfrmResumenTiempoExtra e(state_);
  Carga(e, 0, 3);
  EXPECT_EQ(Filas(e, {"TiempoExtraAutorizado", "PorCienTiempoExtraAutorizado"}),
            (std::vector<std::string>{"9201|1 :30   |0 :45   "}));
  TfrmResumenIncidencias i(state_);
  Carga(i, 0, 3);
  EXPECT_EQ(Filas(i, {"ClaveIncidencia", "DescripcionIncidenciaCorta", "NumIncidencias"}),
            (std::vector<std::string>{"9201|900|Clase 0|2", "9201|903|Clase 3|1"}));
}

// With no period to take dates from, the window falls back to today and period number 0. In the
// second half both employees have a row on the same day, but only 9202 is in department 2, the one
// set in the state before the window is built.
TEST_F(ResumenesTest, SummariesLoadTodayWithoutAPeriodAndKeepTheScope) {
  Ejecuta("Delete From Periodos");
  AddJornada(9201, 0, {});
  TfrmResumenTiempoLaborado sinPeriodo(state_);
  EXPECT_EQ(sinPeriodo.NumPeriodo, 0);
  EXPECT_EQ(FromUiDate(sinPeriodo.dtFechaINI->Date()), Today());
  Ejecuta("Update Empleados Set ClaveDepartamento = 2 Where ClaveEmpleado = 9202");
  AddJornada(9202, 0, {});
  state_.gClaveDepartamento = 2;
  TfrmResumenTiempoLaborado r(state_);
  Carga(r, 0, 0);
  EXPECT_EQ(Filas(r, {}), (std::vector<std::string>{"9202"}));
}

TEST_F(ResumenesTest, IncidenceReportListsEachIncidenceInItsColours) {
  // The values above 255 are there to test the conversion: 300 keeps its low 8 bits as 44, and 258
  // becomes 2.
  Ejecuta("Update CatalogoIncidencias Set Red = 300, Green = 10, Blue = 20, FontRed = 1, FontGreen = 2, FontBlue = 258 "
          "Where ClaveIncidencia = 900");
  AddIncidencia(9201, 0, 'A', 900);
  AddIncidencia(9201, 0, 'B', 903);
  // Five incidences are written and three are listed. A code without a catalogue row still
  // appears, with an empty description and no colour, while the employee with status 2 and the key
  // without an employee row drop out.
  AddIncidencia(9201, 1, 'A', 777);   // no catalogue row
  AddIncidencia(9203, 1, 'A', 900);   // status 2
  AddIncidencia(9299, 1, 'A', 900);   // no employee row
  TfraReporteIncidencias r(state_);
  Carga(r, 0, 3);
  // Ordered by employee and date only: the two slots of one day come in either order.
  auto filas = Filas(r, {"Incidencia", "ClaveIncidencia", "DescripcionIncidenciaCorta", "Tipo"});
  ASSERT_EQ(filas.size(), 3u);
  EXPECT_EQ(filas[2], "9201|A|777||Manual");
  // Only the first two rows are sorted, since they share a day and their order is not fixed. The
  // third was checked in its place before this.
  std::sort(filas.begin(), filas.begin() + 2);
  EXPECT_EQ(filas, (std::vector<std::string>{"9201|A|900|Clase 0|Manual", "9201|B|903|Clase 3|Manual",
                                             "9201|A|777||Manual"}));
  const int fecha = r.gcAsistencia->ColumnByCaption("Fecha");
  EXPECT_EQ(ui::ValueText(r.gcAsistencia->Cell(0, fecha)), Dia(0).Format("dd/MM/yyyy"));
  const int corta = r.gcAsistencia->ColumnByCaption("Desc. Corta");
  // The row with the coloured code may be 0 or 1 for the same reason, so it is looked up before
  // its style is read.
  const int fila900 = ui::ValueText(r.Datos().Valor(0, "ClaveIncidencia")) == "900" ? 0 : 1;
  const ui::CellStyle pintada = r.gcAsistencia->StyleOf(fila900, corta);
  ASSERT_TRUE(pintada.back && pintada.font);
  EXPECT_EQ(*pintada.back, (ui::Colour{44, 10, 20})) << "the low 8 bits of each part";
  EXPECT_EQ(*pintada.font, (ui::Colour{1, 2, 2}));
  EXPECT_FALSE(r.gcAsistencia->StyleOf(2, corta).back);
  EXPECT_FALSE(r.gcAsistencia->StyleOf(0, fecha).back);
  EXPECT_NE(r.Plantillas()[0].builtIn.find("FormatDate(FECHAINCIDENCIA, 'dd/mm/yyyy')"), std::string::npos);
}

}  // namespace
