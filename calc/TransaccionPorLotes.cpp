#include "TransaccionPorLotes.h"

#include <soci/soci.h>

#include "BloqueoEmpleado.h"
#include "ConexionPerdida.h"
#include "Fallos.h"
#include "Sentencia.h"

namespace marvek {

namespace {

const char* const kEtiquetaConfirmacion = "|Registro Asistencia|Error al confirmar las checadas|Error: |";

}  // namespace

TransaccionPorLotes::TransaccionPorLotes(soci::session& sql, int porTransaccion)
    : sql_(sql),
      porTransaccion_(porTransaccion >= 1 ? porTransaccion : 1),
      punto_(std::make_unique<Sentencia>(sql, "SAVEPOINT Checada", std::vector<Dato>{})),
      vuelve_(std::make_unique<Sentencia>(sql, "ROLLBACK TO SAVEPOINT Checada", std::vector<Dato>{})) {}

TransaccionPorLotes::~TransaccionPorLotes() = default;

void TransaccionPorLotes::Pierde(const std::exception& e) {
  fallida_ = fallida_ || pendientes_ > 0;
  const bool perdidas = pendientes_ > 0;
  abierta_ = false;
  pendientes_ = 0;
  try {
    sql_.rollback();
  } catch (const std::exception&) {
    // The connection is gone; the server drops the transaction with it.
  }
  AnotaFallo(kEtiquetaConfirmacion, e.what());
  // A lost connection passes on as itself, so that the road sees it for what it is; Confirma still fails.
  if (!perdidas || EsConexionPerdida(e)) throw;
  throw FalloConfirmacion(e.what());
}

void TransaccionPorLotes::Ejecuta(Sentencia& s) {
  try {
    s.Ejecuta();
  } catch (const std::exception& e) {
    Pierde(e);
  }
}

void TransaccionPorLotes::Abre() {
  if (abierta_) return;
  sql_.begin();
  abierta_ = true;
}

void TransaccionPorLotes::ConfirmaPendientes() {
  if (!abierta_) return;
  try {
    sql_.commit();
  } catch (const std::exception& e) {
    Pierde(e);
  }
  abierta_ = false;
  pendientes_ = 0;
}

void TransaccionPorLotes::Confirma() {
  ConfirmaPendientes();
  if (fallida_) throw FalloConfirmacion("una confirmación anterior de la carga falló");
}

void TransaccionPorLotes::EnPunto(const std::function<void()>& f) {
  Abre();
  Ejecuta(*punto_);
  try {
    f();
  } catch (const std::exception& e) {
    Ejecuta(*vuelve_);
    if (EsConflictoDeBloqueo(e)) ConfirmaPendientes();
    throw;
  } catch (...) {
    Ejecuta(*vuelve_);
    throw;
  }
  // The next unit's savepoint of the same name releases this one, as RELEASE SAVEPOINT ... ONLY
  // would, without a statement of its own; the commit releases the last.
  if (++pendientes_ >= porTransaccion_) ConfirmaPendientes();
}

}  // namespace marvek
