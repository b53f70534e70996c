/*
 * Reads and writes a calendar as one master row plus its day rows. Reading joins both with the
 * schedules and then loads each schedule found; saving writes the master first and then the days,
 * with an update replacing the whole set of days. No function here commits, so callers must wrap
 * the writes in a transaction to keep master and days together.
 */
#include "CalendariosTabla.h"

#include <soci/soci.h>

#include "Clock.h"
#include "ModuleWindow.h"

namespace marvek {

namespace {

void InsertaDias(soci::session& db, int clave, const std::vector<DiaAGuardar>& dias) {
  // The statement is bound to these variables by reference, so changing them before each execute
  // is what supplies the next row. They must outlive the statement.
  int horario = 0, semana = 1, dia = 0;
  soci::statement insert = (db.prepare << "Insert Into CalendarioDetalle (ClaveCalendario, ClaveHorario, Semana, Dia) "
                                          "Values (:ClaveCalendario, :ClaveHorario, :Semana, :Dia)",
                            soci::use(clave, "ClaveCalendario"), soci::use(horario, "ClaveHorario"),
                            soci::use(semana, "Semana"), soci::use(dia, "Dia"));
  for (std::size_t i = 0; i < dias.size(); ++i) {
    horario = dias[i].ClaveHorario;
    dia = dias[i].Dia;
    insert.execute(true);
    // Days 1 to 7 followed by 1 to 7 are stored as weeks 1 and 2, while a run from 1 to 14 stays
    // in week 1 because its day 7 is followed by 8.
    if (i + 1 < dias.size() && dias[i + 1].Dia == 1 && dia == 7) ++semana;
  }
}

}  // namespace

std::optional<CalendarioGuardado> LeeCalendario(soci::session& db, int clave, OrdenDias orden) {
  const std::string sql =
      "Select M.ClaveCalendario, M.DescripcionCalendario, M.Fecha, D.Semana, D.Dia, D.ClaveHorario, H.ClaveHorario "
      "From CalendarioMaestro M Left Join CalendarioDetalle D On D.ClaveCalendario = M.ClaveCalendario "
      "Left Join Horarios H On H.ClaveHorario = D.ClaveHorario Where M.ClaveCalendario = :Clave Order By " +
      std::string(orden == OrdenDias::SemanaDia ? "D.Semana, D.Dia" : "D.Semana * 10 + D.Dia");
  std::optional<CalendarioGuardado> out;
  std::vector<std::pair<DiaGuardado, int>> dias;
  {
    // The block ends the rowset before LeeHorario starts further queries on the same session;
    // until then the joined schedule key waits beside its day.
    soci::rowset<soci::row> rows = (db.prepare << sql, soci::use(clave, "Clave"));
    for (const soci::row& r : rows) {
      if (!out) out = CalendarioGuardado{IntAt(r, 0), TextAt(r, 1), DateAt(r, 2), {}};
      dias.push_back({DiaGuardado{IntAt(r, 3), IntAt(r, 4), IntAt(r, 5), std::nullopt}, IntAt(r, 6)});
    }
  }
  if (!out) return out;
  for (auto& [dia, horario] : dias) {
    // The key from the Horarios side of the join tells whether the schedule exists, which the
    // day's own key cannot.
    if (horario != 0) dia.horario = LeeHorario(db, dia.ClaveHorario);
    out->dias.push_back(dia);
  }
  return out;
}

std::vector<CalendarioListado> LeeCalendarios(soci::session& db) {
  std::vector<CalendarioListado> out;
  soci::rowset<soci::row> rows =
      db.prepare
      << "Select ClaveCalendario, DescripcionCalendario, Fecha From CalendarioMaestro Order By ClaveCalendario";
  for (const soci::row& r : rows) out.push_back({IntAt(r, 0), TextAt(r, 1), DateAt(r, 2)});
  return out;
}

void InsertaCalendario(soci::session& db, int clave, const std::string& descripcion,
                       const std::vector<DiaAGuardar>& dias) {
  const std::tm fecha = Now().ToTm();
  db << "Insert Into CalendarioMaestro (ClaveCalendario, DescripcionCalendario, Fecha) Values (:Clave, :Descripcion, "
        ":Fecha)",
      soci::use(clave, "Clave"), soci::use(descripcion, "Descripcion"), soci::use(fecha, "Fecha");
  InsertaDias(db, clave, dias);
}

void ActualizaCalendario(soci::session& db, int clave, const std::string& descripcion,
                         const std::vector<DiaAGuardar>& dias) {
  const std::tm fecha = Now().ToTm();
  db << "Update CalendarioMaestro Set DescripcionCalendario = :Descripcion, Fecha = :Fecha Where ClaveCalendario = "
        ":Clave",
      soci::use(descripcion, "Descripcion"), soci::use(fecha, "Fecha"), soci::use(clave, "Clave");
  // Days have no identity to match against, so the old set is removed and the new one inserted.
  db << "Delete From CalendarioDetalle Where ClaveCalendario = :Clave", soci::use(clave, "Clave");
  InsertaDias(db, clave, dias);
}

const std::vector<employees::KeyReference>& UsosDeCalendario() {
  static const std::vector<employees::KeyReference> usos = {
      {"PlanAsistenciaDetalle", {"ClaveCalendario"}, "días de plan de asistencia"},
      {"GrupoCalendario", {"ClaveCalendario"}, "grupos de calendarios de plan"}};
  return usos;
}

bool SuprimeCalendario(soci::session& db, int clave) {
  // The master goes first because its delete carries the check for references. If it removes no
  // row, the days are left untouched and the caller gets false.
  const employees::SqlCommand remove = employees::DeleteUnlessReferenced("CalendarioMaestro", "ClaveCalendario", UsosDeCalendario(), clave);
  if (remove.Execute(db) == 0) return false;
  db << "Delete From CalendarioDetalle Where ClaveCalendario = :Clave", soci::use(clave, "Clave");
  return true;
}

}  // namespace marvek
