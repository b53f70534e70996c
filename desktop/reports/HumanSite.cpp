/*
 * Writes a one-sheet Excel workbook with a heading row and a line for each result row that has a
 * slot A incidence or the status "Falta", in query order. The group, payroll, process, year and
 * period repeat from the panel's texts, while employee, date and incidence come from the row. The
 * workbook is saved even when no row qualifies.
 */
#include "HumanSite.h"

#include "ArchivoExportado.h"
#include "Workbook.h"

namespace marvek::reports {

void EscribeHumanSite(const Resultado& r, const DatosHumanSite& datos, const std::string& path) {
  xls::Workbook book;
  // Excel keeps 31 characters: "Marvek 3.2 (Reporte de Human Si".
  xls::Worksheet& s = book.AddWorksheet("Marvek 3.2 (Reporte de Human Site)");
  s.SetGridlinesShown(false);
  xls::Format celda;
  celda.font.name = "Calibri";
  celda.font.size = 11;
  celda.borders = xls::Borders::All(xls::Line::Thin);
  // Copied after the font and borders are set, so the headings inherit both.
  xls::Format titulo = celda;
  titulo.font.colour = xls::Colour::White();
  titulo.fill = xls::Colour::Palette(49);
  titulo.horizontal = xls::HAlign::Centre;
  titulo.vertical = xls::VAlign::Centre;
  const struct {
    const char* texto;
    double ancho;
  } titulos[] = {{"GRUPO EMPRESARIAL", 24}, {"NÓMINA", 14},          {"PROCESO", 14},
                 {"NÚMERO DE EMPLEADO", 24}, {"AÑO", 14},             {"PERIODO", 14},
                 {"CLAVE INCIDENCIA", 20},   {"FECHA INCIDENCIA", 20}, {"VALOR O DIAS", 16}};
  for (int c = 0; c < 9; ++c) {
    s.WriteText(0, c, titulos[c].texto, titulo);
    s.SetColumnWidth(c, titulos[c].ancho);
  }
  // Row 0 holds the headings. The counter moves only after a line is written, so skipped days
  // leave no gaps.
  int row = 1;
  for (std::size_t i = 0; i < r.filas.size(); ++i) {
    const bool incidencia = ui::ValueToInt(r.Valor(i, "ClaveIncidenciaA")) >= 1;
    if (!incidencia && ui::ValueText(r.Valor(i, "Status")) != "Falta") continue;
    s.WriteText(row, 0, datos.grupoEmpresarial, celda);
    s.WriteText(row, 1, datos.nomina, celda);
    s.WriteText(row, 2, datos.proceso, celda);
    s.WriteNumber(row, 3, static_cast<double>(ui::ValueToInt(r.Valor(i, "ClaveEmpleado"))), celda);
    s.WriteText(row, 4, datos.anio, celda);
    s.WriteText(row, 5, datos.periodo, celda);
    // The incidence wins over the absence: a "Falta" day with an incidence carries its short
    // description, not the panel's absence code.
    s.WriteText(row, 6, incidencia ? ui::ValueText(r.Valor(i, "DescripcionIncidenciaCortaA")) : datos.faltas, celda);
    s.WriteText(row, 7, MomentoDe(r.Valor(i, "Fecha")).Format("dd/MM/yy"), celda);
    s.WriteNumber(row, 8, 1, celda);
    ++row;
  }
  PaginaCarta(s.Page(), 0.3);
  book.Save(path);
}

}  // namespace marvek::reports
