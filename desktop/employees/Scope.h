// The signed-in operator's scope: the department, position, branch and cost
// centre to which the operator is restricted (0: no restriction). Lists add
// one bound condition per restriction; lookups of one employee refuse an
// employee outside it; location lookups refuse another key.
#pragma once

#include <optional>
#include <string>

namespace marvek {
class MainState;
}

namespace marvek::employees {

class SqlCommand;

struct OperatorScope {
  int departamento = 0;
  int puesto = 0;
  int sucursal = 0;
  int centroDeCosto = 0;
  static OperatorScope Of(const MainState& state);
};

// " And E.ClaveDepartamento = :gClaveDepartamento" ... for each restriction above 0, bound.
void AddEmployeeScope(SqlCommand& command, const OperatorScope& scope, const std::string& alias);

// The four location keys of an employee.
struct EmployeeLocation {
  int departamento = 0;
  int puesto = 0;
  int sucursal = 0;
  int centroDeCosto = 0;
};

// The refusal of an employee outside the scope (the first difference decides); none inside it.
std::optional<std::string> EmployeeScopeRefusal(const OperatorScope& scope, const EmployeeLocation& employee);

}  // namespace marvek::employees
