// The turn of one employee's punches. Every program that registers punches
// (the desktop engine, the console loader, the push server) takes the
// employee's row lock first in the punch's transaction, so that the
// "already stored?" check and the writes of two programs on one employee
// never interleave. The database holds the lock until the transaction ends.
#pragma once

#include <exception>
#include <optional>

#include "DateTime.h"

#include "SentenciasPreparadas.h"

namespace marvek {

// Locks the employee's row for the current transaction; waits while another
// transaction holds it. Throws the database's error, a conflict with a
// transaction that committed meanwhile included. An unknown employee locks
// nothing (nothing of such a punch is stored).
void BloqueaEmpleado(SentenciasPreparadas& sentencias, int claveEmpleado);
// The same lock, and in the same round trip whether a punch of the employee
// is stored in the minute that starts at `minuto`; none when the employee is
// unknown (and nothing was locked).
std::optional<bool> BloqueaEmpleadoYBuscaChecada(SentenciasPreparadas& sentencias, int claveEmpleado,
                                                 const DateTime& minuto);

// The failure of a lock or write whose row another transaction changed and
// committed: the transaction is rolled back and started again.
bool EsConflictoDeBloqueo(const std::exception& e);

// How many times a punch's transaction starts again after conflicts.
inline constexpr int kIntentosPorConflicto = 50;

// Runs intento (one whole transaction, rolled back by itself on failure)
// until it ends without a lock conflict; the last conflict passes on.
template <class F>
auto RepiteEnConflicto(F&& intento) {
  for (int n = 1;; ++n) {
    try {
      return intento();
    } catch (const std::exception& e) {
      if (n >= kIntentosPorConflicto || !EsConflictoDeBloqueo(e)) throw;
    }
  }
}

}  // namespace marvek
