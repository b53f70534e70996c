#include "TransaccionDelLote.h"

#include <soci/soci.h>

#include "SentenciasPreparadas.h"

namespace marvek {
namespace {

// A savepoint of a name already set replaces the old one, so one statement a
// punch both ends the last punch's savepoint and sets this one's.
const std::string kGuarda = "SAVEPOINT Checada";
const std::string kDeshace = "ROLLBACK TO SAVEPOINT Checada";

}  // namespace

TransaccionDelLote::TransaccionDelLote(SentenciasPreparadas& s, int porTransaccion)
    : s_(s), porTransaccion_(porTransaccion > 0 ? porTransaccion : 1) {}

TransaccionDelLote::~TransaccionDelLote() { Abandona(); }

void TransaccionDelLote::Inicia() {
  if (abierta_) return;
  s_.Sql().begin();
  abierta_ = true;
  perdida_ = false;
}

void TransaccionDelLote::Guarda(const SiFallaElPunto& siFalla) {
  Inicia();
  try {
    s_.Prepara(kGuarda, {}).Ejecuta();
  } catch (const std::exception& e) {
    if (siFalla) siFalla(e);
    throw;
  }
}

void TransaccionDelLote::Deshace(const SiFallaElPunto& siFalla) {
  try {
    s_.Prepara(kDeshace, {}).Ejecuta();
  } catch (const std::exception& e) {
    if (siFalla) siFalla(e);
    // Without its savepoint the punch can't be taken back alone: nothing since the last commit may stay.
    Abandona();
  }
}

void TransaccionDelLote::Confirma() {
  if (!abierta_) return;
  try {
    s_.Sql().commit();
    abierta_ = false;
    pendientes_ = 0;
  } catch (...) {
    Abandona();
    throw;
  }
}

void TransaccionDelLote::Abandona() noexcept {
  if (!abierta_) return;
  abierta_ = false;
  perdida_ = true;
  pendientes_ = 0;
  try {
    s_.Sql().rollback();
  } catch (const std::exception&) {
    // The connection is gone; the server drops the transaction with it.
  }
}

}  // namespace marvek
