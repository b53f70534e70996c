// The Quarvel attendance workbook of the attendance report: one row per
// employee grouped by department, a day code and the authorised overtime
// per day of the range, and the paid days and overtime hours of the period.
#pragma once

#include <string>

#include "DateTime.h"
#include "ReportFrame.h"

namespace marvek::reports {

class TfraReporteAsistencia;

// The result must come in the order department, employee, day, loaded in Quarvel mode.
void EscribeQuarvel(const Resultado& resultado, const DateTime& fechaINI, const DateTime& fechaFIN,
                    const std::string& path);
// "NOMINA DEL 02 DE MARZO AL 08 DE MARZO DE 2026".
std::string TituloQuarvel(const DateTime& fechaINI, const DateTime& fechaFIN);
// A number as a formula holds it: "." before the decimals, whatever the locale.
std::string NumeroEnFormula(double value);

// The menu item: reloads the report in Quarvel mode ordered by department, asks for the file and writes it.
void ExportaQuarvel(TfraReporteAsistencia& frame);

}  // namespace marvek::reports
