// Workbooks built to make a reader run away or read outside its buffers
// (kept in tests/hostile/workbooks) are refused with the reader's message or
// read within the bounds; and the bounds themselves: which sheets are read,
// rows and columns cut, and the budgets of cells and shared strings.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include "ReadBounds.h"
#include "SheetFixtures.h"
#include "SheetReader.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::test;
using sheets::Cell;
using sheets::ReadBounds;
using sheets::Sheet;

namespace {

const std::vector<std::string> kPages = {"Empleados", "Departamentos", "Puestos"};

ReadBounds ImportBounds() { return ReadBounds{10001, kPages}; }

std::string Hostile(const std::string& name) { return std::string(MARVEK_HOSTILE_DIR) + "/workbooks/" + name; }

TEST(HostileWorkbook, IsRefusedWithTheReadersMessage) {
  const struct {
    const char* file;
    const char* why;
  } casos[] = {
      {"dense50.xlsx", "celdas con datos"},
      {"sstbomb.xlsx", "textos compartidos"},
      {"row1-cells.xlsx", "el archivo está dañado (xl/worksheets/sheet1.xml)"},
      {"laughs.xlsx", "el XML de xl/sharedStrings.xml está dañado"},
      {"string-length-overread.xls", "dañado"},
      {"record-length-overread.xls", "dañado"},
      {"failed-open.xls", "dañado"},
  };
  for (const auto& c : casos) {
    const std::string path = Hostile(c.file);
    try {
      sheets::ReadWorkbook(path, ImportBounds());
      ADD_FAILURE() << c.file << " was read";
    } catch (const sheets::SheetError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("No se pudo leer el libro " + path + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << c.file << ": " << message;
    }
  }
}

TEST(HostileWorkbook, CellsFarDownAreNotRead) {
  // Eight sheets with one cell each at the last row of a sheet: a well-formed
  // workbook, read as three sheets with nothing inside the rows asked for.
  const std::vector<Sheet> libro = sheets::ReadWorkbook(Hostile("xlsbomb8.xls"), ImportBounds());
  ASSERT_EQ(libro.size(), sheets::kMaxSheetsRead);
  for (const Sheet& s : libro) EXPECT_TRUE(s.rows.empty()) << s.name;
}

TEST(SheetBounds, ChoosesTheNamedSheetsOrTheFirstThree) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::size_t> chosen;
  } casos[] = {
      {{"Hoja1", " puestos ", "Otra", "EMPLEADOS"}, {1, 3}},
      {{"A", "B", "C", "D", "E"}, {0, 1, 2}},
      {{"Empleados", "Empleados", "Empleados", "Empleados"}, {0, 1, 2}},
      {{"Solo"}, {0}},
      {{}, {}},
  };
  for (const auto& c : casos) EXPECT_EQ(sheets::ChooseSheets(c.names, ImportBounds()), c.chosen) << c.names.size();
}

class WrittenBounds : public ::testing::TestWithParam<SheetFormat> {};

TEST_P(WrittenBounds, ReadsOnlyTheChosenSheetsRowsAndColumns) {
  TempDir dir;
  const std::string path = dir.File("libro" + ExtensionOf(GetParam()));
  std::vector<Sheet> libro;
  for (const char* name : {"Otra", "Puestos", "Extra1", "Extra2", "Empleados"}) libro.push_back({name, {}});
  libro[4].rows = {{std::string("Clave")}, {1.0}, {2.0}, {3.0}};
  libro[1].rows = {{std::string("Clave")}, {7.0}};
  WriteSheets(GetParam(), path, libro);

  const std::vector<Sheet> leido = sheets::ReadWorkbook(path, ReadBounds{3, kPages});
  ASSERT_EQ(leido.size(), 2u);
  EXPECT_EQ(leido[0], libro[1]);
  EXPECT_EQ(leido[1].name, "Empleados");
  EXPECT_EQ(leido[1].rows, (std::vector<std::vector<Cell>>{{std::string("Clave")}, {1.0}, {2.0}}));
  EXPECT_EQ(sheets::ReadWorkbook(path, 10).size(), sheets::kMaxSheetsRead);
}

INSTANTIATE_TEST_SUITE_P(Formats, WrittenBounds,
                         ::testing::Values(SheetFormat::Xls, SheetFormat::Xlsx, SheetFormat::XlsxInlineStrings));

TEST(SheetBounds, CellsPastTheLastColumnAreLeftOut) {
  for (const SheetFormat format : {SheetFormat::Xls, SheetFormat::Xlsx}) {
    TempDir dir;
    const std::string path = dir.File("ancho" + ExtensionOf(format));
    Sheet ancha{"Empleados", {std::vector<Cell>(sheets::kMaxColumnsRead, Cell(1.0))}};
    WriteSheets(format, path, {ancha});
    EXPECT_EQ(sheets::ReadWorkbook(path, ImportBounds())[0], ancha);
  }
  // .xlsx has columns past the 256th: they are not kept.
  TempDir dir;
  const std::string path = dir.File("ancho.xlsx");
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Empleados");
  worksheet_write_number(sheet, 0, 0, 1, nullptr);
  worksheet_write_number(sheet, 0, static_cast<lxw_col_t>(sheets::kMaxColumnsRead), 2, nullptr);
  worksheet_write_number(sheet, 0, 16000, 3, nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  EXPECT_EQ(sheets::ReadWorkbook(path, ImportBounds())[0].rows, (std::vector<std::vector<Cell>>{{1.0}}));
}

TEST(SheetBounds, TooManyCellsIsRefusedInEachFormat) {
  // One cell more than the budget, over three sheets of whole rows and columns.
  for (const SheetFormat format : {SheetFormat::Xls, SheetFormat::Xlsx}) {
    TempDir dir;
    const std::string path = dir.File("lleno" + ExtensionOf(format));
    const std::size_t perSheet = sheets::kMaxCells / 3 + 1;
    const std::size_t columns = 200, rows = perSheet / columns + 1;
    std::vector<Sheet> libro;
    for (const char* name : {"Empleados", "Departamentos", "Puestos"})
      libro.push_back({name, std::vector<std::vector<Cell>>(rows, std::vector<Cell>(columns, Cell(1.0)))});
    WriteSheets(format, path, libro);
    try {
      sheets::ReadWorkbook(path, ImportBounds());
      ADD_FAILURE() << ExtensionOf(format) << " was read";
    } catch (const sheets::SheetError& e) {
      EXPECT_NE(std::string(e.what()).find("celdas con datos"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
