#include "TaskQueue.h"

#include <soci/soci.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Bitacora.h"
#include "Clock.h"
#include "Settings.h"
#include "Text.h"
#include "QuietClose.h"

namespace marvek::push::manager {
namespace {

std::string Timestamp(const DateTime& t) { return t.Format("yyyy-MM-dd HH:mm:ss.zzz"); }

int WholeAtLeastOne(double value) { return std::max(1, static_cast<int>(std::trunc(value))); }

const char* ItemTable(int code) { return code == TareaPropagarZH ? "ZHADMSPropagar" : "GruposADMSPropagar"; }

}  // namespace

TaskRange MakeTaskRange(int code, int kind, const DateTime& desde, const DateTime& hasta, double idIni, double idFin,
                        const DateTime& now) {
  TaskRange range;
  range.tipo = code == TareaLeerChecadas || code == TareaLeerFotos ? kind : 0;
  range.idIni = WholeAtLeastOne(idIni);
  range.idFin = WholeAtLeastOne(idFin);
  switch (kind) {
    case KindNuevos:
      range.fechaIni = DateTime::FromParts(2010, 1, 1, 0, 0, 0, 1);
      range.fechaFin = DateTime::FromParts(hasta.Year() + 1, 12, 31, 23, 59, 59, 999);
      break;
    case KindTodos:
      range.fechaIni = now.AddDays(-30);
      range.fechaFin = now.AddDays(1);
      break;
    default:
      range.fechaIni = desde;
      range.fechaFin = hasta;
      break;
  }
  return range;
}

std::vector<int> IdsOfList(const std::string& text) {
  std::vector<int> ids;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const int id = ToIntDef(Trim(line), 0);
    if (id > 0) ids.push_back(id);
  }
  return ids;
}

std::string TaskStatusText(int code) {
  switch (code) {
    case 0: return "Sin tarea";
    case 1: return "Por ejecutar Lectura de Registros";
    case 2: return "Se ejecutó: Lectura de Registros";
    case 3: return "Por ejectuar Leer Usuarios";
    case 4: return "Se ejecutó: Leer Usuarios";
    case 5: return "Por ejecutar Propagar Usuarios";
    case 6: return "Se ejecutó: Propagar Usuarios";
    case 7: return "Por ejecutar Propagar Usuarios";
    case 9: return "Por ejecutar Propagar Zonas Horarias";
    case 11: return "Por ejecutar Propagar Grupos de Zonas Horarias";
    case 13: return "Por ejecutar Suprimir Usuarios";
    case 15: return "Por ejecutar Enroll";
    default: return "Tarea " + std::to_string(code);
  }
}

template <class Work>
RunResult TaskQueue::InTransaction(const char* module, const char* message, Work work) {
  RunResult result;
  try {
    soci::transaction tr(db_);
    work(result);
    tr.commit();
    result.written = true;
  } catch (const std::exception& e) {
    RegistraError(module, message, e.what());
    result = RunResult{};
  }
  return result;
}

void TaskQueue::AsignaTarea(int estacion, int code, const TaskRange& range) {
  const std::string ini = Timestamp(range.fechaIni), fin = Timestamp(range.fechaFin);
  int tipo = range.tipo, idIni = range.idIni, idFin = range.idFin;
  db_ << "Update Terminales Set TareaADMS = :TareaADMS, UltimaTarea = CURRENT_TIMESTAMP, TipoTareaADMS = :Tipo, "
         "TareaIdINI = :IdINI, TareaIdFIN = :IdFIN, TareaFechaINI = cast(:FechaINI as timestamp), "
         "TareaFechaFIN = cast(:FechaFIN as timestamp) Where Estacion = :Estacion",
      soci::use(code, "TareaADMS"), soci::use(tipo, "Tipo"), soci::use(idIni, "IdINI"), soci::use(idFin, "IdFIN"),
      soci::use(ini, "FechaINI"), soci::use(fin, "FechaFIN"), soci::use(estacion, "Estacion");
}

void TaskQueue::EmptyUsersQueue(const QueueTerminal& terminal) {
  std::string serial = terminal.serial;
  db_ << "Delete From UsersADMSPropagar Where Serial = :Serial", soci::use(serial, "Serial");
}

int TaskQueue::NextTarea() {
  int next = 0;
  soci::indicator ind = soci::i_ok;
  db_ << "Select cast(Gen_ID(TareaADMS, 1) as integer) From RDB$DATABASE", soci::into(next, ind);
  if (ind != soci::i_ok || next <= 0) throw std::runtime_error("sin número de tarea");
  return next;
}

void TaskQueue::AddPropagar(int tarea, const QueueTerminal& terminal, int id) {
  int estacion = terminal.estacion;
  std::string serial = terminal.serial;
  db_ << "Insert Into UsersADMSPropagar (Tarea, Estacion, ID, Serial) Values (:Tarea, :Estacion, :ID, :Serial)",
      soci::use(tarea, "Tarea"), soci::use(estacion, "Estacion"), soci::use(id, "ID"), soci::use(serial, "Serial");
}

RunResult TaskQueue::AssignTasks(int code, const std::vector<int>& estaciones, const TaskRange& range) {
  return InTransaction("Asignación de Tareas: Lectura de Registros ADMS", "Error al actualizar las Terminales",
                       [&](RunResult& r) {
                         for (int estacion : estaciones) {
                           AsignaTarea(estacion, code, range);
                           ++r.tasks;
                         }
                       });
}

void TaskQueue::QueueRead(const QueueTerminal& terminal, const std::vector<int>& ids, const TaskRange& range,
                          RunResult& r) {
  EmptyUsersQueue(terminal);
  for (int id : ids) {
    AddPropagar(NextTarea(), terminal, id);
    ++r.rows;
  }
  AsignaTarea(terminal.estacion, TareaLeerUsuarios, range);
  r.tasks = 1;
}

RunResult TaskQueue::ReadUsers(const QueueTerminal& terminal, const std::vector<int>& ids, const TaskRange& range) {
  return InTransaction("Servidor ADMS", "Error al actualizar tareas de propagar",
                       [&](RunResult& r) { QueueRead(terminal, ids, range, r); });
}

RunResult TaskQueue::ReadEnrolled(const QueueTerminal& terminal, int clave, const TaskRange& range) {
  return InTransaction("Inicializa Users ADMS", "Error al actualizar las Terminales", [&](RunResult& r) {
    db_ << "Delete From UsersADMS";
    // A version-2 terminal is asked only for the users queued for it.
    QueueRead(terminal, {clave}, range, r);
  });
}

RunResult TaskQueue::PropagateUsers(int code, const std::vector<QueueTerminal>& terminals,
                                    const std::vector<int>& users, const TaskRange& range) {
  return InTransaction("Servidor ADMS", "Error al actualizar tareas de propagar", [&](RunResult& r) {
    for (const QueueTerminal& terminal : terminals) {
      EmptyUsersQueue(terminal);
      AsignaTarea(terminal.estacion, code, range);
      ++r.tasks;
      for (int user : users) {
        AddPropagar(NextTarea(), terminal, user);
        ++r.rows;
      }
    }
  });
}

RunResult TaskQueue::PropagateItems(int code, const std::vector<QueueTerminal>& terminals,
                                    const std::vector<int>& keys, const TaskRange& range) {
  const bool zones = code == TareaPropagarZH;
  const std::string table = ItemTable(code);
  const std::string insert = "Insert Into " + table + " (Tarea, Estacion, " + (zones ? "ClaveZH" : "ClaveGrupo") +
                             ", Serial) Values (:Tarea, :Estacion, :Clave, :Serial)";
  return InTransaction("Servidor ADMS",
                       zones ? "Error al actualizar tareas de propagar ZH" : "Error al actualizar tareas de propagar Grupos",
                       [&](RunResult& r) {
                         for (const QueueTerminal& terminal : terminals) {
                           std::string serial = terminal.serial;
                           db_ << "Delete From " + table + " Where Serial = :Serial", soci::use(serial, "Serial");
                         }
                         // Rows of other terminals stay queued: the run's numbers follow theirs.
                         int first = 0;
                         db_ << "Select cast(COALESCE(Max(Tarea), -1) + 1 as integer) From " + table, soci::into(first);
                         for (const QueueTerminal& terminal : terminals) {
                           int estacion = terminal.estacion;
                           std::string serial = terminal.serial;
                           AsignaTarea(estacion, code, range);
                           ++r.tasks;
                           for (int key : keys) {
                             int tarea = first + r.rows;
                             db_ << insert, soci::use(tarea, "Tarea"), soci::use(estacion, "Estacion"),
                                 soci::use(key, "Clave"), soci::use(serial, "Serial");
                             ++r.rows;
                           }
                         }
                       });
}

RunResult TaskQueue::Enroll(const QueueTerminal& terminal, int id, int dedo, int tipo, const TaskRange& range) {
  return InTransaction("Servidor ADMS", "Error al actualizar tareas de enroll", [&](RunResult& r) {
    int estacion = terminal.estacion;
    std::string serial = terminal.serial;
    db_ << "Delete From UsersADMSEnroll";
    db_ << "Insert Into UsersADMSEnroll (Estacion, ID, Tipo, Dedo, Serial) Values (:Estacion, :ID, :Tipo, :Dedo, :Serial)",
        soci::use(estacion, "Estacion"), soci::use(id, "ID"), soci::use(tipo, "Tipo"), soci::use(dedo, "Dedo"),
        soci::use(serial, "Serial");
    AsignaTarea(estacion, TareaEnrolar, range);
    r.rows = 1;
    r.tasks = 1;
  });
}

int TaskQueue::AppendUsers(int code, const QueueTerminal& terminal, const std::vector<int>& users) {
  int estacion = terminal.estacion, pending = 0, queued = 0;
  std::string serial = terminal.serial;
  db_ << "Select TareaADMS From Terminales Where Estacion = :Estacion", soci::use(estacion, "Estacion"),
      soci::into(pending);
  db_ << "Select Count(*) From UsersADMSPropagar Where Serial = :Serial", soci::use(serial, "Serial"),
      soci::into(queued);
  if (queued > 0 && pending != code)
    throw QueueBusy("La terminal " + std::to_string(estacion) + " tiene usuarios en cola de otra tarea");
  int added = 0, id = 0, present = 0;
  soci::statement already = (db_.prepare << "Select Count(*) From UsersADMSPropagar Where Serial = :Serial And ID = :ID",
                             soci::use(serial, "Serial"), soci::use(id, "ID"), soci::into(present));
  const QuietStatement closeOnLoss(db_, already);
  for (int user : users) {
    id = user;
    already.execute(true);
    if (present > 0) continue;
    AddPropagar(NextTarea(), terminal, user);
    ++added;
  }
  TaskRange range;
  range.fechaIni = range.fechaFin = Now();
  AsignaTarea(estacion, code, range);
  return added;
}

}  // namespace marvek::push::manager
