#include "EmployeeList.h"

#include "MainState.h"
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

std::vector<employees::DbRow> EmployeeRuleList(MainState& state, const employees::EmployeeFilter& filter,
                                               int claveEmpleado) {
  employees::SqlCommand query(
      "Select E.ClaveEmpleado, Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
      "Coalesce(E.ApellidoMaterno, ''), E.ClaveRegla, R.DescripcionRegla, E.ClaveDepartamento, "
      "D.DescripcionDepartamento, E.ClavePuesto, P.DescripcionPuesto, E.ClaveSucursal, S.DescripcionSucursal, "
      "E.ClaveCentroDeCosto, C.DescripcionCentroDeCosto, E.ClavePlan, PL.DescripcionPlan, E.RFC, E.CURP, "
      "E.Referencia From Empleados E "
      "Left Join ReglaVacacionalMaestro R On (R.ClaveRegla = E.ClaveRegla) "
      "Left Join Departamentos D On (D.ClaveDepartamento = E.ClaveDepartamento) "
      "Left Join Puestos P On (P.ClavePuesto = E.ClavePuesto) "
      "Left Join Sucursales S On (S.ClaveSucursal = E.ClaveSucursal) "
      "Left Join CentrosDeCosto C On (C.ClaveCentroDeCosto = E.ClaveCentroDeCosto) "
      "Left Join PlanAsistenciaMaestro PL On (PL.ClavePlan = E.ClavePlan) Where 1 = 1");
  AddEmployeeFilter(query, filter, claveEmpleado, state, "E");
  query << " Order By E.ClaveEmpleado";
  return query.Rows(state.Session());
}

const std::vector<employees::ListColumn>& EmployeeRuleColumns() {
  static const std::vector<employees::ListColumn> columns = {{"ClaveEmpleado", "Clave"},
                                                             {"Nombre", "Nombre"},
                                                             {"ClaveRegla", "Regla"},
                                                             {"DescripcionRegla", "Descripción Regla"},
                                                             {"ClaveDepartamento", "Departamento"},
                                                             {"DescripcionDepartamento", "Descripción Departamento"},
                                                             {"ClavePuesto", "Puesto"},
                                                             {"DescripcionPuesto", "Descripción Puesto"},
                                                             {"ClaveSucursal", "Sucursal"},
                                                             {"DescripcionSucursal", "Descripción Sucursal"},
                                                             {"ClaveCentroDeCosto", "Centro de Costo"},
                                                             {"DescripcionCentroDeCosto", "Descripción Centro de Costo"},
                                                             {"ClavePlan", "Plan"},
                                                             {"DescripcionPlan", "Descripción Plan"},
                                                             {"RFC", "RFC"},
                                                             {"CURP", "CURP"},
                                                             {"Referencia", "Referencia"}};
  return columns;
}

}  // namespace marvek::admin
