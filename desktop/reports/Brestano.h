// The Brestano attendance list of the attendance report: one line per
// employee and day as the report holds them, a signature box per employee
// and the supervisor's signature line.
#pragma once

#include <string>

#include "DateTime.h"
#include "ReportFrame.h"

namespace marvek::reports {

// "Emitido el" takes the moment given.
void EscribeBrestano(const Resultado& resultado, const DateTime& fechaINI, const DateTime& fechaFIN,
                     const DateTime& emitido, const std::string& path);
// The menu item: writes what the report holds, without reloading it.
void ExportaBrestano(TReportFrame& frame);

}  // namespace marvek::reports
