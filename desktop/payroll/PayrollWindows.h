// Registers the payroll interface windows of this library with the main window's navigation.
#pragma once

namespace marvek::payroll {

void RegisterPayrollWindows();

}  // namespace marvek::payroll
