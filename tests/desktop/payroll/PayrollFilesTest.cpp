// The payroll programs' files byte for byte: NOI's two text files and
// CONTPAQi's fixed-width movement file (line ends, tabs, widths, trailing
// lines, Windows-1252, either decimal separator, refused values), and NOI's
// four workbooks read back with xlrd and LibreOffice.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ArchivoContPAQi.h"
#include "ArchivoExportado.h"
#include "ArchivosNOI.h"
#include "ReadBack.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::payroll;

namespace {

// A Monday, from which the expected dates are counted: one day on is 03/03/2026 and seven days on
// is 09/03/2026.
const DateTime kLunes = DateTime::FromParts(2026, 3, 2);

// The first row has every field filled; the second leaves out certificate, company percentage and
// incapacity, to show how each format writes an absent value.
std::vector<FilaFalta> Faltas() {
  FilaFalta a;
  a.referencia = "0012";
  a.tipoFalta = 7;
  a.pagaEmpresa = "S";
  a.porCienEmpresa = 60;
  a.certificadoIMSS = "C-1";
  a.porCienIMSS = 40.5;
  a.fechaINI = a.fechaFIN = kLunes;
  a.nombre = "Ana Pérez Luna";
  a.claveIncapacidad = 7;
  FilaFalta b;
  b.referencia = "25";
  b.tipoFalta = 2;
  b.pagaEmpresa = "N";
  // Below one per cent on purpose: the text file and the NOI 10 workbook leave it blank, while the
  // NOI 9 workbook writes 0.4.
  b.porCienIMSS = 0.4;
  b.fechaINI = b.fechaFIN = kLunes.AddDays(1);
  b.nombre = "Beto Mora Gil";
  return {a, b};
}

std::vector<FilaHorasExtra> Horas() {
  FilaHorasExtra h;
  h.referencia = "0012";
  // Wednesday's 0 and Thursday's empty value differ in the text file, as "0" against nothing; in
  // the workbooks both become 0.
  h.horas = {std::nullopt, 1.5, 0.3333, 0, std::nullopt, 2, std::nullopt};  // Sunday first
  h.nombre = "Ana Pérez Luna";
  return {h};
}

// Has to stay below kLunes: constants of one file are initialised in the order they are defined,
// and this one copies the date.
const EncabezadoHorasExtra kEncabezado{kLunes, 5, 8, false};

// Writes the lines with the real writer and reads the file in binary mode, so that no line end is
// translated before the comparison.
std::string Bytes(const std::vector<std::string>& lineas) {
  test::TempDir dir;
  const std::string path = dir.File("archivo.txt");
  reports::EscribeLineas(lineas, path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ArchivosNOI, AbsenceTextFile) {
  // Nine named fields need eight tabs between them; these nine more bring each line to 17 tabs,
  // that is 18 fields.
  const std::string tabs9(9, '\t');
  // "% falta" is 100 in both rows, whatever porCienEmpresa says: the first row has 60 there. The
  // second row's certificate, 0.4 per cent and incapacity come out as empty fields.
  std::string esperado =
      "Clave Trabajador\tTipo falta\t% falta\tCertificado imss\t% pagado por imss\tFecha inicio\tFecha fin\t"
      "Clave tipo de incapacidad\tObservaciones" + tabs9 + "\r\n" +
      "0012\t7\t100\tC-1\t40.5\t02/03/2026\t02/03/2026\t7\t" + tabs9 + "\r\n" +
      "25\t2\t100\t\t\t03/03/2026\t03/03/2026\t\t" + tabs9 + "\r\n";
  // The nine lines of tabs come after the rows whatever their number, so two rows give 12 lines
  // with the header and none give 10.
  for (int i = 0; i < 9; ++i) esperado += std::string(17, '\t') + "\r\n";
  EXPECT_EQ(Bytes(LineasFaltas(Faltas(), '.')), esperado);
  // Every line has 18 fields.
  for (const std::string& linea : LineasFaltas(Faltas(), '.')) EXPECT_EQ(std::count(linea.begin(), linea.end(), '\t'), 17);
  const std::string coma = Bytes(LineasFaltas(Faltas(), ','));
  EXPECT_NE(coma.find("\t40,5\t"), std::string::npos);
  // Nothing but the header and the nine lines of tabs without rows.
  EXPECT_EQ(LineasFaltas({}, '.').size(), 10u);
}

TEST(ArchivosNOI, OvertimeTextFile) {
  // \xE9 and \xE1 are é and á as single Windows-1252 bytes. The literal is split after \xE1
  // because a hex escape swallows every hex digit that follows, and b, a and d would all count.
  // The blanks after some day names belong to the expected header.
  const std::string esperado =
      "Clave trabajador\tSemana\tDiasXsemana\tHrsXdia\tLunes \tMartes\tMi\xE9rcoles \tJueves\tViernes\tS\xE1"
      "bado \tDomingo \r\n"
      "0012\t02/03/2026\t5\t8\t1.5\t0.3333\t0\t\t2\t\t\r\n";
  EXPECT_EQ(Bytes(LineasHorasExtra(Horas(), kEncabezado, '.')), esperado);
  // The row is Monday first while the input is Sunday first, so the first input value moves to the
  // end. The separator changes only the hours; an empty day stays an empty field.
  EXPECT_EQ(LineasHorasExtra(Horas(), kEncabezado, ',').at(1), "0012\t02/03/2026\t5\t8\t1,5\t0,3333\t0\t\t2\t\t");
  // The week, days and hours of the window at writing time, not those of the calculation.
  const EncabezadoHorasExtra otro{kLunes.AddDays(7), 6, 7, false};
  // The first 20 characters cover reference, week, days and hours with their tabs: 4 + 10 + 1 + 1
  // and four tabs.
  EXPECT_EQ(LineasHorasExtra(Horas(), otro, '.').at(1).substr(0, 20), "0012\t09/03/2026\t6\t7\t");
}

// A D line as the payroll program's layout spells it, in the C locale.
std::string LineaD(const char* clave, double valor, const char* fecha, bool cuenta = false) {
  // The widths add up to 147: 2 for "D ", then 23, 3, 2, 19, 34 and 15, a blank, 15, a blank, 4, a
  // blank and 27. The value therefore starts at offset 83. snprintf pads but does not cut text
  // that is too long, so the arguments must fit their fields.
  char text[200];
  // Ten characters of date and five of suffix fill the 15-wide field exactly.
  const std::string dia = std::string(fecha) + ",00:0";
  // A count is written as a whole number, right-aligned in the same 15 places, so the columns
  // after it don't move.
  if (cuenta)
    std::snprintf(text, sizeof text, "D %-23s%3d%2d%19s%-34s%15d %-15s %-4s %-27s", "Semanal", 5, 2, "", clave,
                  static_cast<int>(valor), dia.c_str(), "2026", "");
  else
    std::snprintf(text, sizeof text, "D %-23s%3d%2d%19s%-34s%15.2f %-15s %-4s %-27s", "Semanal", 5, 2, "", clave, valor,
                  dia.c_str(), "2026", "");
  return text;
}

std::string LineaE(const char* clave) {
  char text[200];
  // "E" with its seven blanks, the key in 7 places and 88 blanks make 103 characters.
  std::snprintf(text, sizeof text, "E       %-7s%-88s", clave, "");
  return text;
}

// The three movements of employee 12 stand together and share one E line. The blanks around R25
// must be trimmed, and 0.3333 comes out as 0.33.
std::vector<Movimiento> Movimientos() {
  return {{12, "Ana", kLunes, "Faltas injustificadas", "Falta", 1, "R12"},
          {12, "Ana", kLunes.AddDays(1), "RET", "Retardo", 1.35, "R12"},
          {12, "Ana", kLunes.AddDays(1), "HE2", "", 9, "R12"},
          {25, "Beto", kLunes.AddDays(2), "HE3", "", 0.3333, " R25 "}};
}

// Sets only type and period. The rest keeps the struct's defaults, which the first test relies on:
// reference as key, late arrivals as hours and minutes, and a decimal point.
EncabezadoContPAQi Encabezado() {
  EncabezadoContPAQi e;
  e.tipoNomina = "Semanal";
  e.periodo = 5;
  return e;
}

TEST(ArchivoContPAQi, FixedWidthLines) {
  const LineasContPAQi l = LineasMovimientos(Movimientos(), Encabezado());
  EXPECT_TRUE(l.rechazos.empty());
  const std::vector<std::string> esperado = {LineaE("R12"),
                                             LineaD("Faltas injustificadas", 1, "02/03/2026"),
                                             LineaD("RET", 1.35, "03/03/2026"),
                                             LineaD("HE2", 9, "03/03/2026"),
                                             LineaE("R25"),
                                             LineaD("HE3", 0.3333, "04/03/2026")};
  EXPECT_EQ(l.lineas, esperado);
  EXPECT_EQ(esperado[0].size(), 103u);
  EXPECT_EQ(esperado[1].size(), 147u);
  std::string bytes;
  for (const std::string& linea : esperado) bytes += linea + "\r\n";
  // The last line ends in a carriage return and line feed too, and nothing follows it.
  EXPECT_EQ(Bytes(l.lineas), bytes);
  EXPECT_EQ(NombreMovimientos(5), "MovimientoDYH_5.txt");

  // The employee key instead of the reference; late arrivals as counts; a comma separator.
  EncabezadoContPAQi e = Encabezado();
  e.usarReferencia = false;
  e.retardosHorasMinutos = false;
  e.separador = ',';
  const LineasContPAQi otra = LineasMovimientos(Movimientos(), e);
  EXPECT_EQ(otra.lineas.at(0), LineaE("12"));
  // The same late arrival of 1.35 is now the count 1, without decimals.
  EXPECT_EQ(otra.lineas.at(2), LineaD("RET", 1, "03/03/2026", true));
  // Offset 83 is where the value field starts: 2 + 23 + 3 + 2 + 19 + 34. Eleven blanks and "9,00"
  // fill its 15 places.
  EXPECT_EQ(otra.lineas.at(3).substr(83, 15), "           9,00");
  EXPECT_EQ(otra.lineas.at(4), LineaE("25"));
}

TEST(ArchivoContPAQi, ValuesThatDoNotFitAreRefused) {
  // Each case spoils one value of otherwise good input and names the single refusal expected. The
  // period goes on every D line, so that case keeps one movement. 1e13 with two decimals takes 14
  // digits, a point and 2 more, 17 in all for 15 places.
  struct Caso {
    const char* nombre;
    std::function<void(std::vector<Movimiento>&, EncabezadoContPAQi&)> cambia;
    std::string rechazo;
  } casos[] = {
      {"referencia de ocho caracteres", [](auto& m, auto&) { m[0].referencia = "ABCDEFGH"; },
       "Empleado 12 Ana: el campo \"Clave\" tiene 8 caracteres y caben 7 (ABCDEFGH)"},
      {"referencia vacía", [](auto& m, auto&) { m[3].referencia = "  "; }, "Empleado 25 Beto: no tiene Referencia"},
      {"clave de incidencia de 35", [](auto& m, auto&) { m[1].claveIncidencia = std::string(35, 'X'); },
       "Empleado 12 Ana: el campo \"Clave Incidencia\" tiene 35 caracteres y caben 34 (" + std::string(35, 'X') + ")"},
      {"período de cuatro cifras", [](auto& m, auto& e) { m.resize(1); e.periodo = 1000; },
       "Empleado 12 Ana: el campo \"Período\" tiene 4 caracteres y caben 3 (1000)"},
      {"valor de dieciséis", [](auto& m, auto&) { m[2].valor = 1e13; },
       "Empleado 12 Ana: el campo \"Valor\" tiene 17 caracteres y caben 15 (10000000000000.00)"},
  };
  for (const Caso& c : casos) {
    std::vector<Movimiento> m = Movimientos();
    EncabezadoContPAQi e = Encabezado();
    c.cambia(m, e);
    // The whole list is compared, so a second refusal from the same fault would fail as well. The
    // case's name tells which one broke.
    EXPECT_EQ(LineasMovimientos(m, e).rechazos, std::vector<std::string>{c.rechazo}) << c.nombre;
  }
  // Seven characters, accents counted as one, still fit.
  std::vector<Movimiento> m = Movimientos();
  // In UTF-8 this is eight bytes but seven characters, so a check on the byte length would refuse
  // it wrongly.
  m[0].referencia = "ÁBCDEFG";
  EXPECT_TRUE(LineasMovimientos(m, Encabezado()).rechazos.empty());
}

// Libro builds and saves a workbook and returns xlrd's view of it, as a map with keys such as
// S0.A2.value. Celdas reads the same file as LibreOffice displays it, so it can only follow a call
// to Libro, which sets path_.
class LibrosNOI : public ::testing::Test {
 protected:
  std::map<std::string, std::string> Libro(const std::function<void(xls::Workbook&)>& llena) {
    xls::Workbook book;
    llena(book);
    path_ = dir_.File("noi.xls");
    book.Save(path_);
    return test::ReadWithXlrd(path_);
  }
  std::vector<std::vector<std::string>> Celdas() {
    return test::ParseCsv(test::LibreOfficeCsv(path_, {"Marvek => NOI"}).at(0));
  }
  // The map is taken by non-const reference because [] may add to it: a key that is absent reads
  // as an empty string and fails the comparison instead of throwing.
  static void EsperaPagina(std::map<std::string, std::string>& x) {
    EXPECT_EQ(x["S0.name"], "Marvek => NOI");
    EXPECT_EQ(x["S0.page.landscape"], "1");
    EXPECT_EQ(x["S0.page.paper"], "1");
    EXPECT_EQ(x["S0.page.zoom"], "35");
    EXPECT_EQ(x["S0.page.printgrid"], "0");
    EXPECT_EQ(x["S0.page.hcenter"], "1");
    EXPECT_EQ(x["S0.page.top"], "0.3");
    EXPECT_EQ(x["S0.page.bottom"], "0.5");
    EXPECT_EQ(x["S0.page.left"], "0.1");
    EXPECT_EQ(x["S0.page.right"], "0.1");
    EXPECT_EQ(x["S0.page.header"], "0.9");
    EXPECT_EQ(x["S0.page.footer"], "0.3");
    EXPECT_EQ(x["warnings"], "0");
  }
  test::TempDir dir_;
  std::string path_;
};

TEST_F(LibrosNOI, Absences10) {
  auto x = Libro([](xls::Workbook& b) { LibroFaltas(b, Faltas(), VersionNOI::NOI10); });
  EsperaPagina(x);
  const char* headers[] = {"Clave trabajador", "Tipo falta", "% falta", "Certificado IMSS", "% pagado por IMSS",
                           "Fecha inicio", "Fecha fin", "Clave tipo de incapacidad", "Observaciones"};
  for (int c = 0; c < 9; ++c) {
    // Column 0 gives S0.A1 and column 8 gives S0.I1; one letter is enough for up to 26 columns.
    const std::string cell = "S0." + std::string(1, static_cast<char>('A' + c)) + "1";
    EXPECT_EQ(x[cell + ".value"], headers[c]);
    EXPECT_EQ(x[cell + ".bold"], "0");
  }
  EXPECT_EQ(x["S0.A2.type"], "text");
  // Stored as text, so the reference keeps its leading zeros; as a number it would read 12.
  EXPECT_EQ(x["S0.A2.value"], "0012");
  EXPECT_EQ(x["S0.A2.format"], "##########0");
  EXPECT_EQ(x["S0.B2.type"], "number");
  EXPECT_EQ(x["S0.B2.value"], "7.0");
  EXPECT_EQ(x["S0.B2.format"], "####0");
  EXPECT_EQ(x["S0.C2.value"], "100.0");
  EXPECT_EQ(x["S0.C2.format"], "##0");
  EXPECT_EQ(x["S0.D2.value"], "C-1");
  EXPECT_EQ(x["S0.E2.value"], "40.5");
  // Dates are text in these workbooks, not date cells, so they look the same under any regional
  // setting.
  EXPECT_EQ(x["S0.F2.type"], "text");
  EXPECT_EQ(x["S0.F2.value"], "02/03/2026");
  EXPECT_EQ(x["S0.G2.value"], "02/03/2026");
  EXPECT_EQ(x["S0.H2.value"], "7.0");
  EXPECT_EQ(x["S0.H2.format"], "####0");
  // 0.4 per cent and incapacity 0 stay blank.
  EXPECT_EQ(x.count("S0.E3.type"), 0u);
  // Asks with count because [] would create the key it looks for. A blank cell has no type entry
  // at all.
  EXPECT_EQ(x.count("S0.H3.type"), 0u);
  // The NOI 10 absence sheet sets no column widths, unlike the NOI 9 one.
  EXPECT_EQ(x.count("S0.col.0.width"), 0u);
  const auto cells = Celdas();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1].at(0), "0012");
  // Index 2 is the second employee, since the header is row 0, and index 4 is column E.
  EXPECT_EQ(cells[2].at(4), "");
}

TEST_F(LibrosNOI, Absences9) {
  auto x = Libro([](xls::Workbook& b) { LibroFaltas(b, Faltas(), VersionNOI::NOI9); });
  EsperaPagina(x);
  const char* headers[] = {"Clave trabajador", "Tipo falta", "% falta", "Pagado por empresa", "% pagado por emp.",
                           "Certificado imss", "% pagado por imss", "Fecha inicio", "Fecha fin", "Clave incapacidad"};
  const char* widths[] = {"4169", "2450", "1792", "5156", "4790", "4169", "4827", "3108", "2596", "4169"};
  for (int c = 0; c < 10; ++c) {
    const std::string cell = "S0." + std::string(1, static_cast<char>('A' + c)) + "1";
    EXPECT_EQ(x[cell + ".value"], headers[c]);
    EXPECT_EQ(x[cell + ".bold"], "1");
    EXPECT_EQ(x["S0.col." + std::to_string(c) + ".width"], widths[c]) << c;
  }
  EXPECT_EQ(x["S0.A2.type"], "text");
  EXPECT_EQ(x["S0.D2.value"], "S");
  EXPECT_EQ(x["S0.E2.value"], "60.0");
  EXPECT_EQ(x["S0.E2.format"], "##0");
  // The stored value stays 0.4; the format without decimals affects only how it is displayed.
  EXPECT_EQ(x["S0.G3.value"], "0.4");
  EXPECT_EQ(x["S0.G3.format"], "##0");
  EXPECT_EQ(x["S0.H3.value"], "03/03/2026");
  EXPECT_EQ(x["S0.J3.type"], "number");
  // NOI 9 gets a number 0 for an absent incapacity, where NOI 10 gets a blank cell.
  EXPECT_EQ(x["S0.J3.value"], "0.0");
  EXPECT_EQ(x["S0.A2.bold"], "0");
}

TEST_F(LibrosNOI, Overtime10And9) {
  // The two versions differ in day order as well as headings: NOI 10 runs from Monday and NOI 9
  // from Sunday, so Monday's 1.5 is in column E in the first and in F in the second.
  struct Caso {
    VersionNOI version;
    std::vector<const char*> headers;
    const char* bold;
    std::vector<const char*> horas;  // E..K
  } casos[] = {
      {VersionNOI::NOI10,
       {"Clave Trabajador", "Semana", "DiasXsemana", "HrsXdia", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes",
        "Sabado", "Domingo"},
       "0",
       {"1.5", "0.3333", "0.0", "0.0", "2.0", "0.0", "0.0"}},
      {VersionNOI::NOI9,
       {"Clave trabajador", "Semana", "Días por semana", "Horas por día", "Domingo", "Lunes", "Martes", "Miercoles",
        "Jueves", "Viernes", "Sabado"},
       "1",
       {"0.0", "1.5", "0.3333", "0.0", "0.0", "2.0", "0.0"}},
  };
  const char* widths[] = {"4169", "2450", "4169", "3364", "2340", "2340", "2340", "2340", "2340", "2340", "2340"};
  for (const Caso& c : casos) {
    // Adds the version to any failure message in this pass of the loop.
    SCOPED_TRACE(static_cast<int>(c.version));
    auto x = Libro([&](xls::Workbook& b) { LibroHorasExtra(b, Horas(), c.version, kEncabezado); });
    EsperaPagina(x);
    for (int col = 0; col < 11; ++col) {
      const std::string l(1, static_cast<char>('A' + col));
      EXPECT_EQ(x["S0." + l + "1.value"], c.headers[col]);
      EXPECT_EQ(x["S0." + l + "1.bold"], c.bold);
      EXPECT_EQ(x["S0.col." + std::to_string(col) + ".width"], widths[col]);
      // The first four columns are reference, week, days and hours, so horas[0] belongs to column
      // E.
      if (col >= 4) {
        EXPECT_EQ(x["S0." + l + "2.value"], c.horas[col - 4]) << l;
        EXPECT_EQ(x["S0." + l + "2.format"], "##0.00");
      }
    }
    EXPECT_EQ(x["S0.A2.type"], "text");
    EXPECT_EQ(x["S0.A2.format"], "##0");
    EXPECT_EQ(x["S0.B2.type"], "text");
    EXPECT_EQ(x["S0.B2.value"], "02/03/2026");
    EXPECT_EQ(x["S0.C2.value"], "5.0");
    EXPECT_EQ(x["S0.D2.value"], "8.0");
    const auto cells = Celdas();
    ASSERT_EQ(cells.size(), 2u);
    // LibreOffice gives the displayed text, so 0.3333 reads 0.33 under two decimals. It is
    // Tuesday's value: index 5 counting from Monday, 6 when Sunday comes first.
    EXPECT_EQ(cells[1].at(c.version == VersionNOI::NOI10 ? 5 : 6), "0.33");
  }
  // Whole hours show without decimals.
  EncabezadoHorasExtra completas = kEncabezado;
  completas.horasCompletas = true;
  auto x = Libro([&](xls::Workbook& b) { LibroHorasExtra(b, Horas(), VersionNOI::NOI10, completas); });
  EXPECT_EQ(x["S0.E2.format"], "##0");
  // Index 8 is Friday, four columns after Monday at index 4.
  EXPECT_EQ(Celdas().at(1).at(8), "2");
}

}  // namespace
