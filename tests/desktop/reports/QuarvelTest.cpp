// The Quarvel workbook from the attendance report on the test server: day
// codes, the paid days as a formula or a number, the overtime hours, the
// department rows; read back with xlrd and LibreOffice.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "Quarvel.h"
#include "ReadBack.h"
#include "ReportsFixture.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::reports;

namespace {

class QuarvelTest : public ReportsTest {
 protected:
  void SetUp() override {
    AddEmpleado({9001, "Ana", "Pérez", "Luna", 90, 1});
    AddEmpleado({9002, "Zoe", "Alba", "Cruz", 90, 2});
    AddEmpleado({9003, "Beto", "Mora", "Gil", 90, 1});
    for (int d = 0; d < 7; ++d) {
      PlanDia(d, 2);
      AddAsistencia(9001, d, {2, 'S', 'S'});
      AddAsistencia(9003, d, {2, 'S', 'S'});
    }
    Db() << "Update Asistencia Set MinutosPorTrabajar = 480";
    Db() << "Update Asistencia Set TiempoExtraAutorizado = 120 Where ClaveEmpleado = 9001 and NumAsistencia = 5";
    Db().commit();
    Db().begin();
    AddIncidencia(9002, 0, 'A', 200);
    AddIncidencia(9002, 1, 'A', 903);
    AddIncidencia(9002, 2, 'A', 901);
    AddFestivo(3);
  }
};

TEST_F(QuarvelTest, TheWorkbookOfAWeek) {
  auto r = Reporte();
  Carga(*r, 0, 6);
  const std::string path = dir_.File("quarvel.xls");
  ui.AnswerFileDialog(path);
  r->PopupMenuImprimir->Find("mnuQuarvel")->Click();
  EXPECT_FALSE(r->bQuarvel);
  EXPECT_TRUE(r->cbOdenarPorDepartamento->Checked());
  auto x = ReadWithXlrd(path);
  EXPECT_EQ(x["S0.name"], "Marvek 3 (Quarvel)");
  EXPECT_EQ(x["S0.B1.value"], TituloQuarvel(Dia(0), Dia(6)));
  EXPECT_EQ(x["S0.B1.bold"], "1");
  EXPECT_EQ(x["S0.C2.value"], "NOMBRE");
  EXPECT_EQ(x["S0.D3.format"], "MMM");
  EXPECT_EQ(x["S0.E3.format"], "dd");
  EXPECT_EQ(x["S0.R3.value"], "T.D.S.T");
  EXPECT_EQ(x["S0.S3.value"], "T.EXT");
  EXPECT_EQ(x["S0.B4.value"], "Dirección General");
  // 9001: every day attended and two hours of overtime: the days of the range and the hours.
  EXPECT_EQ(x["S0.A5.value"], "9001.0");
  EXPECT_EQ(x["S0.D5.value"], "A");
  EXPECT_EQ(x["S0.I5.value"], "2.0");
  EXPECT_EQ(x["S0.I5.format"], "00");
  EXPECT_EQ(x["S0.R5.value"], "7.0");
  EXPECT_EQ(x["S0.S5.value"], "2.0");
  EXPECT_EQ(x["S0.R5.format"], "#,##0.00");
  EXPECT_EQ(x["S0.R5.borders"], "1,1,1,1");
  // 9003: every day attended, no overtime: the formula, evaluating to 7.
  EXPECT_EQ(x["S0.R6.value"], "7.0");
  EXPECT_EQ(x["S0.B7.value"], "Dirección Comercial");
  // 9002: vacation, absence by incidence, justified entry, holiday, absences.
  EXPECT_EQ(x["S0.D8.value"], "VC");
  EXPECT_EQ(x["S0.F8.value"], "F");
  EXPECT_EQ(x["S0.H8.value"], "Clase 1");
  EXPECT_EQ(x["S0.J8.value"], "FE");
  EXPECT_EQ(x["S0.L8.value"], "F");
  EXPECT_EQ(x["S0.page.zoom"], "35");
  const auto formulas = ParseCsv(LibreOfficeCsv(path, {"Marvek 3 (Quarvel)"}, true).at(0));
  ASSERT_GE(formulas.size(), 8u);
  EXPECT_EQ(formulas[5].at(17), "=56*7/56");
  EXPECT_EQ(formulas[7].at(17), "=22*7/66");
  const auto values = ParseCsv(LibreOfficeCsv(path, {"Marvek 3 (Quarvel)"}).at(0));
  EXPECT_EQ(values[7].at(17), "2.33");
}

TEST(QuarvelTexts, TitleAndNumbersInFormulas) {
  EXPECT_EQ(TituloQuarvel(DateTime::FromParts(2026, 3, 2), DateTime::FromParts(2026, 3, 8)),
            "NOMINA DEL 02 DE MARZO AL 08 DE MARZO DE 2026");
  EXPECT_EQ(TituloQuarvel(DateTime::FromParts(2025, 12, 29), DateTime::FromParts(2026, 1, 4)),
            "NOMINA DEL 29 DE DICIEMBRE 2025 AL 04 DE ENERO 2026 DE 2026");
  EXPECT_EQ(NumeroEnFormula(44.5), "44.5");
  EXPECT_EQ(NumeroEnFormula(56), "56");
  EXPECT_EQ(NumeroEnFormula(2650 / 60.0), "44.1666666666667");
}

}  // namespace
