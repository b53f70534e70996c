/*
 * Limits employee queries and single employees to the operator's scope. The query helpers append
 * conditions that start with "And", so the query needs a Where and the alias E beforehand. The
 * single check reads the employee's department, post, branch and cost centre and yields a refusal
 * text, or nothing when the employee is allowed.
 */
#include "AlcanceChecadas.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek {

void AgregaRangoPlanYAlcance(employees::SqlCommand& q, const employees::EmployeeFilter& filtro,
                           const employees::OperatorScope& scope) {
  if (filtro.fClaveEmpleadoFIN > 0) {
    q << " And E.ClaveEmpleado Between :ClaveINI And :ClaveFIN";
    q.Bind("ClaveINI", filtro.fClaveEmpleadoINI).Bind("ClaveFIN", filtro.fClaveEmpleadoFIN);
  }
  if (filtro.fClavePlan > 0) {
    q << " And E.ClavePlan = :ClavePlan";
    q.Bind("ClavePlan", filtro.fClavePlan);
  }
  // The operator's own scope wins over the filter: with operator department 3 and filter
  // department 5, the first call gets 0 and the second gets 3.
  employees::AddEmployeeScope(q,
                              {scope.departamento > 0 ? 0 : filtro.fClaveDepartamento,
                               scope.puesto > 0 ? 0 : filtro.fClavePuesto,
                               scope.sucursal > 0 ? 0 : filtro.fClaveSucursal,
                               scope.centroDeCosto > 0 ? 0 : filtro.fClaveCentroDeCosto},
                              "E");
  employees::AddEmployeeScope(q, scope, "E");
}

void AgregaFiltroEmpleados(employees::SqlCommand& q, int fClaveEmpleado, const employees::EmployeeFilter& filtro,
                           const employees::OperatorScope& scope) {
  // A single employee key sets aside the name and the other filters, but not the operator's scope.
  if (fClaveEmpleado >= 1) {
    q << " And E.ClaveEmpleado = :ClaveEmpleado";
    q.Bind("ClaveEmpleado", fClaveEmpleado);
    employees::AddEmployeeScope(q, scope, "E");
    return;
  }
  // Coalesce keeps employees with a missing surname, since one null would make the whole name
  // null. A blank filter gives "%%", which matches every name.
  q << " And lower(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
       "Coalesce(E.ApellidoMaterno, '')) Like :Nombre";
  q.Bind("Nombre", "%" + ToLowerAscii(Trim(filtro.fNombre)) + "%");
  AgregaRangoPlanYAlcance(q, filtro, scope);
}

bool EmpleadoEnAlcance(MainState& state, int claveEmpleado, const std::string& moduleWord) {
  std::optional<std::string> rechazo;
  try {
    rechazo = AlcanceChecadas(state.Session(), employees::OperatorScope::Of(state)).Rechazo(claveEmpleado);
  } catch (const std::exception& e) {
    RegistraError(moduleWord, "Error al leer la tabla Empleados", e.what());
    ErrorBox("Error al leer la tabla Empleados");
    return false;
  }
  if (rechazo) ErrorBox(*rechazo);
  return !rechazo;
}

std::optional<std::string> AlcanceChecadas::Rechazo(int claveEmpleado) {
  if (auto it = leidos_.find(claveEmpleado); it != leidos_.end()) return it->second;
  // This text stays when the query finds no row; a found row replaces it with the scope's answer.
  std::optional<std::string> rechazo =
      "La clave de Empleado " + std::to_string(claveEmpleado) + " no ha sido registrada";
  soci::rowset<soci::row> rs =
      (db_.prepare << "Select ClaveDepartamento, ClavePuesto, ClaveSucursal, ClaveCentroDeCosto From Empleados "
                      "Where ClaveEmpleado = :ClaveEmpleado",
       soci::use(claveEmpleado, "ClaveEmpleado"));
  for (const soci::row& r : rs)
    rechazo = employees::EmployeeScopeRefusal(scope_, {IntAt(r, 0), IntAt(r, 1), IntAt(r, 2), IntAt(r, 3)});
  // Stored only after a complete read, so a query that throws is tried again next time.
  leidos_[claveEmpleado] = rechazo;
  return rechazo;
}

}  // namespace marvek
