/*
 * Turns absence and overtime rows that are already calculated into a workbook sheet or into lines
 * of tab-separated text. The workbook functions get their sheet from Hoja, put the titles in row 0
 * and the data from row 1 on, and choose titles, column order and formats by VersionNOI. The text
 * functions return the lines and leave writing them to the caller. Empty and zero values are
 * treated differently from layout to layout, so a change to one function does not carry over to
 * the others as it is.
 */
#include "ArchivosNOI.h"

#include <cmath>

#include "ArchivoExportado.h"
#include "NumerosRegionales.h"

namespace marvek::payroll {
namespace {

constexpr const char* kHoja = "Marvek => NOI";

xls::Format Con(const char* numberFormat) {
  xls::Format f;
  f.numberFormat = numberFormat;
  return f;
}

xls::Format Negrita() {
  xls::Format f;
  f.font.bold = true;
  return f;
}

xls::Worksheet& Hoja(xls::Workbook& book) {
  xls::Worksheet& sheet = book.AddWorksheet(kHoja);
  reports::PaginaCarta(sheet.Page(), 0.1, 35);
  return sheet;
}

// The position in the list is the column, so the order of the titles must match the column numbers
// that the row loops write.
void Encabezados(xls::Worksheet& sheet, const std::vector<const char*>& textos, bool negrita) {
  for (std::size_t c = 0; c < textos.size(); ++c) {
    if (negrita)
      sheet.WriteText(0, static_cast<int>(c), textos[c], Negrita());
    else
      sheet.WriteText(0, static_cast<int>(c), textos[c]);
  }
}

void Anchos(xls::Worksheet& sheet, const std::vector<double>& anchos) {
  for (std::size_t c = 0; c < anchos.size(); ++c) sheet.SetColumnWidth(static_cast<int>(c), anchos[c]);
}

void Faltas10(xls::Worksheet& s, const std::vector<FilaFalta>& filas) {
  Encabezados(s, {"Clave trabajador", "Tipo falta", "% falta", "Certificado IMSS", "% pagado por IMSS", "Fecha inicio",
                  "Fecha fin", "Clave tipo de incapacidad", "Observaciones"},
              false);
  int row = 1;
  for (const FilaFalta& f : filas) {
    // The identifier is a text cell: a reference such as "0012" keeps its leading zeros, because a
    // digit format does not act on text.
    s.WriteText(row, 0, f.referencia, Con("##########0"));
    s.WriteNumber(row, 1, f.tipoFalta, Con("####0"));
    s.WriteNumber(row, 2, f.porCientFalta, Con("##0"));
    s.WriteText(row, 3, f.certificadoIMSS);
    // A share that rounds to 0 leaves the cell empty: 0.4 writes nothing, while 0.5 rounds to 1
    // and is written as 0.5.
    if (std::round(f.porCienIMSS) > 0) s.WriteNumber(row, 4, f.porCienIMSS);
    // Dates go in as text, so the order of day and month does not depend on the regional settings
    // where the book is opened.
    s.WriteText(row, 5, FechaNOI(f.fechaINI));
    s.WriteText(row, 6, FechaNOI(f.fechaFIN));
    if (f.claveIncapacidad > 0) s.WriteNumber(row, 7, f.claveIncapacidad, Con("####0"));
    ++row;
  }
}

// This layout has the company's share as well, and it writes a 0 for the IMSS share and the
// incapacity key where Faltas10 leaves the cell empty.
void Faltas9(xls::Worksheet& s, const std::vector<FilaFalta>& filas) {
  Encabezados(s, {"Clave trabajador", "Tipo falta", "% falta", "Pagado por empresa", "% pagado por emp.",
                  "Certificado imss", "% pagado por imss", "Fecha inicio", "Fecha fin", "Clave incapacidad"},
              true);
  Anchos(s, {15.57, 8.86, 6.29, 19.43, 18, 15.57, 18.14, 11.43, 9.43, 15.57});
  int row = 1;
  for (const FilaFalta& f : filas) {
    s.WriteText(row, 0, f.referencia, Con("##########0"));
    s.WriteNumber(row, 1, f.tipoFalta, Con("####0"));
    s.WriteNumber(row, 2, f.porCientFalta, Con("##0"));
    s.WriteText(row, 3, f.pagaEmpresa);
    s.WriteNumber(row, 4, f.porCienEmpresa, Con("##0"));
    s.WriteText(row, 5, f.certificadoIMSS);
    s.WriteNumber(row, 6, f.porCienIMSS, Con("##0"));
    s.WriteText(row, 7, FechaNOI(f.fechaINI));
    s.WriteText(row, 8, FechaNOI(f.fechaFIN));
    s.WriteNumber(row, 9, f.claveIncapacidad, Con("####0"));
    ++row;
  }
}

// Weekday indexes (0 Sunday) of the hour columns E to K.
constexpr int kLunesPrimero[] = {1, 2, 3, 4, 5, 6, 0};
constexpr int kDomingoPrimero[] = {0, 1, 2, 3, 4, 5, 6};

}  // namespace

std::string FechaNOI(const DateTime& day) { return day.Format("dd/MM/yyyy"); }

void LibroFaltas(xls::Workbook& book, const std::vector<FilaFalta>& filas, VersionNOI version) {
  xls::Worksheet& sheet = Hoja(book);
  if (version == VersionNOI::NOI10)
    Faltas10(sheet, filas);
  else
    Faltas9(sheet, filas);
}

// The week, the days per week and the hours per day are taken from e, not from the copies inside
// the rows, so they are the same on all the rows of a sheet.
void LibroHorasExtra(xls::Workbook& book, const std::vector<FilaHorasExtra>& filas, VersionNOI version,
                     const EncabezadoHorasExtra& e) {
  xls::Worksheet& s = Hoja(book);
  const bool noi10 = version == VersionNOI::NOI10;
  if (noi10)
    Encabezados(s, {"Clave Trabajador", "Semana", "DiasXsemana", "HrsXdia", "Lunes", "Martes", "Miercoles", "Jueves",
                    "Viernes", "Sabado", "Domingo"},
                false);
  else
    Encabezados(s, {"Clave trabajador", "Semana", "Días por semana", "Horas por día", "Domingo", "Lunes", "Martes",
                    "Miercoles", "Jueves", "Viernes", "Sabado"},
                true);
  Anchos(s, {15.57, 8.86, 15.57, 12.43, 8.43, 8.43, 8.43, 8.43, 8.43, 8.43, 8.43});
  // The order must match the titles chosen above. For NOI 10, k = 0 writes column E from horas[1],
  // Monday, and k = 6 writes column K from horas[0], Sunday; for NOI 9, column E takes horas[0].
  const int* dias = noi10 ? kLunesPrimero : kDomingoPrimero;
  // The format changes only what is displayed: with whole hours, 2.5 is shown rounded but the cell
  // still holds 2.5.
  const xls::Format horas = Con(e.horasCompletas ? "##0" : "##0.00");
  int row = 1;
  for (const FilaHorasExtra& f : filas) {
    s.WriteText(row, 0, f.referencia, Con("##0"));
    s.WriteText(row, 1, FechaNOI(e.semana), Con("##0"));
    s.WriteNumber(row, 2, e.diasPorSemana, Con("##0"));
    s.WriteNumber(row, 3, e.horasPorDia, Con("##0"));
    // A weekday without a value becomes 0 here, whereas LineasHorasExtra leaves its field blank.
    for (int k = 0; k < 7; ++k) s.WriteNumber(row, 4 + k, f.horas.at(dias[k]).value_or(0), horas);
    ++row;
  }
}

std::vector<std::string> LineasFaltas(const std::vector<FilaFalta>& filas, char sep) {
  // These tabs pad the title line and the rows to the same width: 8 tabs between the fields plus 9
  // make 17, the length of the filler lines at the end.
  const std::string nueveVacios(9, '\t');
  std::vector<std::string> lineas = {
      "Clave Trabajador\tTipo falta\t% falta\tCertificado imss\t% pagado por imss\tFecha inicio\tFecha fin\t"
      "Clave tipo de incapacidad\tObservaciones" + nueveVacios};
  // Blank instead of a number for what rounds below 1: 0.4 gives an empty field, 0.5 gives the
  // number. sep reaches only the number's text; the fields themselves are split by tabs.
  const auto siNoMenorAUno = [sep](double value) {
    return std::round(value) < 1 ? std::string() : NumeroGeneral(value, sep);
  };
  for (const FilaFalta& f : filas) {
    lineas.push_back(f.referencia + "\t" + std::to_string(f.tipoFalta) + "\t" + siNoMenorAUno(f.porCientFalta) + "\t" +
                     f.certificadoIMSS + "\t" + siNoMenorAUno(f.porCienIMSS) + "\t" + FechaNOI(f.fechaINI) + "\t" +
                     FechaNOI(f.fechaFIN) + "\t" +
                     (f.claveIncapacidad < 1 ? std::string() : std::to_string(f.claveIncapacidad)) + "\t" +
                     nueveVacios);
  }
  for (int i = 0; i < 9; ++i) lineas.push_back(std::string(17, '\t'));
  return lineas;
}

std::vector<std::string> LineasHorasExtra(const std::vector<FilaHorasExtra>& filas, const EncabezadoHorasExtra& e,
                                          char sep) {
  // Some titles end in a space, as "Lunes " does. The spaces are part of the fixed header and must
  // survive any tidying.
  std::vector<std::string> lineas = {
      "Clave trabajador\tSemana\tDiasXsemana\tHrsXdia\tLunes \tMartes\tMiércoles \tJueves\tViernes\tSábado \tDomingo "};
  for (const FilaHorasExtra& f : filas) {
    std::string linea = f.referencia + "\t" + FechaNOI(e.semana) + "\t" + std::to_string(e.diasPorSemana) + "\t" +
                        std::to_string(e.horasPorDia);
    for (int dia : kLunesPrimero) {
      // An empty weekday still gets its tab, so the days after it stay in their own columns.
      const auto& horas = f.horas.at(dia);
      linea += "\t" + (horas ? NumeroGeneral(*horas, sep) : std::string());
    }
    lineas.push_back(std::move(linea));
  }
  return lineas;
}

}  // namespace marvek::payroll
