/*
 * Checks the grid export at two levels. The four export functions run against a scripted host:
 * they ask for a file name, write the file under the busy cursor and hand it to the desktop, and
 * the host's records show the order and the outcome. The writers are then called directly: text,
 * XML and HTML output is compared as strings, and workbooks are read back with xlrd and with the
 * program's own sheet reader. Most tests share SampleGrid, whose awkward cells bring out how the
 * formats differ. The host's records pile up, so tests that loop over formats start each pass with
 * a fresh one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppPath.h"
#include "GridExport.h"
#include "GridWriters.h"
#include "ReadBack.h"
#include "SheetReader.h"
#include "support/TempDir.h"

namespace marvek {
namespace {

namespace fs = std::filesystem;

// Stands in for the dialog service and the desktop: answers the save dialog
// with a scripted name and records everything else.
class FakeHost : public GridExportHost {
public:
  // No value stands for a cancelled dialog; a string is handed back exactly as set, so a test can
  // return blanks or a pattern.
  std::optional<std::string> answer;
  std::vector<SaveFileRequest> requests;
  std::vector<std::string> messages;
  std::vector<std::string> opened;
  // Each switch of the cursor in order: true then false means it was set busy and restored.
  std::vector<bool> cursor;

  std::optional<std::string> AskSaveFileName(const SaveFileRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SetBusyCursor(bool busy) override { cursor.push_back(busy); }
  void OpenWithDesktop(const std::string& path) override { opened.push_back(path); }
};

using ExportFunction = void (*)(const GridSnapshot&, const std::string&, GridExportHost&);

struct FormatCase {
  const char* name;
  ExportFunction run;
  // Held without its dot, because the expected file pattern is built as "*." plus this text.
  const char* extension;
  const char* filter;
  // Excel alone says nothing when its dialog is cancelled. The silence covers the cancel only: a
  // blank name brings up the message in all four formats.
  bool cancelIsSilent;
};

const FormatCase kFormats[] = {
    {"HTML", ExportaGridHTML, "html", " | *.html", false},
    {"XML", ExportaGridXML, "xml", " | *.xml", false},
    {"TXT", ExportaGridTXT, "txt", " | *.txt", false},
    {"Excel", ExportaGridExcel, "xls", "Excel | *.xls", true},
};

GridSnapshot SampleGrid() {
  GridSnapshot grid;
  // Horas asks for two decimals, so 0.3333 shows as 0.33 in text and HTML, while XML and the
  // workbook keep the full number.
  grid.columns = {{"Nombre", 120, GridColumnKind::Text},
                  {"Días", 50, GridColumnKind::Number},
                  {"Horas", 60, GridColumnKind::Number, 2},
                  {"Fecha", 80, GridColumnKind::Date},
                  {"Entrada", 110, GridColumnKind::DateTime}};
  // The first row has characters that markup must escape. The second has a tab and a line break
  // inside a cell, and holds three cells for five columns, so each writer must treat the missing
  // ones as blank.
  grid.rows = {
      {GridCell::OfText("José Pérez & Hijos <Ñ>"), GridCell::OfNumber(15), GridCell::OfNumber(0.3333),
       GridCell::OfDate(DateTime::FromParts(2026, 12, 18)), GridCell::OfDate(DateTime::FromParts(2026, 12, 18, 8, 5))},
      {GridCell::OfText("Ana\tMaría\nLópez"), GridCell::OfNumber(1.5), GridCell::Blank()},
  };
  return grid;
}

class GridExportTest : public ::testing::Test {
protected:
  void SetUp() override { test::PrepareProgramFolder(dir_); }
  // Must match the folder the export works out from the program folder, which SetUp points at the
  // temporary directory.
  std::string ExportFolder() const { return dir_.Path() + "Exportaciones/"; }
  test::TempDir dir_;
  FakeHost host_;
};

TEST_F(GridExportTest, EachFormatAsksInExportacionesWritesAndOpens) {
  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.name);
    // Removing the folder each time makes every format create it for itself and not rely on the
    // one before.
    fs::remove_all(ExportFolder());
    host_ = FakeHost();
    host_.answer = ExportFolder() + "Empleados." + f.extension;
    f.run(SampleGrid(), "Exportar Empleados", host_);
    ASSERT_EQ(host_.requests.size(), 1u);
    const SaveFileRequest& r = host_.requests[0];
    EXPECT_EQ(r.title, "Exportar Empleados");
    EXPECT_EQ(r.folder, ExportFolder());
    EXPECT_EQ(r.defaultExtension, f.extension);
    EXPECT_EQ(r.fileName, std::string("*.") + f.extension);
    EXPECT_EQ(r.filter, f.filter);
    EXPECT_TRUE(fs::is_regular_file(*host_.answer));
    EXPECT_EQ(host_.opened, std::vector<std::string>{*host_.answer});
    // The cursor is switched on once and off once around the write.
    EXPECT_EQ(host_.cursor, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host_.messages.empty());
  }
}

TEST_F(GridExportTest, CancelOrBlankNameWritesNothing) {
  for (const auto& f : kFormats) {
    // Three answers that name no file: a cancel, blanks, and a name that is still a pattern, like
    // the one the dialog starts with.
    for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("   "),
                                              std::optional<std::string>(ExportFolder() + "*.xls")}) {
      SCOPED_TRACE(std::string(f.name) + " / " + answer.value_or("(cancelado)"));
      host_ = FakeHost();
      host_.answer = answer;
      f.run(SampleGrid(), "Exportar", host_);
      // A cancel in Excel expects no message, a cancel in HTML expects one, and blanks or "*.xls"
      // expect one in both.
      const bool silent = !answer && f.cancelIsSilent;
      EXPECT_EQ(host_.messages,
                silent ? std::vector<std::string>{} : std::vector<std::string>{"Seleccione un Nombre de Archivo"});
      EXPECT_TRUE(host_.opened.empty());
      // The name is checked before any work starts, so the busy cursor never appears.
      EXPECT_TRUE(host_.cursor.empty());
    }
  }
  EXPECT_TRUE(fs::is_empty(ExportFolder()));  // created on the first export, still empty
}

TEST_F(GridExportTest, BareNameGoesToExportacionesWithTheFormatsExtension) {
  // The blanks around the name are trimmed, then the folder and the extension are added, giving
  // Exportaciones/Checadas.txt.
  host_.answer = "  Checadas  ";
  ExportaGridTXT(SampleGrid(), "Exportar", host_);
  EXPECT_EQ(host_.opened, std::vector<std::string>{ExportFolder() + "Checadas.txt"});
  EXPECT_TRUE(fs::is_regular_file(ExportFolder() + "Checadas.txt"));
}

TEST_F(GridExportTest, WriteFailureReachesTheCallerWithTheCursorRestored) {
  // The folder no-existe is missing and is not created for the operator, so the file cannot be
  // opened for writing.
  host_.answer = ExportFolder() + "no-existe/Reporte.html";
  EXPECT_THROW(ExportaGridHTML(SampleGrid(), "Exportar", host_), std::runtime_error);
  // The cursor must be restored even when the write throws, or the window would stay busy after
  // the error. The desktop is not asked to open the file.
  EXPECT_EQ(host_.cursor, (std::vector<bool>{true, false}));
  EXPECT_TRUE(host_.opened.empty());
}

TEST(GridWriters, TextIsTabSeparatedWithDisplayValues) {
  // A tab or line break inside a cell becomes a space, since either would shift the columns or
  // split the row. The short row still gets its tabs: 1.5 is followed by three, for the three
  // empty columns.
  EXPECT_EQ(GridToText(SampleGrid()),
            "Nombre\tDías\tHoras\tFecha\tEntrada\r\n"
            "José Pérez & Hijos <Ñ>\t15\t0.33\t18/12/2026\t18/12/2026 08:05:00\r\n"
            "Ana María López\t1.5\t\t\t\r\n");
}

TEST(GridWriters, XmlCarriesValuesOtherProgramsReadBack) {
  // Values are written for programs and not for display: 0.3333 keeps its digits, and dates take
  // the ISO form with a time even in a date column. The missing cells of the short row appear as
  // empty elements, so each row has five.
  EXPECT_EQ(GridToXml(SampleGrid()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<grid>\n  <columns>\n"
            "    <column caption=\"Nombre\" kind=\"text\" width=\"120\"/>\n"
            "    <column caption=\"Días\" kind=\"number\" width=\"50\"/>\n"
            "    <column caption=\"Horas\" kind=\"number\" width=\"60\"/>\n"
            "    <column caption=\"Fecha\" kind=\"date\" width=\"80\"/>\n"
            "    <column caption=\"Entrada\" kind=\"datetime\" width=\"110\"/>\n"
            "  </columns>\n  <rows>\n"
            "    <row><cell>José Pérez &amp; Hijos &lt;Ñ&gt;</cell><cell>15</cell><cell>0.3333</cell>"
            "<cell>2026-12-18T00:00:00</cell><cell>2026-12-18T08:05:00</cell></row>\n"
            "    <row><cell>Ana\tMaría\nLópez</cell><cell>1.5</cell><cell/><cell/><cell/></row>\n"
            "  </rows>\n</grid>\n");
}

TEST(GridWriters, HtmlTableHoldsEscapedCaptionsAndCells) {
  const std::string html = GridToHtml(SampleGrid(), "Empleados");
  // HTML uses the display values, like the text format, and aligns numbers to the right; the
  // second argument becomes the page title.
  for (const char* part : {"<meta charset=\"utf-8\">", "<title>Empleados</title>", "<th style=\"width:50px\">Días</th>",
                           "<tr><td>José Pérez &amp; Hijos &lt;Ñ&gt;</td><td align=\"right\">15</td>"
                           "<td align=\"right\">0.33</td><td>18/12/2026</td><td>18/12/2026 08:05:00</td></tr>",
                           "<td align=\"right\">1.5</td><td></td><td></td><td></td></tr>"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
}

TEST(GridWriters, WorkbookHoldsTypedCellsReadBackByXlrd) {
  test::TempDir dir;
  // The sheet takes its name from the file. Excel does not allow square brackets in sheet names,
  // so they are expected back as underscores.
  const std::string path = dir.File("Empleados [activos].xls");
  WriteGridXls(SampleGrid(), path);
  auto v = test::ReadWithXlrd(path);
  EXPECT_EQ(v["warnings"], "0");
  // Widths in an xls file count 1/256 of a character. The expected values fit 7 pixels to a
  // character: 120 x 256 / 7 gives 4388 and 50 x 256 / 7 gives 1828, with the fraction dropped.
  const std::map<std::string, std::string> expected = {
      {"S0.name", "Empleados _activos_"},
      {"S0.A1.value", "Nombre"}, {"S0.A1.bold", "1"}, {"S0.B1.value", "Días"}, {"S0.E1.bold", "1"},
      {"S0.A2.value", "José Pérez & Hijos <Ñ>"}, {"S0.A2.bold", "0"},
      {"S0.B2.type", "number"}, {"S0.B2.value", "15.0"}, {"S0.B2.format", "General"},
      {"S0.C2.value", "0.3333"}, {"S0.C2.format", "0.00"},
      {"S0.D2.type", "date"}, {"S0.D2.datetime", "2026-12-18 00:00:00"}, {"S0.D2.format", "dd/mm/yyyy"},
      {"S0.E2.datetime", "2026-12-18 08:05:00"}, {"S0.E2.format", "dd/mm/yyyy hh:mm:ss"},
      {"S0.A3.value", "Ana\tMaría\nLópez"}, {"S0.B3.value", "1.5"}, {"S0.rows", "3"},
      {"S0.col.0.width", "4388"}, {"S0.col.1.width", "1828"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(v[key], value) << key;
  EXPECT_EQ(v.count("S0.C3.type"), 0u);  // an empty cell stays empty
}

// What the grid export writes, the workbook import reads back cell for cell;
// an empty text cell (a grid's blank name or code) comes back empty.
TEST(GridWriters, TheWorkbookImportReadsBackWhatTheExportWrote) {
  test::TempDir dir;
  const std::string path = dir.File("Empleados.xls");
  GridSnapshot grid = SampleGrid();
  // Adds blank text at both ends of a row. The first must keep its place so that 7 stays in the
  // second column; the last may vanish.
  grid.rows.push_back({GridCell::OfText(""), GridCell::OfNumber(7), GridCell::OfText("")});
  WriteGridXls(grid, path);
  const std::vector<sheets::Sheet> book = sheets::ReadWorkbook(path, 100);
  ASSERT_EQ(book.size(), 1u);
  using C = sheets::Cell;
  // Rows come back cut after their last filled cell: the short row has two cells, and the added
  // one has an empty cell followed by 7. Numbers compare as doubles, as a workbook stores them.
  const std::vector<std::vector<C>> expected = {
      {C("Nombre"), C("Días"), C("Horas"), C("Fecha"), C("Entrada")},
      {C("José Pérez & Hijos <Ñ>"), C(15.0), C(0.3333), C(DateTime::FromParts(2026, 12, 18)),
       C(DateTime::FromParts(2026, 12, 18, 8, 5))},
      {C("Ana\tMaría\nLópez"), C(1.5)},
      {C(), C(7.0)},
  };
  EXPECT_EQ(book[0].rows, expected);
}

TEST(GridWriters, WorkbookRefusesAGridTallerThanASheetAndKeepsWideColumnsInRange) {
  test::TempDir dir;
  GridSnapshot grid;
  grid.columns = {{"Clave", 3000}};
  // An xls sheet has room for 65536 rows and the captions take one, so 65536 data rows are one too
  // many. After the pop_back, 65535 rows plus the captions fill the sheet exactly.
  grid.rows.resize(65536, {GridCell::OfNumber(1)});
  EXPECT_THROW(WriteGridXls(grid, dir.File("grande.xls")), std::length_error);
  grid.rows.pop_back();
  WriteGridXls(grid, dir.File("grande.xls"));
  auto v = test::ReadWithXlrd(dir.File("grande.xls"));
  EXPECT_EQ(v["S0.rows"], "65536");
  EXPECT_EQ(v["S0.col.0.width"], "65462");  // 255 characters, the widest Excel allows
}

}  // namespace
}  // namespace marvek
