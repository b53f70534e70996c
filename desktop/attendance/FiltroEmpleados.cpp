/*
 * Extends an already open WHERE with conditions on the employee alias E and binds their values in
 * the same command. Status and name are added on every call, while key range, plan and the four
 * location conditions appear only for positive values.
 */
#include "FiltroEmpleados.h"

#include "Text.h"

namespace marvek {

void AgregaFiltroEmpleados(employees::SqlCommand& q, const employees::EmployeeFilter& f,
                           const employees::OperatorScope& scope) {
  // Coalesce keeps employees with a missing surname, because joining a null would make the whole
  // name null and fail Like. An empty fNombre gives "%%", which matches every name.
  q << " and E.Status = :fStatus"
       " and Lower(Trim(Coalesce(E.Nombre, '')) || ' ' || Trim(Coalesce(E.ApellidoPaterno, '')) || ' ' || "
       "Trim(Coalesce(E.ApellidoMaterno, ''))) Like :fNombre";
  q.Bind("fStatus", f.fStatus).Bind("fNombre", "%" + ToLowerAscii(Trim(f.fNombre)) + "%");
  // Only the upper key switches the range on; a lower key alone has no effect.
  if (f.fClaveEmpleadoFIN > 0) {
    q << " and E.ClaveEmpleado Between :fClaveEmpleadoINI and :fClaveEmpleadoFIN";
    q.Bind("fClaveEmpleadoINI", f.fClaveEmpleadoINI).Bind("fClaveEmpleadoFIN", f.fClaveEmpleadoFIN);
  }
  if (f.fClavePlan > 0) {
    q << " and E.ClavePlan = :fClavePlan";
    q.Bind("fClavePlan", f.fClavePlan);
  }
  const struct {
    const char* column;
    int limite, filtro;
  } location[] = {{"ClaveDepartamento", scope.departamento, f.fClaveDepartamento},
                  {"ClavePuesto", scope.puesto, f.fClavePuesto},
                  {"ClaveSucursal", scope.sucursal, f.fClaveSucursal},
                  {"ClaveCentroDeCosto", scope.centroDeCosto, f.fClaveCentroDeCosto}};
  for (const auto& l : location) {
    // The operator's limit replaces the window's filter. With limit 3 and filter 7 the condition
    // is 3; with limit 0 it is 7; with both 0 the column is not restricted.
    const int valor = l.limite > 0 ? l.limite : l.filtro;
    if (valor <= 0) continue;
    q << std::string(" and E.") + l.column + " = :" + l.column;
    q.Bind(l.column, valor);
  }
}

}  // namespace marvek
