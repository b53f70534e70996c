// Registers the report windows of this library with the main window's navigation.
#pragma once

namespace marvek::reports {

void RegisterReportsWindows();

}  // namespace marvek::reports
