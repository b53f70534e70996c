// The transaction a batch's punches are stored in: each punch under a
// savepoint of its own, so that a punch that fails takes back only its own
// writes, and a commit every so many punches and at the batch's end, so that
// the disk's cost of a commit is paid once for many punches.
#pragma once

#include <exception>

namespace marvek {
class Sentencia;
class SentenciasPreparadas;
}  // namespace marvek

namespace marvek::push {

class TransaccionDelLote {
public:
  TransaccionDelLote(SentenciasPreparadas& s, int porTransaccion);
  // What was not committed is rolled back.
  ~TransaccionDelLote();
  TransaccionDelLote(const TransaccionDelLote&) = delete;
  TransaccionDelLote& operator=(const TransaccionDelLote&) = delete;

  // Runs one punch's work under its savepoint (beginning the transaction
  // when none is open); on failure its writes are undone and the failure
  // passes on. When even the undoing fails the whole transaction is rolled
  // back and Perdida() answers true: the punches since the last commit are gone.
  template <class F>
  auto Checada(F&& work) {
    Guarda();
    try {
      auto result = work();
      ++pendientes_;
      return result;
    } catch (...) {
      Deshace();
      throw;
    }
  }

  // Commits when the punches since the last commit reach the batch's share.
  bool Llena() const { return pendientes_ >= porTransaccion_; }
  // Commits what is done (nothing to do when no transaction is open); the
  // next punch begins a new transaction. Throws the database's error, with
  // the transaction rolled back.
  void Confirma();
  bool Perdida() const { return perdida_; }
  int Pendientes() const { return pendientes_; }

private:
  void Guarda();
  void Deshace();
  void Abandona() noexcept;

  SentenciasPreparadas& s_;
  const int porTransaccion_;
  bool abierta_ = false;
  bool perdida_ = false;
  int pendientes_ = 0;
};

}  // namespace marvek::push
