/*
 * Exports an attendance result to an Excel sheet with one line per employee, two columns per day
 * and two totals at the end. ExportaQuarvel refreshes the report in the needed order and asks for
 * a file, and EscribeQuarvel builds the workbook. HojaQuarvel then walks the rows once, adding up
 * minutes per employee, so the rows must arrive grouped by department and employee, with the days
 * in order.
 */
#include "Quarvel.h"

#include <cctype>
#include <cstdio>

#include "ArchivoExportado.h"
#include "ModuleWindow.h"
#include "ReporteAsistencia.h"
#include "Workbook.h"

namespace marvek::reports {
namespace {

// Indexed with the month number minus one.
const char* const kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

std::string Mayusculas(std::string text) {
  // The cast to unsigned char matters: std::toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

xls::Format Chica(bool bold = false) {
  xls::Format f;
  f.font.size = 9;
  f.font.bold = bold;
  return f;
}

xls::Format Centrada(xls::Format f) {
  f.horizontal = xls::HAlign::Centre;
  return f;
}

xls::Format ConNumero(xls::Format f, const char* format) {
  f.numberFormat = format;
  return f;
}

// What the walk keeps of one employee.
struct Acumulado {
  // All in minutes, except diasLaborales, which counts days. The totals divide by 60 only when
  // they are written.
  int acreditados = 0, esperados = 0, extra = 0, diasLaborales = 0;
};

class HojaQuarvel {
public:
  // Columns 0 to 2 hold number, department and name, and day k uses 3+2k for its code and 4+2k for
  // extra time. With 15 days the last day ends at column 32 and the totals take 33 and 34.
  HojaQuarvel(xls::Worksheet& sheet, const Resultado& r, int dias)
      : s_(sheet), r_(r), dias_(dias), colTDST_(3 + 2 * dias), colTEXT_(4 + 2 * dias) {}

  void Encabezado(const DateTime& ini, const DateTime& fin) {
    s_.SetColumnWidth(0, 6);
    s_.SetColumnWidth(1, 6);
    s_.SetColumnWidth(2, 40);
    s_.WriteText(0, 1, TituloQuarvel(ini, fin), Chica(true));
    const char* titulos[] = {"NUM", "DPTO", "NOMBRE"};
    for (int c = 0; c < 3; ++c) s_.WriteText(1, c, titulos[c], Centrada(Chica(true)));
    s_.WriteBlank(1, 3, Centrada(Chica(true)));
    for (int k = 0; k < dias_; ++k) {
      const DateTime day = ini.AddDays(k);
      // Both cells hold the same date; only the number format makes one show the month and the
      // other the day.
      s_.WriteDate(2, 3 + 2 * k, day, ConNumero(Centrada(Chica(true)), "MMM"));
      s_.WriteDate(2, 4 + 2 * k, day, ConNumero(Centrada(Chica(true)), "dd"));
      s_.SetColumnWidth(3 + 2 * k, 4);
      s_.SetColumnWidth(4 + 2 * k, 4);
    }
    s_.WriteText(2, colTDST_, "T.D.S.T", Centrada(Chica(true)));
    s_.WriteText(2, colTEXT_, "T.EXT", Centrada(Chica(true)));
    s_.SetColumnWidth(colTDST_, 6);
    s_.SetColumnWidth(colTEXT_, 6);
    Bordes(2);
    s_.FormatRange({0, 0, 1, colTEXT_}, [](xls::Format& f) { f.borders.bottom = xls::Line::Medium; });
  }

  void Cuerpo() {
    int row = 3;
    // Reads row 0 of the result for the first heading, so the result must not be empty;
    // EscribeQuarvel checks that.
    Departamento(row, 0);
    std::size_t i = 0;
    while (i < r_.filas.size()) {
      ++row;
      const long long empleado = Entero(i, "ClaveEmpleado");
      s_.WriteNumber(row, 0, static_cast<double>(empleado), Centrada({}));
      s_.WriteNumber(row, 1, static_cast<double>(Entero(i, "ClaveDepartamento")), Centrada({}));
      s_.WriteText(row, 2, Texto(i, "Nombre"));
      Acumulado a;
      // Dias returns the first row that it did not use, and the walk continues from there. It uses
      // at least one row as long as the range has a day, which is what moves this loop forward.
      i = Dias(row, i, empleado, a);
      Totales(row, a);
      Bordes(row);
      // Row i-1 is the last one of the employee just written, so a heading appears only where the
      // department changes, and none after the final employee.
      if (i < r_.filas.size() && Entero(i, "ClaveDepartamento") != Entero(i - 1, "ClaveDepartamento"))
        Departamento(++row, i);
    }
  }

private:
  long long Entero(std::size_t i, const char* c) const { return ui::ValueToInt(r_.Valor(i, c)); }
  std::string Texto(std::size_t i, const char* c) const { return ui::ValueText(r_.Valor(i, c)); }
  bool AmbasChecadas(std::size_t i) const { return Texto(i, "StatusEntrada") == "S" && Texto(i, "StatusSalida") == "S"; }
  bool DelEmpleado(std::size_t i, long long empleado) const {
    // The bound is tested first, so callers may pass an index just past the end.
    return i < r_.filas.size() && Entero(i, "ClaveEmpleado") == empleado;
  }

  void Bordes(int row) {
    // Changes the format of cells from the first day column on, so it is called after the row has
    // been written. It also sets size 9 on cells written with an empty format.
    s_.FormatRange({row, 3, row, colTEXT_}, [](xls::Format& f) {
      f.borders = xls::Borders::All(xls::Line::Thin);
      f.font.size = 9;
    });
  }

  void Departamento(int row, std::size_t i) {
    s_.WriteText(row, 1, Texto(i, "DescripcionDepartamento"), [] {
      xls::Format f;
      f.font.bold = true;
      return f;
    }());
    Bordes(row);
  }

  void Extra(int row, int col, int minutos, Acumulado& a) {
    s_.WriteNumber(row, col, minutos / 60.0, ConNumero(Centrada(Chica()), "00"));
    a.extra += minutos;
  }

  // One day from one row of the result.
  void Dia(int row, int k, std::size_t i, Acumulado& a) {
    const long long tipoDia = Entero(i, "TipoDia");
    // Only day types 0 and 2 count as working days; the rest add nothing to the expected minutes
    // here.
    const bool laboral = tipoDia == 0 || tipoDia == 2, ambas = AmbasChecadas(i);
    const int porTrabajar = static_cast<int>(Entero(i, "MinutosPorTrabajar"));
    const std::string status = Texto(i, "Status");
    std::string codigo;
    if (!ambas && laboral) {
      const long long incidencia = Entero(i, "ClaveIncidenciaA"), clase = Entero(i, "IATipo");
      // No incidence, or one of class 3 or 4, leaves the day as an absence without credit. Other
      // classes show their short description and are credited as if worked.
      if (incidencia < 1) {
        codigo = "F";
      } else if (clase == 3 || clase == 4) {
        codigo = "F";
      } else {
        // A justified day or a vacation day is credited once.
        codigo = Texto(i, "DescripcionIncidenciaCortaA");
        a.acreditados += porTrabajar;
      }
    } else if (ambas && laboral) {
      codigo = "A";
      a.acreditados += porTrabajar;
      const int plan = static_cast<int>(Entero(i, "MinutosPorTrabajarPlan"));
      // A shortened day still expects the planned time. With 240 minutes to work against 480
      // planned, 240 are added here and 240 below, so 480 are expected and 240 credited.
      if (Entero(i, "Modificado") == 1 && porTrabajar < plan) a.esperados += plan - porTrabajar;
    } else if (ambas && tipoDia == 3) {
      codigo = "A";
    }
    // A holiday adds neither a working day nor expected minutes.
    if (laboral && status != "Festivo") {
      ++a.diasLaborales;
      a.esperados += porTrabajar;
    }
    // Comes after the other choices so that a holiday without both punches replaces the absence
    // code.
    if (!ambas && status == "Festivo") codigo = "FE";
    s_.WriteText(row, 3 + 2 * k, codigo, Centrada({}));
    const int extra = static_cast<int>(Entero(i, "TiempoEA"));
    if (extra > 0) Extra(row, 4 + 2 * k, extra, a);
  }

  // The employee's days; gives the first row after them.
  std::size_t Dias(int row, std::size_t i, long long empleado, Acumulado& a) {
    // k counts day columns and i counts result rows; they drift apart when two rows share a date.
    for (int k = 0; k < dias_ && DelEmpleado(i, empleado); ++k) {
      Dia(row, k, i, a);
      ++i;
      if (!DelEmpleado(i, empleado)) break;
      // A second attendance row of the same date shares the day's columns.
      if (MomentoDe(r_.Valor(i, "Fecha")).Day() == MomentoDe(r_.Valor(i - 1, "Fecha")).Day()) {
        if (AmbasChecadas(i)) a.esperados += static_cast<int>(Entero(i, "MinutosPorTrabajar"));
        const int extra = static_cast<int>(Entero(i, "TiempoEA"));
        if (extra > 0) Extra(row, 4 + 2 * k, extra, a);
        ++i;
      }
    }
    return i;
  }

  void Totales(int row, const Acumulado& a) {
    const xls::Format dias = ConNumero(Chica(), "#,##0.00"), horas = ConNumero(Chica(), "00");
    // Extra time counts towards the expected minutes first, and only the surplus is reported as
    // extra.
    const int pagados = a.acreditados + a.extra;
    // Without working days there may be nothing to divide by, so both totals are written as zero.
    if (a.diasLaborales == 0) {
      s_.WriteNumber(row, colTDST_, 0, dias);
      s_.WriteNumber(row, colTEXT_, 0, horas);
    } else if (a.esperados >= pagados) {
      // Paid days are in proportion to hours. With 4800 minutes paid of 5760 expected over 15 days
      // the cell holds =80*15/96, which is 12.5.
      s_.WriteFormula(row, colTDST_,
                      "=" + NumeroEnFormula(pagados / 60.0) + "*" + std::to_string(dias_) + "/" +
                          NumeroEnFormula(a.esperados / 60.0),
                      dias);
      s_.WriteNumber(row, colTEXT_, 0, horas);
    } else {
      // All days are paid and the surplus goes to extra time: 6000 minutes against 5760 gives 4
      // hours.
      s_.WriteNumber(row, colTDST_, dias_, dias);
      s_.WriteNumber(row, colTEXT_, (pagados - a.esperados) / 60.0, horas);
    }
  }

  xls::Worksheet& s_;
  const Resultado& r_;
  int dias_, colTDST_, colTEXT_;
};

}  // namespace

std::string NumeroEnFormula(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  std::string s = text;
  // snprintf follows the C locale and may write a decimal comma, which a formula would read as a
  // separator.
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

std::string TituloQuarvel(const DateTime& ini, const DateTime& fin) {
  // If the range crosses a year, each month name carries its own year. Otherwise 1 to 15 March
  // 2024 gives "NOMINA DEL 01 DE MARZO AL 15 DE MARZO DE 2024".
  const bool otroAnio = ini.Year() != fin.Year();
  const auto mes = [&](const DateTime& d) {
    return std::string(kMeses[d.Month() - 1]) + (otroAnio ? " " + std::to_string(d.Year()) : std::string());
  };
  char dia1[4], dia2[4];
  std::snprintf(dia1, sizeof dia1, "%02d", ini.Day());
  std::snprintf(dia2, sizeof dia2, "%02d", fin.Day());
  return Mayusculas("nomina del " + std::string(dia1) + " de " + mes(ini) + " al " + dia2 + " de " + mes(fin) +
                    " de " + std::to_string(fin.Year()));
}

void EscribeQuarvel(const Resultado& r, const DateTime& ini, const DateTime& fin, const std::string& path) {
  xls::Workbook book;
  xls::Worksheet& sheet = book.AddWorksheet("Marvek 3 (Quarvel)");
  // Both ends count, so the 1st to the 15th is 14 days apart plus one. DatePart drops the time of
  // day, which could otherwise cost a day in the division.
  const int dias = static_cast<int>((fin.DatePart().Ms() - ini.DatePart().Ms()) / DateTime::kMsPerDay) + 1;
  HojaQuarvel hoja(sheet, r, dias);
  hoja.Encabezado(ini, fin);
  if (!r.filas.empty()) hoja.Cuerpo();
  PaginaCarta(sheet.Page(), 0.1, 35);
  book.Save(path);
}

void ExportaQuarvel(TfraReporteAsistencia& frame) {
  // Set before the refresh, because Cuerpo writes a heading at each department change and needs
  // each department's rows together.
  frame.cbOdenarPorDepartamento->SetChecked(true);
  // The flag is raised only for this refresh, so later ones run as ordinary reports.
  frame.bQuarvel = true;
  frame.btnRefreshClick();
  frame.bQuarvel = false;
  if (frame.Datos().filas.empty()) {
    InfoBox("No hay registros");
    return;
  }
  const DateTime ini = FromUiDate(frame.dtFechaINI->Date()), fin = FromUiDate(frame.dtFechaFIN->Date());
  GuardaArchivo({"*.xls", FiltroExcel(), "Quarvel"},
                [&](const std::string& path) { EscribeQuarvel(frame.Datos(), ini, fin, path); });
}

}  // namespace marvek::reports
