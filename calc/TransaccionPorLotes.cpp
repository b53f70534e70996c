#include "TransaccionPorLotes.h"

#include "BloqueoEmpleado.h"
#include "ConexionPerdida.h"
#include "Fallos.h"

namespace marvek {

namespace {

const char* const kEtiquetaConfirmacion = "|Registro Asistencia|Error al confirmar las checadas|Error: |";

}  // namespace

TransaccionPorLotes::TransaccionPorLotes(soci::session& sql, int porTransaccion)
    : sentencias_(sql), lote_(sentencias_, porTransaccion) {}

void TransaccionPorLotes::Pierde(const std::exception& e, bool perdidas) {
  fallida_ = fallida_ || perdidas;
  tomados_.SueltaTodos();
  mayorTomado_.reset();
  lote_.Abandona();
  AnotaFallo(kEtiquetaConfirmacion, e.what());
  // A lost connection passes on as itself, so that the road sees it for what it is; Confirma still fails.
  if (!perdidas || EsConexionPerdida(e)) throw;
  throw FalloConfirmacion(e.what());
}

void TransaccionPorLotes::ConfirmaPendientes() {
  const bool perdidas = lote_.Pendientes() > 0;
  tomados_.SueltaTodos();  // the commit lets the locks go, failed or not
  mayorTomado_.reset();
  try {
    lote_.Confirma();
  } catch (const std::exception& e) {
    Pierde(e, perdidas);
  }
}

void TransaccionPorLotes::Confirma() {
  ConfirmaPendientes();
  if (fallida_) throw FalloConfirmacion("una confirmación anterior de la carga falló");
}

void TransaccionPorLotes::EnOrden(int claveEmpleado) {
  if (mayorTomado_ && claveEmpleado < *mayorTomado_) ConfirmaPendientes();
  if (!mayorTomado_ || *mayorTomado_ < claveEmpleado) mayorTomado_ = claveEmpleado;
}

void TransaccionPorLotes::EnPunto(const std::function<void()>& f) {
  try {
    lote_.Checada(f, [this](const std::exception& e) { Pierde(e, lote_.Pendientes() > 0); });
  } catch (const std::exception& e) {
    if (EsConflictoDeBloqueo(e)) ConfirmaPendientes();
    throw;
  }
  if (lote_.Llena()) ConfirmaPendientes();
}

}  // namespace marvek
