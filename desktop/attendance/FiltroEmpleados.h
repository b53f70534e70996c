// The employee condition of the attendance lists: status, part of the name,
// key range, plan, and for department, position, branch and cost centre
// the operator's scope when limited, else the window's filter. Every value
// is bound.
#pragma once

#include "Openers.h"
#include "Scope.h"
#include "SqlCommand.h"

namespace marvek {

// Appends " and ..." conditions on the employee alias E; the statement's WHERE is already open.
void AgregaFiltroEmpleados(employees::SqlCommand& q, const employees::EmployeeFilter& filtro,
                           const employees::OperatorScope& scope);

}  // namespace marvek
