// The push task queue as the manager writes it: one task in a terminal's row
// of Terminales, and the users, time zones, groups or the one enrolment that
// the task acts on in the queue tables the push server reads by serial.
// Each run is one transaction: it empties the queue only of the terminals it
// works on, writes every row and task, and commits all of it or nothing.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek::push::manager {

enum TaskCode {
  TareaLeerChecadas = 1,
  TareaLeerFotos = 3,
  TareaLeerUsuarios = 5,
  TareaPropagarUsuarios = 7,
  TareaPropagarZH = 9,
  TareaPropagarGrupos = 11,
  TareaSuprimirUsuarios = 13,
  TareaEnrolar = 15,
};

// The kind list of the page "Lectura de Registros", by item index.
enum TaskKind { KindRango = 0, KindNuevos = 1, KindTodos = 2 };

// The values written with every task.
struct TaskRange {
  int tipo = 0;  // TipoTareaADMS: the kind for codes 1 and 3, 0 otherwise
  int idIni = 1;
  int idFin = 100;
  DateTime fechaIni;
  DateTime fechaFin;
};

// The range of a task from the kind item, the two date edits and the two id
// edits (fractions cut off, at least 1).
TaskRange MakeTaskRange(int code, int kind, const DateTime& desde, const DateTime& hasta, double idIni, double idFin,
                        const DateTime& now);

// The user keys of an id list: each line that reads as a whole number above 0.
std::vector<int> IdsOfList(const std::string& text);

// The words of the status column for every task code.
std::string TaskStatusText(int code);

// A terminal whose user queue waits for another task.
class QueueBusy : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct QueueTerminal {
  int estacion = 0;
  std::string serial;
};

// What a run wrote: the queue rows (or the counter's final value for time
// zones and groups) and the tasks; `written` false when it was rolled back.
struct RunResult {
  bool written = false;
  int rows = 0;
  int tasks = 0;
};

class TaskQueue {
public:
  explicit TaskQueue(soci::session& db) : db_(db) {}

  // Codes 1 and 3: the task into every terminal given.
  RunResult AssignTasks(int code, const std::vector<int>& estaciones, const TaskRange& range);
  // Code 5 for one terminal with the users of the list queued for it.
  RunResult ReadUsers(const QueueTerminal& terminal, const std::vector<int>& ids, const TaskRange& range);
  // Code 5 for one enrolled employee, queued as by the list: the push server's read-back table is emptied first.
  RunResult ReadEnrolled(const QueueTerminal& terminal, int clave, const TaskRange& range);
  // Codes 7 and 13: every user to every terminal, numbered from the generator.
  RunResult PropagateUsers(int code, const std::vector<QueueTerminal>& terminals, const std::vector<int>& users,
                           const TaskRange& range);
  // Codes 9 and 11: every time zone or group to every terminal, numbered by
  // a counter of the run from 0.
  RunResult PropagateItems(int code, const std::vector<QueueTerminal>& terminals, const std::vector<int>& keys,
                           const TaskRange& range);
  // Code 15: the one enrolment request, replacing any other.
  RunResult Enroll(const QueueTerminal& terminal, int id, int dedo, int tipo, const TaskRange& range);
  // Codes 7 and 13 inside the caller's transaction: the users added to what
  // the terminal already has queued (a user queued once), and the task set.
  // The queue rows carry no code, so users queued for another task of the
  // terminal would be turned into this one: that throws QueueBusy.
  // Gives the rows added.
  int AppendUsers(int code, const QueueTerminal& terminal, const std::vector<int>& users);

private:
  void AsignaTarea(int estacion, int code, const TaskRange& range);
  void EmptyUsersQueue(const QueueTerminal& terminal);
  int NextTarea();
  void AddPropagar(int tarea, const QueueTerminal& terminal, int id);
  // The terminal's queue of users to read replaced by the ids, and its task 5.
  void QueueRead(const QueueTerminal& terminal, const std::vector<int>& ids, const TaskRange& range, RunResult& r);
  template <class Work>
  RunResult InTransaction(const char* module, const char* message, Work work);

  soci::session& db_;
};

}  // namespace marvek::push::manager
