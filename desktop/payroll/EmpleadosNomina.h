// The employee list of the payroll windows' page "Empleados": who the
// calculations take, with their identifiers, codes as words and locations.
// Nothing else reads it.
#pragma once

#include <vector>

#include "ListColumns.h"
#include "Openers.h"
#include "SqlCommand.h"

namespace marvek {
class MainState;
}

namespace marvek::payroll {

const std::vector<employees::ListColumn>& ColumnasEmpleadosNomina();
// The employees of the filter (or the one chosen) within the operator's
// scope, by key. Throws what the database throws.
std::vector<employees::DbRow> LeeEmpleadosNomina(MainState& state, const employees::EmployeeFilter& filtro,
                                                 int claveEmpleado);

// Every employee within the operator's scope, whatever the status, by key.
std::vector<employees::DbRow> LeeTodosLosEmpleados(MainState& state);

}  // namespace marvek::payroll
