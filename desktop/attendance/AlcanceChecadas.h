// Whether the signed-in operator may feed punches for an employee key: the
// key must name an employee, and one inside the operator's scope. Every
// typed key and every record of a file is checked here, on every road.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "Openers.h"
#include "Scope.h"

namespace soci {
class session;
}

namespace marvek {

namespace employees {
class SqlCommand;
}

// The key range, plan and location conditions of an employee filter, and the
// operator's scope, whose restrictions take the place of the filter's of the same kind.
void AgregaRangoPlanYAlcance(employees::SqlCommand& q, const employees::EmployeeFilter& filtro,
                           const employees::OperatorScope& scope);

// The conditions of an employee list filtered by one employee (fClaveEmpleado
// of 1 or more) or else by name, key range, plan and location, always inside
// the operator's scope; the list's Empleados carries the alias E.
void AgregaFiltroEmpleados(employees::SqlCommand& q, int fClaveEmpleado, const employees::EmployeeFilter& filtro,
                           const employees::OperatorScope& scope);

class MainState;

// True when the employee is inside the signed-in operator's scope; otherwise
// the reason is shown (and a failed read logged under the module word). For
// windows that take their employee from an opener: the scope holds all the same.
bool EmpleadoEnAlcance(MainState& state, int claveEmpleado, const std::string& moduleWord);

class AlcanceChecadas {
 public:
  AlcanceChecadas(soci::session& db, employees::OperatorScope scope) : db_(db), scope_(scope) {}
  // Empty when the key may be fed; else why not. A key is read once; a read failure throws.
  std::optional<std::string> Rechazo(int claveEmpleado);

 private:
  soci::session& db_;
  employees::OperatorScope scope_;
  std::map<int, std::optional<std::string>> leidos_;
};

}  // namespace marvek
