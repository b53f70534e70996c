/*
 * Supplies the employee list for the payroll windows from a single table of SQL expressions and
 * captions. The same table builds the select and the grid columns, so values and headings agree by
 * position. Both readers start from the same query and sort by employee key; one narrows it with
 * the window's filter, the other only with the operator's scope.
 */
#include "EmpleadosNomina.h"

#include <string>

#include "EmployeeList.h"
#include "MainState.h"
#include "Scope.h"

namespace marvek::payroll {
namespace {

// Both pointers refer to string literals, which last as long as the program, so copies of the
// structure need no care.
struct Columna {
  const char* expresion;
  const char* caption;
};

// The order here is the order of the select and of the grid. Adding, moving or removing an entry
// changes both at once, but code that reads the rows by index must follow.
const std::vector<Columna>& Columnas() {
  // Codes are turned into words in SQL. Status has no Else, so a code such as 3 comes back null,
  // while the other Case columns put any unlisted or null code under their last word.
  static const std::vector<Columna> columnas = {
      {"E.ClaveEmpleado", "Clave Empleado"},
      {"E.RFC", "RFC "},
      {"E.CURP", "CURP "},
      {"E.SeguroSocial", "Seguro Social"},
      {"E.Referencia", "Referencia "},
      {"E.Nombre", "Nombre "},
      {"E.ApellidoPaterno", "Apellido Paterno"},
      {"E.ApellidoMaterno", "Apellido Materno"},
      {"Case When E.Sexo = 'M' Then 'Masculino' Else 'Femenino' End", "Sexo "},
      {"Case E.Status When 0 Then 'Alta' When 1 Then 'Baja Temporal' When 2 Then 'Baja' End", "Status "},
      {"Case E.TipoNomina When 0 Then 'Semanal' When 1 Then 'Quincenal' When 2 Then 'Mensual' When 3 Then "
       "'Catorcenal' Else 'Especial' End",
       "Tipo Nómina"},
      {"Case E.TipoContrato When 0 Then 'Base o Permanente' When 1 Then 'Temporal o Eventual' When 2 Then "
       "'Honorarios' Else 'Otro' End",
       "Tipo Contrato"},
      {"Case E.TipoRelacion When 0 Then 'Sindicalizado' When 1 Then 'Confianza' Else 'Externo' End", "Tipo Relación"},
      {"E.ClaveDepartamento", "Clave Departamento"},
      {"D.DescripcionDepartamento", "Descripción Departamento"},
      {"E.ClavePuesto", "Clave Puesto"},
      {"P.DescripcionPuesto", "Descripción Puesto"},
      {"E.ClaveCentroDeCosto", "Clave Centro de Costo"},
      {"CC.DescripcionCentroDeCosto", "Descripción Centro de Costo"},
      {"E.ClaveSucursal", "Clave Sucursal"},
      {"S.DescripcionSucursal", "Descripción Sucursal"},
      {"E.ClavePlan", "Clave Plan"},
      {"PAM.DescripcionPlan", "Descripción Plan"},
      {"E.Salario", "Salario "},
      {"E.TelefonoCasa", "Teléfono Casa"},
      {"E.TelefonoCelular", "Teléfono Celular"},
      {"E.EMail", "eMail"},
  };
  return columnas;
}

}  // namespace

// Converts the table once, on first use, and returns a reference to that same static list, which
// stays valid for callers to keep.
const std::vector<employees::ListColumn>& ColumnasEmpleadosNomina() {
  static const std::vector<employees::ListColumn> columnas = [] {
    std::vector<employees::ListColumn> c;
    for (const Columna& col : Columnas()) c.push_back({col.expresion, col.caption});
    return c;
  }();
  return columnas;
}

namespace {

// Builds the part both readers share and returns a new query each time, so conditions added by one
// call do not reach another.
employees::SqlCommand ConsultaEmpleados() {
  employees::SqlCommand query("Select ");
  bool first = true;
  for (const Columna& c : Columnas()) {
    // The test below matches "Case" only at the very start and in this exact spelling. A new Case
    // expression must begin that way to be given the cast; "E.RFC" passes unchanged.
    const std::string expresion = c.expresion;
    // A Case of text constants typed as VarChar comes back without a Char's blanks.
    query << (first ? "" : ", ")
          << (expresion.rfind("Case", 0) == 0 ? "Cast(" + expresion + " as VarChar(40))" : expresion);
    first = false;
  }
  // Outer joins keep employees whose department, position or plan is missing from its catalogue;
  // the description is then null. The closing condition always holds and lets the readers append
  // theirs.
  query << " From Empleados E "
           "Left Outer Join Departamentos D On (D.ClaveDepartamento = E.ClaveDepartamento) "
           "Left Outer Join Puestos P On (P.ClavePuesto = E.ClavePuesto) "
           "Left Outer Join CentrosDeCosto CC On (CC.ClaveCentroDeCosto = E.ClaveCentroDeCosto) "
           "Left Outer Join Sucursales S On (S.ClaveSucursal = E.ClaveSucursal) "
           "Left Outer Join PlanAsistenciaMaestro PAM On (PAM.ClavePlan = E.ClavePlan) Where 1 = 1";
  return query;
}

}  // namespace

std::vector<employees::DbRow> LeeEmpleadosNomina(MainState& state, const employees::EmployeeFilter& filtro,
                                                 int claveEmpleado) {
  employees::SqlCommand query = ConsultaEmpleados();
  admin::AddEmployeeFilter(query, filtro, claveEmpleado, state, "E");
  query << " Order By E.ClaveEmpleado";
  return query.Rows(state.Session());
}

// Takes no window filter, so "all" means every employee within the operator's scope.
std::vector<employees::DbRow> LeeTodosLosEmpleados(MainState& state) {
  employees::SqlCommand query = ConsultaEmpleados();
  employees::AddEmployeeScope(query, employees::OperatorScope::Of(state), "E");
  query << " Order By E.ClaveEmpleado";
  return query.Rows(state.Session());
}

}  // namespace marvek::payroll
