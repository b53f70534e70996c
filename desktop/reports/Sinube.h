// The Sinube file of the attendance report: one comma-separated line per run
// of rows of one employee with absences, late arrivals and the double and
// triple overtime hours and days.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "ReportFrame.h"

namespace marvek::reports {

// The lines, without their line ends.
std::vector<std::string> LineasSinube(const Resultado& resultado);
// "Sinube_ddmmyyyy-ddmmyyyy.csv".
std::string NombreSinube(const DateTime& fechaINI, const DateTime& fechaFIN);
// The lines in Windows-1252, each ended by CR LF; throws std::runtime_error naming the file.
void EscribeSinube(const std::vector<std::string>& lineas, const std::string& path);
// The menu item: reloads the report, asks for the file and writes it.
void ExportaSinube(TReportFrame& frame);

}  // namespace marvek::reports
