// Registers the list reports (catalogues and logs, punches, employees,
// vacations), the custom queries and the personnel-file report.
#pragma once

namespace marvek::reports {

void RegisterListWindows();

}  // namespace marvek::reports
