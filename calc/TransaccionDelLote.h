// The transaction a batch's punches are stored in: each punch under a
// savepoint of its own, so that a punch that fails takes back only its own
// writes, and a commit every so many punches and at the batch's end, so that
// the disk's cost of a commit is paid once for many punches.
#pragma once

#include <exception>
#include <functional>
#include <type_traits>

namespace marvek {

class SentenciasPreparadas;

class TransaccionDelLote {
public:
  // Called inside the handler of a failure of the punch's own savepoint
  // statement (setting it or going back to it), before the transaction
  // reacts; it may throw in place of that failure.
  using SiFallaElPunto = std::function<void(const std::exception&)>;

  TransaccionDelLote(SentenciasPreparadas& s, int porTransaccion);
  // What was not committed is rolled back.
  ~TransaccionDelLote();
  TransaccionDelLote(const TransaccionDelLote&) = delete;
  TransaccionDelLote& operator=(const TransaccionDelLote&) = delete;

  // Runs one punch's work under its savepoint (beginning the transaction
  // when none is open) and returns its result; on failure its writes are
  // undone and the failure passes on. When the savepoint can't be set its
  // failure passes on, the transaction still open. When even the undoing
  // fails the whole transaction is rolled back and Perdida() answers true:
  // the punches since the last commit are gone.
  template <class F>
  auto Checada(F&& work, const SiFallaElPunto& siFalla = {}) {
    Guarda(siFalla);
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        ++pendientes_;
      } else {
        auto result = work();
        ++pendientes_;
        return result;
      }
    } catch (...) {
      Deshace(siFalla);
      throw;
    }
  }

  // Begins the transaction when none is open: what runs now joins the batch's next commit.
  void Inicia();
  // Commits when the punches since the last commit reach the batch's share.
  bool Llena() const { return pendientes_ >= porTransaccion_; }
  // Commits what is done (nothing to do when no transaction is open); the
  // next punch begins a new transaction. Throws the database's error, with
  // the transaction rolled back.
  void Confirma();
  // Rolls back what was not committed; Perdida() then answers true.
  void Abandona() noexcept;
  bool Perdida() const { return perdida_; }
  // A transaction is open: what runs now on the connection commits with the batch's next commit.
  bool Abierta() const { return abierta_; }
  int Pendientes() const { return pendientes_; }

private:
  void Guarda(const SiFallaElPunto& siFalla);
  void Deshace(const SiFallaElPunto& siFalla);

  SentenciasPreparadas& s_;
  const int porTransaccion_;
  bool abierta_ = false;
  bool perdida_ = false;
  int pendientes_ = 0;
};

}  // namespace marvek
