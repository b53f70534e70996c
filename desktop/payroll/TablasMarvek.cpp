/*
 * Supplies the grid columns and the rows of four in-house tables, chosen by a TablaMarvek value.
 * Three of them are fixed queries kept next to their column lists in a Marvek record, which De
 * selects. Employees take another path: both public functions hand them to EmpleadosNomina before
 * De is reached. ColumnasMarvek and LeeMarvek must be called with the same value for captions and
 * data to match.
 */
#include "TablasMarvek.h"

#include "EmpleadosNomina.h"
#include "MainState.h"

namespace marvek::payroll {
namespace {

// The right grids: this system's tables as the imports leave them.
struct Marvek {
  const char* sql;
  // Listed in the same order as the select list of sql; a column added to one needs its place in
  // the other.
  std::vector<employees::ListColumn> columnas;
};

// Tipo and ConGoceDeSueldo leave the database as text: Tipo 3 reads 'Falta', and a value outside 0
// to 4, NULL included, reads '?'.
const Marvek& MarvekFaltas() {
  static const Marvek m{
      "Select ClaveIncidencia, DescripcionIncidencia, DescripcionIncidenciaCorta, Cast(Case Tipo When 0 Then "
      "'Justifica Día' When 1 Then 'Justifica Entrada' When 2 Then 'Justifica Salida' When 3 Then 'Falta' When 4 "
      "Then 'Sanción' Else '?' End as VarChar(20)), Cast(Case ConGoceDeSueldo When 0 Then 'No' Else 'Si' End as "
      "VarChar(2)) From CatalogoIncidencias Order By ClaveIncidencia",
      {{"ClaveIncidencia", "Clave Incidencia"},
       {"DescripcionIncidencia", "Descripción"},
       {"DescripcionIncidenciaCorta", "Desc. Corta"},
       {"Tipo", "Tipo"},
       {"ConGoceDeSueldo", "¿Con goce de sueldo?"}}};
  return m;
}

const Marvek& MarvekDepartamentos() {
  static const Marvek m{"Select ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta, "
                        "CuentaContable, ClavePadre From Departamentos Order By ClaveDepartamento",
                        {{"ClaveDepartamento", "Clave Departamento"},
                         {"DescripcionDepartamento", "Descripción"},
                         {"DescripcionDepartamentoCorta", "Desc. Corta"},
                         {"CuentaContable", "Cuenta Contable"},
                         {"ClavePadre", "Clave Padre"}}};
  return m;
}

const Marvek& MarvekPuestos() {
  static const Marvek m{"Select ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario From Puestos "
                        "Order By ClavePuesto",
                        {{"ClavePuesto", "Clave Puesto"},
                         {"DescripcionPuesto", "Descripción "},
                         {"DescripcionPuestoCorta", "Desc. Corta"},
                         {"SalarioDiario", "Salario"}}};
  return m;
}

const Marvek& De(TablaMarvek tabla) {
  switch (tabla) {
    case TablaMarvek::Incidencias: return MarvekFaltas();
    case TablaMarvek::Departamentos: return MarvekDepartamentos();
    // Stands for Puestos. Empleados would land here too, so callers must divert it first.
    default: return MarvekPuestos();
  }
}

}  // namespace

const std::vector<employees::ListColumn>& ColumnasMarvek(TablaMarvek tabla) {
  return tabla == TablaMarvek::Empleados ? ColumnasEmpleadosNomina() : De(tabla).columnas;
}

std::vector<employees::DbRow> LeeMarvek(MainState& state, TablaMarvek tabla) {
  if (tabla == TablaMarvek::Empleados) return LeeTodosLosEmpleados(state);
  return employees::SqlCommand(De(tabla).sql).Rows(state.Session());
}

}  // namespace marvek::payroll
