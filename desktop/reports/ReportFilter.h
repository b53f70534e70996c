// What every report of the frame appends to its own select list and FROM
// part: the name expression of the chosen order, the common employee filter
// (period, status, one employee or the filter fields, the operator's scope)
// and the row order. Every value is bound.
#pragma once

#include <string>

#include "DateTime.h"
#include "Openers.h"
#include "Scope.h"

namespace marvek::employees {
class SqlCommand;
}

namespace marvek::reports {

// The three orders of "Ordenar por:".
enum class Orden { Clave = 0, NombreApellidos = 1, ApellidosNombre = 2 };

struct FiltroReporte {
  DateTime fechaINI, fechaFIN;  // calendar days, both included
  int fClaveEmpleado = 0;
  employees::EmployeeFilter filtro;
  employees::OperatorScope scope;
  Orden orden = Orden::Clave;
  bool porDepartamento = false;
  std::string columnaFecha = "E.Fecha";  // what the range applies to
};

// The name expression alone.
std::string NombreDeOrden(Orden orden);
// The name expression with its alias and comma: "Trim(...) as \"Nombre\", ".
std::string ExpresionNombre(Orden orden);
// Appends the common filter over alias E and binds its values
// (FechaINI, FechaFIN, Status, ClaveEmpleado or the filter fields, the scope).
void AgregaFiltroComun(employees::SqlCommand& command, const FiltroReporte& filtro);
// The same without the period, for the lists of employees: status, one
// employee or the filter fields, and the scope, after "Where ".
void AgregaFiltroEmpleados(employees::SqlCommand& command, const FiltroReporte& filtro);
// "Order By ..." over E, HP and A.
std::string OrdenComun(Orden orden, bool porDepartamento);

}  // namespace marvek::reports
