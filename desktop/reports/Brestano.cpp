/*
 * Writes the attendance list as an Excel workbook from rows that are already loaded: a heading,
 * one line per result row, a bordered signature block per employee and a signature line at the
 * foot. ExportaBrestano checks that there are rows, has GuardaArchivo supply the path and hands
 * the frame's data and dates to EscribeBrestano. The rows must come grouped by employee, because a
 * change of code between neighbours is what closes a signature block.
 */
#include "Brestano.h"

#include "ArchivoExportado.h"
#include "Clock.h"
#include "ModuleWindow.h"
#include "Workbook.h"

namespace marvek::reports {
namespace {

const xls::Colour kGris = xls::Colour::Palette(15);

xls::Format Tamano(double size) {
  xls::Format f;
  f.font.size = size;
  return f;
}

// A punch as the list shows it; a slot without a punch is empty.
std::string Checada(const ui::Value& value) {
  // The year decides: 1999 or earlier prints nothing, 2000 or later prints day, month, two-digit
  // year and time.
  const DateTime t = MomentoDe(value);
  return t.Year() > 1999 ? t.Format("dd/MM/yy HH:mm") : std::string();
}

// Null prints as 00:00. Otherwise only the time of day is printed and the date part is dropped.
std::string HorasExtra(const ui::Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return "00:00";
  return MomentoDe(value).Format("HH:mm");
}

void Encabezado(xls::Worksheet& s, const Resultado& r, const DateTime& ini, const DateTime& fin,
                const DateTime& emitido) {
  const xls::HAlign columnas[] = {xls::HAlign::Centre, xls::HAlign::Left,   xls::HAlign::Left,
                                  xls::HAlign::Centre, xls::HAlign::Centre, xls::HAlign::Centre,
                                  xls::HAlign::Left,   xls::HAlign::Left,   xls::HAlign::Centre};
  // The alignments go on whole columns first; the row formatting in EscribeBrestano changes only
  // font, borders and fill, so it does not set them again.
  for (int c = 0; c < 9; ++c) s.FormatColumns(c, c, [&](xls::Format& f) { f.horizontal = columnas[c]; });
  xls::Format izquierda12 = Tamano(12), izquierda10 = Tamano(10);
  izquierda12.horizontal = izquierda10.horizontal = xls::HAlign::Left;
  s.WriteText(0, 0, "Lista de Asistencia", izquierda12);
  // Row 0 is read without a check, so the caller must have ruled out an empty result.
  s.WriteText(0, 3, ui::ValueText(r.Valor(0, "DescripcionDepartamento")), Tamano(12));
  s.WriteText(1, 0, "Emitido el " + emitido.Format("dd/MM/yyyy HH:mm:ss"), izquierda10);
  s.WriteText(1, 3, "Del " + ini.Format("dd/MM/yyyy") + " al " + fin.Format("dd/MM/yyyy"), Tamano(10));
  s.SetRowHeight(2, 28);
  const struct {
    const char* titulo;
    double ancho;
  } titulos[] = {{"Clave Empleado", 10},  {"Nombre", 32},         {"Incidencia", 14},
                 {"HE Autorizadas", 12},  {"Checada Entrada", 16}, {"Checada Salida", 16},
                 {"Descripción Incidencia", 14}, {"Obs A", 18}};
  // Columns 0 to 7 have a title in row 2. Column 8 carries the certification text instead and is
  // formatted after the loop.
  for (int c = 0; c < 8; ++c) {
    xls::Format f;
    f.font.bold = true;
    f.fill = kGris;
    f.borders = xls::Borders::All(xls::Line::Thin);
    f.vertical = xls::VAlign::Centre;
    f.horizontal = c < 4 ? xls::HAlign::Distributed : xls::HAlign::Centre;
    f.wrap = c >= 6;
    s.WriteText(2, c, titulos[c].titulo, f);
    s.SetColumnWidth(c, titulos[c].ancho);
  }
  s.SetColumnWidth(8, 14);
  s.FormatRange({0, 8, 2, 8}, [](xls::Format& f) {
    f.font.size = 8;
    f.fill = kGris;
    f.borders = xls::Borders::All(xls::Line::Thin);
  });
  // Starts from the format the cell already has, which keeps the small font, grey fill and borders
  // while centring and wrapping are added.
  xls::Format certifico = s.FormatAt(0, 8);
  certifico.horizontal = xls::HAlign::Centre;
  certifico.vertical = xls::VAlign::Centre;
  certifico.wrap = true;
  s.WriteText(0, 8, "CERTIFICO QUE LAS HORAS ANOTADAS HAN SIDO MARCADAS POR MI.", certifico);
}

}  // namespace

void EscribeBrestano(const Resultado& r, const DateTime& ini, const DateTime& fin, const DateTime& emitido,
                     const std::string& path) {
  xls::Workbook book;
  // Excel keeps 31 characters: "Marvek 3.2 (Reporte de Asistenc".
  xls::Worksheet& s = book.AddWorksheet("Marvek 3.2 (Reporte de Asistencia Especial)");
  s.SetGridlinesShown(false);
  Encabezado(s, r, ini, fin, emitido);
  // Rows 0 to 2 hold the heading. primera is the first row of the current employee's block and
  // moves on when that block is closed.
  int row = 3, primera = 3;
  for (std::size_t i = 0; i < r.filas.size(); ++i, ++row) {
    s.FormatRange({row, 0, row, 8}, [&](xls::Format& f) {
      f.font.name = "Arial";
      f.font.size = 8;
      f.borders = xls::Borders::All(xls::Line::Thin);
      if ((row + 1) % 2 == 0) f.fill = kGris;
    });
    // Takes the grey fill off the signature cell again but keeps its font and borders, so the
    // column to sign in is white on every line.
    s.SetFormat(row, 8, [&] {
      xls::Format f = s.FormatAt(row, 8);
      f.fill = {};
      return f;
    }());
    s.WriteNumber(row, 0, static_cast<double>(ui::ValueToInt(r.Valor(i, "ClaveEmpleado"))));
    s.WriteText(row, 1, ui::ValueText(r.Valor(i, "Nombre")));
    s.WriteText(row, 2, ui::ValueText(r.Valor(i, "Status")));
    s.WriteText(row, 3, HorasExtra(r.Valor(i, "TiempoExtraAutorizado")));
    s.WriteText(row, 4, Checada(r.Valor(i, "RegistroEntrada")));
    s.WriteText(row, 5, Checada(r.Valor(i, "RegistroSalida")));
    // Both texts can be long, so their cells wrap; copying the cell's format keeps the font,
    // borders and row shading set above.
    for (const auto& [col, campo] : {std::pair{6, "DescripcionIncidenciaA"}, std::pair{7, "ObservacionesA"}}) {
      xls::Format f = s.FormatAt(row, col);
      f.horizontal = xls::HAlign::Left;
      f.wrap = true;
      s.WriteText(row, col, ui::ValueText(r.Valor(i, campo)), f);
    }
    // The end test stands first so that row i + 1 is not read past the last one. For codes 7, 7, 9
    // starting at row 3 the boxes cover rows 3 to 4 and row 5.
    const bool ultima = i + 1 == r.filas.size() ||
                        ui::ValueToInt(r.Valor(i + 1, "ClaveEmpleado")) != ui::ValueToInt(r.Valor(i, "ClaveEmpleado"));
    if (ultima) {
      // The employee's signature box beside its lines.
      s.FormatRange({primera, 8, row, 8}, [](xls::Format& f) { f.borders = xls::Borders::All(xls::Line::Thin); });
      primera = row + 1;
    }
  }
  // After the loop row is one past the last line. With 3 lines it is 6, so the signature goes to
  // row 10 and rows 6 to 9 stay blank.
  const int firma = row - 1 + 5;
  // The top border over columns 4 to 6 is the line to sign on; the text stands below it.
  s.FormatRange({firma, 4, firma, 6}, [](xls::Format& f) { f.borders.top = xls::Line::Thin; });
  s.WriteText(firma, 4, "FIRMA JEFE INMEDIATO");
  PaginaCarta(s.Page(), 0.3);
  book.Save(path);
}

void ExportaBrestano(TReportFrame& frame) {
  // The list heads with the first row's department: without rows there is no list.
  if (frame.Datos().filas.empty()) {
    InfoBox("No hay registros");
    return;
  }
  const DateTime ini = FromUiDate(frame.dtFechaINI->Date()), fin = FromUiDate(frame.dtFechaFIN->Date());
  // The moment of issue is taken inside the callback, when the file is written, not when the menu
  // item is chosen.
  GuardaArchivo({"*.xls", FiltroExcel(), "Brestano"},
                [&](const std::string& path) { EscribeBrestano(frame.Datos(), ini, fin, Now(), path); });
}

}  // namespace marvek::reports
