// The Human Site workbook from the panel of the attendance report on the
// test server, read back with xlrd and LibreOffice.
#include <gtest/gtest.h>

#include "HumanSite.h"
#include "ReadBack.h"
#include "ReportsFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class HumanSiteTest : public ReportsTest {};

TEST_F(HumanSiteTest, RowsOfIncidencesInSlotAAndAbsences) {
  AddEmpleado({9001, "Ana", "Pérez", "Luna"});
  for (int d = 0; d < 4; ++d) PlanDia(d, 2);
  AddAsistencia(9001, 1, {2, 'S', 'S'});
  AddAsistencia(9001, 2, {2, 'S', 'S'});
  AddIncidencia(9001, 1, 'A', 900);
  AddIncidencia(9001, 2, 'B', 901);
  AddIncidencia(9001, 3, 'A', 903);
  auto r = Reporte();
  Carga(*r, 0, 3);
  r->PopupMenuImprimir->Find("mnuHumanSite")->Click();
  EXPECT_TRUE(r->pnlHumanSite->Visible());
  EXPECT_EQ(r->edAnio->Text(), std::to_string(Dia(0).Year()));
  EXPECT_EQ(r->edProceso->Text(), "ORDINARIO");
  r->edGrupoEmpresarial->SetText("GRUPO");
  r->edPeriodo->SetText("12");
  const std::string path = dir_.File("humansite.xls");
  ui.AnswerFileDialog(path);
  r->btnGenerarReporteHumanSite->Click();
  EXPECT_FALSE(r->pnlHumanSite->Visible());
  auto x = ReadWithXlrd(path);
  EXPECT_EQ(x["S0.name"], "Marvek 3.2 (Reporte de Human Si");
  EXPECT_EQ(x["S0.D1.value"], "NÚMERO DE EMPLEADO");
  EXPECT_EQ(x["S0.A1.font"], "Calibri");
  EXPECT_EQ(x["S0.A1.fontcolour"], "9");  // white
  EXPECT_EQ(x["S0.rows"], "4");           // heading, the absence, slot A on day 1, day 3
  EXPECT_EQ(x["S0.A2.value"], "GRUPO");
  EXPECT_EQ(x["S0.C2.value"], "ORDINARIO");
  EXPECT_EQ(x["S0.D2.value"], "9001.0");
  EXPECT_EQ(x["S0.F2.value"], "12");
  EXPECT_EQ(x["S0.G2.value"], "FINJ");
  EXPECT_EQ(x["S0.H2.value"], Dia(0).Format("dd/MM/yy"));
  EXPECT_EQ(x["S0.I2.value"], "1.0");
  EXPECT_EQ(x["S0.G3.value"], "Clase 0");
  EXPECT_EQ(x["S0.G4.value"], "Clase 3");  // an absence with an incidence carries its short description
  EXPECT_EQ(x["S0.H4.value"], Dia(3).Format("dd/MM/yy"));
  const auto rows = ParseCsv(LibreOfficeCsv(path, {"Marvek 3.2 (Reporte de Human Si"}).at(0));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].at(6), "Clase 0");
}

}  // namespace
