/*
 * Applies the operator's restrictions in two ways: as conditions added to a list query, and as a
 * check on one employee already read. In both, a value of 0 or less restricts nothing.
 */
#include "Scope.h"

#include "MainState.h"
#include "SqlCommand.h"

namespace marvek::employees {

OperatorScope OperatorScope::Of(const MainState& state) {
  return {state.gClaveDepartamento, state.gClavePuesto, state.gClaveSucursal, state.gClaveCentroDeCosto};
}

// The command must already have its WHERE and not yet its ORDER BY, since each condition starts
// with And.
void AddEmployeeScope(SqlCommand& command, const OperatorScope& scope, const std::string& alias) {
  const struct {
    int value;
    const char* column;
  } restrictions[] = {{scope.departamento, "ClaveDepartamento"},
                      {scope.puesto, "ClavePuesto"},
                      {scope.sucursal, "ClaveSucursal"},
                      {scope.centroDeCosto, "ClaveCentroDeCosto"}};
  for (const auto& r : restrictions) {
    if (r.value <= 0) continue;
    const std::string parameter = std::string("g") + r.column;
    command << " And " << alias << "." << r.column << " = :" << parameter;
    command.Bind(parameter, r.value);
  }
}

// With scope {3, 0, 5, 0} and an employee at {3, 7, 2, 0}, the department matches, the position is
// not restricted, and branch 2 is refused with the text for Sucursal 5. An employee whose key is 0
// is refused under a restriction on that key.
std::optional<std::string> EmployeeScopeRefusal(const OperatorScope& scope, const EmployeeLocation& employee) {
  if (scope.departamento > 0 && employee.departamento != scope.departamento)
    return "Usted solo puede modificar empleados del Departamento " + std::to_string(scope.departamento);
  if (scope.puesto > 0 && employee.puesto != scope.puesto)
    return "Usted solo puede modificar modificar empleados del Puesto " + std::to_string(scope.puesto);
  if (scope.sucursal > 0 && employee.sucursal != scope.sucursal)
    return "Usted solo puede modificar modificar empleados de la Sucursal " + std::to_string(scope.sucursal);
  if (scope.centroDeCosto > 0 && employee.centroDeCosto != scope.centroDeCosto)
    return "Usted solo puede modificar modificar empleados del Centro de Costo " +
           std::to_string(scope.centroDeCosto);
  return std::nullopt;
}

}  // namespace marvek::employees
