/*
 * Queues the work that brings terminals in line when a user enters or leaves a zone. Each affected
 * terminal gets rows in TareasADMS, and one flagged for push with a serial also gets an entry
 * through TaskQueue; QueuedTasks counts the two separately. Nothing here commits, and errors pass
 * to the caller, whose transaction decides whether the rows stay.
 */
#include "ZoneTasks.h"

#include <soci/soci.h>

#include <stdexcept>
#include <string>

#include "TaskQueue.h"
#include "TerminalUserRecord.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

struct ZoneTerminal {
  int estacion = 0;
  bool push = false;
  std::string serial;
};

ZoneTerminal TerminalOf(const soci::row& row) {
  return {row.get<int>(0), row.get<int>(1) != 0, Trim(row.get<std::string>(2))};
}

// The left join keeps a zone terminal that has no Terminales row; the defaults then make it a
// non-push terminal with an empty serial. Callers append their own conditions and order.
constexpr const char* kZoneTerminals =
    "select Z.Estacion, coalesce(T.ADMS, 0), coalesce(T.Serial, '') from ZonasTerminal Z "
    "left join Terminales T on T.Estacion = Z.Estacion where Z.ClaveZA = :ClaveZA";

std::vector<ZoneTerminal> ZoneTerminals(soci::session& db, int claveZA) {
  std::vector<ZoneTerminal> terminals;
  soci::rowset<soci::row> rows =
      (db.prepare << std::string(kZoneTerminals) + " order by Z.Estacion", soci::use(claveZA, "ClaveZA"));
  for (const soci::row& row : rows) terminals.push_back(TerminalOf(row));
  return terminals;
}

// The zone's terminals that the user does not still reach through another zone.
std::vector<ZoneTerminal> TerminalsLeft(soci::session& db, int claveZA, int claveEmpleado) {
  std::vector<ZoneTerminal> terminals;
  // The zone is bound a second time under its own name. Excluding it makes the result the same
  // whether or not the user's row for this zone is already deleted. If zone 6 has terminals 1 and
  // 2 and the user's other zone has 2, leaving zone 6 gives only 1.
  int otraZA = claveZA;
  soci::rowset<soci::row> rows =
      (db.prepare << std::string(kZoneTerminals) +
                         " and not exists (select 1 from ZAUsuario U join ZonasTerminal O on O.ClaveZA = U.ClaveZA "
                         "where U.ClaveEmpleado = :ClaveEmpleado and U.ClaveZA <> :OtraZA and O.Estacion = Z.Estacion)"
                         " order by Z.Estacion",
       soci::use(claveZA, "ClaveZA"), soci::use(claveEmpleado, "ClaveEmpleado"), soci::use(otraZA, "OtraZA"));
  for (const soci::row& row : rows) terminals.push_back(TerminalOf(row));
  return terminals;
}

void AddTarea(soci::session& db, int claveEmpleado, int dedo, int estacion, int tipo) {
  const int id = NextTareaADMS(db);
  db << "insert into TareasADMS (ID, ClaveEmpleado, Dedo, Estacion, Tipo, Status) "
        "values (:ID, :ClaveEmpleado, :Dedo, :Estacion, :Tipo, 0)",
      soci::use(id, "ID"), soci::use(claveEmpleado, "ClaveEmpleado"), soci::use(dedo, "Dedo"),
      soci::use(estacion, "Estacion"), soci::use(tipo, "Tipo");
}

// The fingers of the user's record whose second-algorithm template holds more than blanks.
std::vector<int> StoredFingerNumbers(soci::session& db, int claveEmpleado) {
  std::vector<int> fingers;
  // A user without a record yields no fingers, so only the user task is queued.
  if (!TerminalUserExists(db, claveEmpleado)) return fingers;
  const StoredFingers stored = ReadStoredFingers(db, claveEmpleado);
  for (int f = 0; f < kFingerCount; ++f)
    if (!Trim(stored.template10[f]).empty()) fingers.push_back(f);
  return fingers;
}

int PushUser(soci::session& db, int code, const ZoneTerminal& t, int claveEmpleado) {
  // Zero means nothing was pushed; the terminal still has its TareasADMS row.
  if (!t.push || t.serial.empty()) return 0;
  return push::manager::TaskQueue(db).AppendUsers(code, {t.estacion, t.serial}, {claveEmpleado});
}

}  // namespace

int NextTareaADMS(soci::session& db) {
  int next = 0;
  soci::indicator ind = soci::i_null;
  // gen_id steps a Firebird generator, which a rollback does not undo, so numbers may have gaps
  // but are not handed out twice. rdb$database serves as a one-row table.
  db << "select cast(gen_id(NumTareasADMS, 1) as integer) from rdb$database", soci::into(next, ind);
  if (ind != soci::i_ok || next <= 0) throw std::runtime_error("sin número de tarea");
  return next;
}

QueuedTasks GeneraTareas(soci::session& db, int claveZA, int claveEmpleado) {
  QueuedTasks queued;
  // Read once before the loop, as the templates do not depend on the terminal.
  const std::vector<int> fingers = StoredFingerNumbers(db, claveEmpleado);
  for (const ZoneTerminal& t : ZoneTerminals(db, claveZA)) {
    // The user's task takes a lower number than the finger tasks that follow it. With 2 terminals
    // and 3 fingers, tareas ends at 2 × (1 + 3) = 8.
    AddTarea(db, claveEmpleado, 0, t.estacion, TareaUsuario);
    ++queued.tareas;
    for (int f : fingers) {
      AddTarea(db, claveEmpleado, f, t.estacion, TareaHuella);
      ++queued.tareas;
    }
    queued.empujadas += PushUser(db, push::manager::TareaPropagarUsuarios, t, claveEmpleado);
  }
  return queued;
}

QueuedTasks GeneraTareasDelete(soci::session& db, int claveZA, int claveEmpleado) {
  QueuedTasks queued;
  // Terminals the user still reaches through another zone are left out, so access there survives.
  // One task per terminal is queued, with none for single fingers.
  for (const ZoneTerminal& t : TerminalsLeft(db, claveZA, claveEmpleado)) {
    AddTarea(db, claveEmpleado, 0, t.estacion, TareaSuprimir);
    ++queued.tareas;
    queued.empujadas += PushUser(db, push::manager::TareaSuprimirUsuarios, t, claveEmpleado);
  }
  return queued;
}

}  // namespace marvek::zkteco
