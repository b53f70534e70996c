// The employee condition of the windows that list employees by the filter
// fields: the status, then either the one employee chosen by the search or
// the name part, the key range, the plan and the four location keys; a
// location the operator is restricted to replaces the window's own filter
// of that kind. Every value is bound.
#pragma once

#include <string>

#include "Openers.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {
class SqlCommand;
}

namespace marvek::admin {

// Appends " And ..." conditions on the employees' alias.
void AddEmployeeFilter(employees::SqlCommand& command, const employees::EmployeeFilter& filter, int claveEmpleado,
                       const MainState& state, const std::string& alias);

}  // namespace marvek::admin
