/*
 * Reads and writes attendance plans through SOCI, as a master row with numbered shift rows and a
 * calendar group. The readers return plain structs, and LeePlanes leaves the shift list empty
 * where LeePlan fills it. GuardaPlan and SuprimePlan each run several statements and open no
 * transaction themselves, so the caller must hold one or a failure midway leaves a plan half
 * written.
 */
#include "PlanesTabla.h"

#include <soci/soci.h>

#include "ModuleWindow.h"

namespace marvek {

std::optional<PlanGuardado> LeePlan(soci::session& db, int clave) {
  std::optional<PlanGuardado> plan;
  soci::rowset<soci::row> rows =
      (db.prepare << "Select M.ClavePlan, M.DescripcionPlan, M.DeteccionAutomatica, M.Fecha, D.ID, D.Fecha, "
                     "D.ClaveHorario, D.ClaveCalendario, C.DescripcionCalendario "
                     "From PlanAsistenciaMaestro M Left Join PlanAsistenciaDetalle D On D.ClavePlan = M.ClavePlan "
                     "Left Join CalendarioMaestro C On C.ClaveCalendario = D.ClaveCalendario "
                     "Where M.ClavePlan = :Clave Order By D.ID",
       soci::use(clave, "Clave"));
  for (const soci::row& r : rows) {
    // The left joins repeat the master on each shift row: a plan with 3 shifts gives 3 rows, and
    // the first one creates the struct. With no row at all the optional stays empty, which tells a
    // missing plan from one without shifts.
    if (!plan) plan = PlanGuardado{IntAt(r, 0), TextAt(r, 1), IntAt(r, 2), DateAt(r, 3), {}};
    // A master without shifts reads as one row without a detail.
    if (r.get_indicator(4) == soci::i_null) continue;
    plan->detalles.push_back({DateAt(r, 5), IntAt(r, 6), IntAt(r, 7), TextAt(r, 8)});
  }
  return plan;
}

std::vector<RanuraCalendario> LeeGrupoCalendario(soci::session& db, int clave) {
  std::vector<RanuraCalendario> out;
  soci::rowset<soci::row> rows =
      (db.prepare << "Select G.ClaveCalendario, C.DescripcionCalendario From GrupoCalendario G "
                     "Left Join CalendarioMaestro C On C.ClaveCalendario = G.ClaveCalendario "
                     "Where G.ClavePlan = :Clave Order By G.ID",
       soci::use(clave, "Clave"));
  for (const soci::row& r : rows) out.push_back({IntAt(r, 0), TextAt(r, 1)});
  return out;
}

std::vector<PlanGuardado> LeePlanes(soci::session& db) {
  std::vector<PlanGuardado> out;
  soci::rowset<soci::row> rows = db.prepare << "Select ClavePlan, DescripcionPlan, DeteccionAutomatica, Fecha "
                                               "From PlanAsistenciaMaestro Order By ClavePlan";
  for (const soci::row& r : rows) out.push_back({IntAt(r, 0), TextAt(r, 1), IntAt(r, 2), DateAt(r, 3), {}});
  return out;
}

void GuardaPlan(soci::session& db, bool nuevo, const PlanGuardado& plan, const std::vector<RanuraCalendario>& ranuras) {
  const int clave = plan.ClavePlan;
  if (nuevo) {
    db << "Insert Into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan, DeteccionAutomatica) "
          "Values (:Clave, :Descripcion, :Deteccion)",
        soci::use(clave, "Clave"), soci::use(plan.DescripcionPlan, "Descripcion"),
        soci::use(plan.DeteccionAutomatica, "Deteccion");
  } else {
    db << "Update PlanAsistenciaMaestro Set DescripcionPlan = :Descripcion, DeteccionAutomatica = :Deteccion "
          "Where ClavePlan = :Clave",
        soci::use(plan.DescripcionPlan, "Descripcion"), soci::use(plan.DeteccionAutomatica, "Deteccion"),
        soci::use(clave, "Clave");
    // The old shifts go first because the loop below numbers from 1 again; shifts left behind
    // would mix with the new ones.
    db << "Delete From PlanAsistenciaDetalle Where ClavePlan = :Clave", soci::use(clave, "Clave");
  }
  int id = 0, horario = 0, calendario = 0;
  std::tm fecha{};
  // SOCI binds these variables by reference, so one prepared statement serves each shift: the loop
  // changes the values and execute(true) sends them. They must outlive the statement.
  soci::statement insert = (db.prepare << "Insert Into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, "
                                          "ClaveCalendario) Values (:Clave, :ID, :Fecha, :Horario, :Calendario)",
                            soci::use(clave, "Clave"), soci::use(id, "ID"), soci::use(fecha, "Fecha"),
                            soci::use(horario, "Horario"), soci::use(calendario, "Calendario"));
  for (const DetallePlan& d : plan.detalles) {
    ++id;
    fecha = d.Fecha.DatePart().ToTm();
    horario = d.ClaveHorario;
    calendario = d.ClaveCalendario;
    insert.execute(true);
  }
  // With detection off the stored group rows stay as they are, and ranuras is ignored.
  if (plan.DeteccionAutomatica != 1) return;
  db << "Delete From GrupoCalendario Where ClavePlan = :Clave", soci::use(clave, "Clave");
  int ranura = 0;
  soci::statement grupo = (db.prepare << "Insert Into GrupoCalendario (ID, ClavePlan, ClaveCalendario) "
                                         "Values (:ID, :Clave, :Calendario)",
                           soci::use(ranura, "ID"), soci::use(clave, "Clave"), soci::use(calendario, "Calendario"));
  for (ranura = 1; ranura <= kRanurasCalendario; ++ranura) {
    // With 3 entries in ranuras, slots 1 to 3 take indexes 0 to 2 and slots 4 to 20 store 0;
    // entries past the twentieth are not saved.
    calendario = ranura <= static_cast<int>(ranuras.size()) ? ranuras[ranura - 1].ClaveCalendario : 0;
    grupo.execute(true);
  }
}

const std::vector<employees::KeyReference>& UsosDePlan() {
  static const std::vector<employees::KeyReference> usos = {{"Empleados", {"ClavePlan"}, "empleados"}};
  return usos;
}

bool SuprimePlan(soci::session& db, int clave) {
  const employees::SqlCommand remove = employees::DeleteUnlessReferenced("PlanAsistenciaMaestro", "ClavePlan", UsosDePlan(), clave);
  // The master goes first because its delete carries the check: zero rows means the plan is in use
  // or absent, and the shifts and group must then stay untouched.
  if (remove.Execute(db) == 0) return false;
  for (const char* table : {"PlanAsistenciaDetalle", "GrupoCalendario"})
    db << "Delete From " + std::string(table) + " Where ClavePlan = :Clave", soci::use(clave, "Clave");
  return true;
}

}  // namespace marvek
