// The Brestano list from the loaded attendance report on the test server,
// read back with xlrd and LibreOffice.
#include <gtest/gtest.h>

#include <fstream>

#include "Brestano.h"
#include "ReadBack.h"
#include "ReportsFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Covers the list from both ends: one test passes the loaded report's data straight to the writer
// and reads the file back, the other goes through the print menu with nothing to list. In the
// file, titles and headings take rows 1 to 3 and the data starts at row 4.
class BrestanoTest : public ReportsTest {};

TEST_F(BrestanoTest, OneLinePerEmployeeAndDayWithItsSignatureBox) {
  // 9001 has the higher department number and the later surname, so its coming first shows that
  // the lines follow the employee key.
  AddEmpleado({9001, "Ana", "Pérez", "Luna", 90, 2});
  AddEmpleado({9002, "Zoe", "Alba", "Cruz", 90, 1});
  for (int d = 0; d < 3; ++d) PlanDia(d, 2);
  AddAsistencia(9001, 1, {2, 'S', 'N'});
  auto r = Reporte();
  Carga(*r, 0, 2);
  const std::string path = dir_.File("brestano.xls");
  reports::EscribeBrestano(r->Datos(), Dia(0), Dia(2), DateTime::FromParts(2026, 3, 9, 10, 5, 7), path);
  auto x = ReadWithXlrd(path);
  // The title is cut at 31 characters, the longest sheet name Excel accepts; the LibreOffice read
  // below needs the same cut name.
  EXPECT_EQ(x["S0.name"], "Marvek 3.2 (Reporte de Asistenc");
  EXPECT_EQ(x["S0.gridshown"], "0");
  EXPECT_EQ(x["S0.A1.value"], "Lista de Asistencia");
  EXPECT_EQ(x["S0.A1.size"], "12.0");
  EXPECT_EQ(x["S0.D1.value"], "Dirección Comercial");  // the first line's department only
  EXPECT_EQ(x["S0.A2.value"], "Emitido el 09/03/2026 10:05:07");
  EXPECT_EQ(x["S0.D2.value"], "Del " + Dia(0).Format("dd/MM/yyyy") + " al " + Dia(2).Format("dd/MM/yyyy"));
  EXPECT_EQ(x["S0.G3.value"], "Descripción Incidencia");
  EXPECT_EQ(x["S0.G3.wrap"], "1");
  EXPECT_EQ(x["S0.A3.bold"], "1");
  EXPECT_EQ(x["S0.row.2.height"], "28.0");
  EXPECT_EQ(x["S0.I1.value"], "CERTIFICO QUE LAS HORAS ANOTADAS HAN SIDO MARCADAS POR MI.");
  EXPECT_EQ(x["S0.I1.size"], "8.0");
  // Six lines: 9001's three days, then 9002's.
  EXPECT_EQ(x["S0.A4.value"], "9001.0");
  EXPECT_EQ(x["S0.C4.value"], "Falta");
  EXPECT_EQ(x["S0.D4.value"], "00:00");
  EXPECT_EQ(x["S0.E4.value"], "");
  EXPECT_EQ(x["S0.C5.value"], "Sin Salida");
  EXPECT_EQ(x["S0.E5.value"], Dia(1).AddHours(8).Format("dd/MM/yy HH:mm"));
  EXPECT_EQ(x["S0.F5.value"], "");
  // Three days for 9001 fill rows 4 to 6, so 9002 starts at row 7 and ends at row 9, which is
  // index 8 in the CSV rows.
  EXPECT_EQ(x["S0.A7.value"], "9002.0");
  EXPECT_EQ(x["S0.A4.font"], "Arial");
  EXPECT_EQ(x["S0.A4.fill"], "1");  // row 4, an even row number
  EXPECT_EQ(x["S0.A5.fill"], "0");
  EXPECT_EQ(x["S0.I4.fill"], "0");
  EXPECT_EQ(x["S0.I6.borders"], "1,1,1,1");
  EXPECT_EQ(x["S0.E14.value"], "FIRMA JEFE INMEDIATO");
  EXPECT_EQ(x["S0.F14.borders"], "0,0,1,0");
  EXPECT_EQ(x["S0.page.left"], "0.3");
  const auto rows = ParseCsv(LibreOfficeCsv(path, {"Marvek 3.2 (Reporte de Asistenc"}).at(0));
  ASSERT_GE(rows.size(), 9u);
  EXPECT_EQ(rows[8].at(1), "Zoe Alba Cruz");
}

TEST_F(BrestanoTest, AnEmptyReportWritesNoList) {
  auto r = Reporte();
  Carga(*r, 0, 2);
  // A path is ready for the dialog, so a missing file cannot be put down to a cancelled save.
  ui.AnswerFileDialog(dir_.File("nada.xls"));
  r->PopupMenuImprimir->Find("mnuBrestano")->Click();
  EXPECT_FALSE(std::ifstream(dir_.File("nada.xls")).good());
}

}  // namespace
