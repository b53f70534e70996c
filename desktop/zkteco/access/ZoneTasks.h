// The tasks that putting a user into an access zone, or taking one out,
// queues for every terminal of the zone: rows of TareasADMS numbered from
// their generator (the user, each stored finger of the second algorithm, or
// the user's removal) and, for push terminals, the user in the queue that
// the push server turns into commands (send users, delete users). Runs in
// the caller's transaction; any failure throws, so a failed queue leaves
// nothing queued.
#pragma once

#include <vector>

namespace soci {
class session;
}

namespace marvek::zkteco {

enum TareaTipo { TareaUsuario = 0, TareaHuella = 1, TareaSuprimir = 2 };

struct QueuedTasks {
  int tareas = 0;     // rows of TareasADMS
  int empujadas = 0;  // users queued for push terminals
  QueuedTasks& operator+=(const QueuedTasks& other) {
    tareas += other.tareas;
    empujadas += other.empujadas;
    return *this;
  }
};

// The next task number of TareasADMS; throws when the generator gives none.
int NextTareaADMS(soci::session& db);
QueuedTasks GeneraTareas(soci::session& db, int claveZA, int claveEmpleado);
// Only the terminals that the user does not still reach through another zone lose the user.
QueuedTasks GeneraTareasDelete(soci::session& db, int claveZA, int claveEmpleado);

}  // namespace marvek::zkteco
