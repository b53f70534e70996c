// Registers the windows of the employees subsystem with the main window's
// navigation, so that their ribbon and menu entries open them.
#pragma once

namespace marvek::employees {

void RegisterEmployeeWindows();

}  // namespace marvek::employees
