/*
 * Supplies the employee side of the zone assignment window: the shared ZoneAssignment gets a Kind
 * filled with texts, columns, two list queries and two write functions. Both lists pass through
 * Scoped, which narrows them to the operator's employees, and both writes pass through Each, which
 * tests the scope again for each key before PutOne or TakeOne touches ZAUsuario. A membership that
 * really changes also generates its tasks, after the row has been written.
 */
#include "AsignarEmpleadosZA.h"

#include <soci/soci.h>

#include "AlcanceChecadas.h"
#include "MainState.h"
#include "Scope.h"
#include "SqlCommand.h"
#include "ZoneTasks.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Asignar Empleados a Zonas de Marvek";
constexpr int kConceptoEmpleados = 4;  // "Herramientas Empleados"
// Each part is coalesced because in SQL a single null would make the whole concatenation null.
// With all three parts null, as for a member without an employee record, the trim leaves an empty
// string.
constexpr const char* kNombre =
    "trim(coalesce(E.Nombre, '') || ' ' || coalesce(E.ApellidoPaterno, '') || ' ' || coalesce(E.ApellidoMaterno, ''))";

std::vector<ui::Column> EmployeeColumns(const char* departamento) {
  return {{.name = "ClaveEmpleado", .caption = "Clave o ID", .kind = ui::ColumnKind::Number},
          {.name = "Nombre", .caption = "Nombre "},
          {.name = "ClaveDepartamento", .caption = "Clave Depto.", .kind = ui::ColumnKind::Number},
          {.name = "DescripcionDepartamento", .caption = departamento}};
}

// Completes a query that must already have its where clause, contain :ClaveZA and use E as the
// alias of Empleados, since the scope is added for that alias. The order by is passed separately
// because it has to follow whatever the scope adds.
Rows Scoped(soci::session& db, employees::SqlCommand& q, const employees::OperatorScope& scope, int claveZA,
            const char* order) {
  q.Bind("ClaveZA", claveZA);
  employees::AddEmployeeScope(q, scope, "E");
  q << order;
  Rows rows;
  rows.values = q.Rows(db);
  return rows;
}

bool Exists(soci::session& db, int claveZA, int claveEmpleado) {
  int n = 0;
  db << "select count(*) from ZAUsuario where ClaveZA = :ClaveZA and ClaveEmpleado = :ClaveEmpleado",
      soci::use(claveZA, "ClaveZA"), soci::use(claveEmpleado, "ClaveEmpleado"), soci::into(n);
  return n > 0;
}

using Step = bool (*)(soci::session&, int claveZA, int claveEmpleado);

// Returns false without writing when the employee is already in the zone, so a repeated key in the
// list neither duplicates the row nor generates its tasks twice.
bool PutOne(soci::session& db, int claveZA, int claveEmpleado) {
  if (Exists(db, claveZA, claveEmpleado)) return false;
  db << "insert into ZAUsuario (ClaveZA, ClaveEmpleado) values (:ClaveZA, :ClaveEmpleado)",
      soci::use(claveZA, "ClaveZA"), soci::use(claveEmpleado, "ClaveEmpleado");
  // Runs after the insert, so the task generation already finds the employee in the zone when it
  // reads ZAUsuario on this session.
  GeneraTareas(db, claveZA, claveEmpleado);
  return true;
}

// The mirror of PutOne: an employee who is not in the zone gives false, and no delete tasks are
// generated for a membership that never existed.
bool TakeOne(soci::session& db, int claveZA, int claveEmpleado) {
  if (!Exists(db, claveZA, claveEmpleado)) return false;
  db << "delete from ZAUsuario where ClaveZA = :ClaveZA and ClaveEmpleado = :ClaveEmpleado",
      soci::use(claveZA, "ClaveZA"), soci::use(claveEmpleado, "ClaveEmpleado");
  GeneraTareasDelete(db, claveZA, claveEmpleado);
  return true;
}

// Counts refused and changed keys apart; a key that needs no change is in neither count. Putting
// 5, 8 and 9 where 5 is out of scope, 8 is already a member and 9 is new gives refused 1 and
// stored 1.
ZoneWrite Each(soci::session& db, const employees::OperatorScope& scope, int claveZA, const std::vector<int>& keys,
               Step step) {
  ZoneWrite w;
  // Read again at the write: the list may be older than the employee's move.
  AlcanceChecadas alcance(db, scope);
  for (int key : keys) {
    // The scope test stands first, so a refused key never reaches the step and nothing is read or
    // written for it.
    if (alcance.Rechazo(key)) ++w.refused;
    else if (step(db, claveZA, key)) ++w.stored;
  }
  return w;
}

// The four lambdas capture the scope by value, because they are called long after this function
// has returned. The scope is therefore the one the operator had when the window was built.
ZoneAssignmentKind Kind(const employees::OperatorScope scope) {
  ZoneAssignmentKind s;
  s.moduleWord = kModule;
  s.names = {"gcEmpleadosZA", "cbSelEmpleadosZA", "gcEmpleados", "cbSelEmpleados", "btnPonerEmpleados",
             "btnQuitarEmpleados"};
  s.othersCaption = "Empleados o Usuarios";
  s.emptyText = "No hay Empleados por Seleccionar";
  s.putText = "Actualizando Empelados en Zonas de Marvek...";
  s.takeText = "Actualizando Empleados en Zonas de Marvek...";
  s.putFailure = "Error al añadir en la tabla ZAUsuario";
  s.takeFailure = "Error al suprimir en la tabla ZAUsuario";
  s.membersFailure = "Error al leer la tabla ZAUsuarios";
  s.othersFailure = "Error al leer la tabla Empleados";
  s.memberColumns = EmployeeColumns("Descripción");
  s.otherColumns = EmployeeColumns("Departamento ");
  // The left joins keep a member whose employee or department record is missing, provided the
  // scope condition lets the row through. The selected columns follow the order of
  // EmployeeColumns.
  s.loadMembers = [scope](soci::session& db, int claveZA) {
    employees::SqlCommand q(std::string("select Z.ClaveEmpleado, ") + kNombre +
                            " as Nombre, E.ClaveDepartamento, D.DescripcionDepartamento from ZAUsuario Z "
                            "left join Empleados E on E.ClaveEmpleado = Z.ClaveEmpleado "
                            "left join Departamentos D on D.ClaveDepartamento = E.ClaveDepartamento "
                            "where Z.ClaveZA = :ClaveZA");
    return Scoped(db, q, scope, claveZA, " order by Z.ClaveEmpleado");
  };
  s.loadOthers = [scope](soci::session& db, int claveZA) {
    // The not in relies on ZAUsuario holding no null employee key for the zone, as one null would
    // make the condition fail for all employees and leave the list empty.
    employees::SqlCommand q(std::string("select E.ClaveEmpleado, ") + kNombre +
                            " as Nombre, E.ClaveDepartamento, D.DescripcionDepartamento from Empleados E "
                            "left join Departamentos D on D.ClaveDepartamento = E.ClaveDepartamento "
                            "where E.ClaveEmpleado not in (select ClaveEmpleado from ZAUsuario where ClaveZA = :ClaveZA)");
    return Scoped(db, q, scope, claveZA, " order by E.ClaveEmpleado");
  };
  s.put = [scope](soci::session& db, int claveZA, const std::vector<int>& keys) {
    return Each(db, scope, claveZA, keys, PutOne);
  };
  s.take = [scope](soci::session& db, int claveZA, const std::vector<int>& keys) {
    return Each(db, scope, claveZA, keys, TakeOne);
  };
  s.concepto = kConceptoEmpleados;
  s.auditNoun = "Usuarios";
  return s;
}

}  // namespace

// The host is copied into the member and not moved, because the same argument list also reads
// host.state to work out the scope and the order of evaluation is not fixed.
TfrmAsignarEmpleadosZA::TfrmAsignarEmpleadosZA(ZkHost host)
    : ui::Form("TfrmAsignarEmpleadosZA"), zona(*this, host, Kind(employees::OperatorScope::Of(host.state))) {
  SetCaption("Asignar Usuarios a Zonas de Marvek");
  SetWidth(1000);
  SetHeight(560);
  zona.FormCreate("Error al leer el catálogo de ZAUsuarios", "Error al abrir la tabla de ZAUsuarios",
                  "Error al abrir la tabla de Empleados");
}

}  // namespace marvek::zkteco
