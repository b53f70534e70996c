// One transaction for many units of work on a session (the punches of a
// run), committed by itself every `porTransaccion` units and at Confirma.
// A unit that meets a lock conflict is undone, what is done is committed, and
// the conflict passes on, so that the unit may run again in a new
// transaction that sees the other program's commit.
#pragma once

#include <exception>
#include <functional>
#include <set>
#include <vector>

#include "EmpleadosTomados.h"
#include "SentenciasPreparadas.h"
#include "TransaccionDelLote.h"

namespace soci {
class session;
}

namespace marvek {

class TransaccionPorLotes {
public:
  TransaccionPorLotes(soci::session& sql, int porTransaccion);
  TransaccionPorLotes(const TransaccionPorLotes&) = delete;
  TransaccionPorLotes& operator=(const TransaccionPorLotes&) = delete;

  // Runs f as one unit. Its failure passes on after its savepoint is undone.
  // When the transaction itself is lost (a commit or a savepoint fails) the
  // failure is logged and passes on as FalloConfirmacion if units were lost,
  // as itself if not or if the connection is gone.
  void EnPunto(const std::function<void()>& f);
  // Commits what is pending; see EnPunto for its failure.
  void ConfirmaPendientes();
  // ConfirmaPendientes, and FalloConfirmacion when an earlier commit failed.
  void Confirma();
  // The employees whose row lock the open transaction holds; forgotten whenever it ends.
  EmpleadosTomados& Tomados() { return tomados_; }
  // Before a unit that takes the employee's lock: every program takes employee locks in ascending key
  // order, so that two of them on the same employees wait for each other's commit and never deadlock.
  // A run keeps its own order (a file's, for its messages): an employee below one the transaction may
  // hold commits what is done first, and the unit starts a new transaction. See EnPunto for a failure.
  void EnOrden(int claveEmpleado);
  // Commits what is done and begins a transaction that holds these employees' locks, taken in ascending key
  // order, so that the units that follow may take them in any order. A lock that meets another program's
  // commit ends that: the rest are taken unit by unit. Throws the database's other errors.
  void TomaAlInicio(std::vector<int> claves);

private:
  // Inside a handler of e: drops the transaction, logs, and passes the failure on.
  [[noreturn]] void Pierde(const std::exception& e, bool perdidas);

  SentenciasPreparadas sentencias_;
  TransaccionDelLote lote_;
  EmpleadosTomados tomados_;
  bool fallida_ = false;  // a commit failed: units were lost
  // The employees whose lock the open transaction may hold, all taken in ascending key order.
  std::set<int> enOrden_;
};

}  // namespace marvek
