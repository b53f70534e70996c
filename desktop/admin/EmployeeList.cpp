#include "EmployeeList.h"

#include "Scope.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::admin {

void AddEmployeeFilter(employees::SqlCommand& command, const employees::EmployeeFilter& filter, int claveEmpleado,
                       const MainState& state, const std::string& alias) {
  const std::string e = alias + ".";
  command << " And " << e << "Status = :fStatus";
  command.Bind("fStatus", filter.fStatus);
  const employees::OperatorScope scope = employees::OperatorScope::Of(state);
  employees::AddEmployeeScope(command, scope, alias);
  if (claveEmpleado >= 1) {
    command << " And " << e << "ClaveEmpleado = :fClaveEmpleado";
    command.Bind("fClaveEmpleado", claveEmpleado);
    return;
  }
  command << " And Lower(Coalesce(" << e << "Nombre, '') || ' ' || Coalesce(" << e << "ApellidoPaterno, '') || ' ' || "
          << "Coalesce(" << e << "ApellidoMaterno, '')) Like :fNombre";
  command.Bind("fNombre", "%" + ToLowerAscii(Trim(filter.fNombre)) + "%");
  if (filter.fClaveEmpleadoFIN > 0) {
    command << " And " << e << "ClaveEmpleado Between :fClaveEmpleadoINI And :fClaveEmpleadoFIN";
    command.Bind("fClaveEmpleadoINI", filter.fClaveEmpleadoINI).Bind("fClaveEmpleadoFIN", filter.fClaveEmpleadoFIN);
  }
  const struct {
    int value;
    int restriction;
    const char* column;
  } keys[] = {{filter.fClavePlan, 0, "ClavePlan"},
              {filter.fClaveDepartamento, scope.departamento, "ClaveDepartamento"},
              {filter.fClavePuesto, scope.puesto, "ClavePuesto"},
              {filter.fClaveSucursal, scope.sucursal, "ClaveSucursal"},
              {filter.fClaveCentroDeCosto, scope.centroDeCosto, "ClaveCentroDeCosto"}};
  for (const auto& k : keys) {
    if (k.value <= 0 || k.restriction > 0) continue;  // the operator's restriction stands instead
    const std::string parameter = std::string("f") + k.column;
    command << " And " << e << k.column << " = :" << parameter;
    command.Bind(parameter, k.value);
  }
}

}  // namespace marvek::admin
