// This system's tables as the imports leave them, shown beside the outside
// tables: the incidence catalogue, the employees (within the operator's
// scope), the departments and the positions.
#pragma once

#include <vector>

#include "ListColumns.h"
#include "SqlCommand.h"

namespace marvek {
class MainState;
}

namespace marvek::payroll {

enum class TablaMarvek { Incidencias, Empleados, Departamentos, Puestos };

const std::vector<employees::ListColumn>& ColumnasMarvek(TablaMarvek tabla);
// Throws what the database throws.
std::vector<employees::DbRow> LeeMarvek(MainState& state, TablaMarvek tabla);

}  // namespace marvek::payroll
