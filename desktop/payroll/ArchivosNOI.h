// NOI's import files made from the NOI calculation: the workbooks of the
// layouts "NOI 10" and "NOI 9" (sheet "Marvek => NOI") and the tab-separated
// text files. Their sheet, headers, columns, cell kinds and formats are
// NOI's contract and stay as they are.
#pragma once

#include <string>
#include <vector>

#include "CalculoNOI.h"
#include "DateTime.h"
#include "Workbook.h"

namespace marvek::payroll {

enum class VersionNOI { NOI10 = 0, NOI9 = 1 };

// What the overtime files take from the window when they are written.
struct EncabezadoHorasExtra {
  DateTime semana;
  int diasPorSemana = 0, horasPorDia = 0;
  bool horasCompletas = true;  // the hour columns show whole numbers
};

// A date as the files write it: dd/mm/yyyy.
std::string FechaNOI(const DateTime& day);

void LibroFaltas(xls::Workbook& book, const std::vector<FilaFalta>& filas, VersionNOI version);
void LibroHorasExtra(xls::Workbook& book, const std::vector<FilaHorasExtra>& filas, VersionNOI version,
                     const EncabezadoHorasExtra& encabezado);

// The text files' lines (UTF-8, without line ends).
std::vector<std::string> LineasFaltas(const std::vector<FilaFalta>& filas, char separador);
std::vector<std::string> LineasHorasExtra(const std::vector<FilaHorasExtra>& filas,
                                          const EncabezadoHorasExtra& encabezado, char separador);

}  // namespace marvek::payroll
