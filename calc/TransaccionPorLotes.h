// One transaction for many units of work on a session (the punches of a
// run): each unit runs in a savepoint that undoes it alone when it fails, and
// the transaction is committed every `porTransaccion` units and at Confirma.
// A unit that meets a lock conflict is undone, what is done is committed, and
// the conflict passes on, so that the unit may run again in a new
// transaction that sees the other program's commit.
#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace soci {
class session;
}

namespace marvek {

class Sentencia;

class TransaccionPorLotes {
public:
  TransaccionPorLotes(soci::session& sql, int porTransaccion);
  ~TransaccionPorLotes();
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

private:
  void Abre();
  void Ejecuta(Sentencia& s);
  // Inside a handler of e: drops the transaction, logs, and passes the failure on.
  [[noreturn]] void Pierde(const std::exception& e);

  soci::session& sql_;
  int porTransaccion_;
  int pendientes_ = 0;   // units done since the last commit
  bool abierta_ = false;
  bool fallida_ = false; // a commit failed: units were lost
  std::unique_ptr<Sentencia> punto_, vuelve_;
};

}  // namespace marvek
