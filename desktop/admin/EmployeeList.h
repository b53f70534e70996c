// The employee condition of the windows that list employees by the filter
// fields: the status, then either the one employee chosen by the search or
// the name part, the key range, the plan and the four location keys; a
// location the operator is restricted to replaces the window's own filter
// of that kind. Every value is bound.
#pragma once

#include <string>
#include <vector>

#include "ListColumns.h"
#include "Openers.h"
#include "SqlCommand.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

// Appends " And ..." conditions on the employees' alias.
void AddEmployeeFilter(employees::SqlCommand& command, const employees::EmployeeFilter& filter, int claveEmpleado,
                       const MainState& state, const std::string& alias);

// The employees of the filter with their vacation rule, locations and ids, ordered by key, in the columns below.
std::vector<employees::DbRow> EmployeeRuleList(MainState& state, const employees::EmployeeFilter& filter,
                                               int claveEmpleado);
const std::vector<employees::ListColumn>& EmployeeRuleColumns();

}  // namespace marvek::admin
