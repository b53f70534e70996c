// The workbook readers: workbooks of each format written by another writer
// (and as LibreOffice saves them) read back cell for cell (text with
// accents, whole and fractional numbers, dates, gaps, sheet names and order,
// the row limit); damaged, missing and unknown files fail with a message
// naming the file; date formats and serials.
#include <gtest/gtest.h>

#include <zip.h>

#include <fstream>

#include "ReadBack.h"
#include "SheetFixtures.h"
#include "SheetReader.h"
#include "Worksheet.h"
#include "XlsxReader.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::test;
using sheets::Cell;
using sheets::Sheet;

namespace {

const SheetFormat kFormats[] = {SheetFormat::Xls, SheetFormat::Xlsx, SheetFormat::XlsxInlineStrings};

std::string Name(SheetFormat f) {
  return f == SheetFormat::Xls ? "xls" : f == SheetFormat::Xlsx ? "xlsx" : "xlsx inline";
}

std::vector<Sheet> Sample() {
  Sheet empleados{"Empleados",
                  {{std::string("ClaveEmpleado"), std::string("Nombre"), std::string("Fecha")},
                   {15.0, std::string("Núñez O'Brien"), DateTime::FromParts(2020, 2, 3)},
                   {-2.0, std::string(" "), DateTime::FromParts(1960, 1, 1)},
                   {},
                   {123.25, Cell(), std::string("  con blancos  ")}}};
  Sheet vacia{"Hoja Vacía", {}};
  Sheet puestos{"Puestos", {{std::string("Clave")}, {1e12}}};
  return {empleados, vacia, puestos};
}

TEST(SheetReader, ReadsBackWhatEachWriterWrote) {
  for (SheetFormat format : kFormats) {
    TempDir dir;
    const std::string path = dir.File("libro" + ExtensionOf(format));
    WriteSheets(format, path, Sample());
    EXPECT_EQ(sheets::ReadWorkbook(path, 100), Sample()) << Name(format);
    // The row limit: rows past it are not read.
    const std::vector<Sheet> two = sheets::ReadWorkbook(path, 2);
    ASSERT_EQ(two.size(), 3u) << Name(format);
    EXPECT_EQ(two[0].rows.size(), 2u) << Name(format);
    EXPECT_EQ(two[0].rows[1], Sample()[0].rows[1]) << Name(format);
  }
}

TEST(SheetReader, ReadsWorkbooksAsLibreOfficeSavesThem) {
  TempDir dir;
  const std::string source = dir.File("origen.xls");
  WriteSheets(SheetFormat::Xls, source, Sample());
  const struct {
    const char* filter;
    const char* extension;
  } salidas[] = {{"xlsx:Calc MS Excel 2007 XML", "xlsx"}, {"xls:MS Excel 97", "xls"}};
  for (const auto& s : salidas) {
    const std::string path = LibreOfficeConvert(source, s.filter, s.extension, dir.Path());
    EXPECT_EQ(sheets::ReadWorkbook(path, 100), Sample()) << s.extension;
  }
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A good .xlsx whose first sheet's XML is cut off.
void BreakSheetXml(const std::string& path) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), 0, &error);
  ASSERT_NE(z, nullptr);
  static const char broken[] = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>";
  zip_source_t* src = zip_source_buffer(z, broken, sizeof broken - 1, 0);
  ASSERT_GE(zip_file_add(z, "xl/worksheets/sheet1.xml", src, ZIP_FL_OVERWRITE), 0);
  ASSERT_EQ(zip_close(z), 0);
}

TEST(SheetReader, DamagedMissingAndUnknownFilesFailNamingTheFile) {
  TempDir dir;
  struct Caso {
    std::string file;
    std::string why;
  };
  std::vector<Caso> casos;
  for (SheetFormat format : kFormats) {
    const std::string good = dir.File("bueno-" + Name(format) + ExtensionOf(format));
    WriteSheets(format, good, Sample());
    const std::string bytes = ReadBytes(good);
    const std::string cut = dir.File("cortado-" + Name(format) + ExtensionOf(format));
    WriteBytes(cut, bytes.substr(0, bytes.size() / 2));
    casos.push_back({cut, "dañado"});
  }
  const std::string text = dir.File("texto.xls");
  WriteBytes(text, "ClaveEmpleado;Nombre\n1;Ana\n");
  casos.push_back({text, "dañado"});
  const std::string textx = dir.File("texto.xlsx");
  WriteBytes(textx, "ClaveEmpleado;Nombre\n1;Ana\n");
  casos.push_back({textx, "dañado"});
  const std::string xml = dir.File("xml-roto.xlsx");
  WriteSheets(SheetFormat::Xlsx, xml, Sample());
  BreakSheetXml(xml);
  casos.push_back({xml, "el XML de xl/worksheets/sheet1.xml está dañado"});
  casos.push_back({dir.File("no-existe.xls"), "no existe"});
  casos.push_back({dir.File("no-existe.xlsx"), "no existe"});
  casos.push_back({dir.File("datos.csv"), "Solo se pueden abrir libros .xls y .xlsx"});
  for (const Caso& c : casos) {
    try {
      sheets::ReadWorkbook(c.file, 100);
      ADD_FAILURE() << c.file << " was read";
    } catch (const sheets::SheetError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.file), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
}

TEST(SheetReader, DateFormatsAndSerials) {
  struct Formato {
    int id;
    const char* code;
    bool date;
  } formatos[] = {{14, "", true},           {22, "", true},          {0, "", false},
                  {2, "", false},           {164, "dd/mm/yyyy", true}, {165, "[h]:mm", true},
                  {166, "0.00", false},     {167, "[Red]0.0", false}, {168, "\"d\"0", false},
                  {169, "#,##0 \\d", false}, {170, "yyyy-mm-dd hh:mm", true}};
  for (const Formato& f : formatos) EXPECT_EQ(sheets::IsDateFormat(f.id, f.code), f.date) << f.id << " " << f.code;
  for (const DateTime d : {DateTime::FromParts(1900, 1, 1), DateTime::FromParts(1900, 2, 28),
                           DateTime::FromParts(1900, 3, 1), DateTime::FromParts(2020, 2, 3, 8, 30, 15)})
    EXPECT_EQ(xls::FromExcelSerial(xls::ExcelSerial(d)), d) << d.ToIso();
  EXPECT_EQ(xls::FromExcelSerial(0.75), DateTime::FromParts(1899, 12, 30, 18));
  EXPECT_EQ(xls::FromExcelSerial(0, true), DateTime::FromParts(1904, 1, 1));
}

}  // namespace
