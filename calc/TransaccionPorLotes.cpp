#include "TransaccionPorLotes.h"

#include <algorithm>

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
  enOrden_.clear();
  lote_.Abandona();
  AnotaFallo(kEtiquetaConfirmacion, e.what());
  // A lost connection passes on as itself, so that the road sees it for what it is; Confirma still fails.
  if (!perdidas || EsConexionPerdida(e)) throw;
  throw FalloConfirmacion(e.what());
}

void TransaccionPorLotes::ConfirmaPendientes() {
  const bool perdidas = lote_.Pendientes() > 0;
  tomados_.SueltaTodos();  // the commit lets the locks go, failed or not
  enOrden_.clear();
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
  if (enOrden_.count(claveEmpleado) != 0) return;
  if (!enOrden_.empty() && claveEmpleado < *enOrden_.rbegin()) ConfirmaPendientes();
  enOrden_.insert(claveEmpleado);
}

void TransaccionPorLotes::TomaAlInicio(std::vector<int> claves) {
  ConfirmaPendientes();
  std::sort(claves.begin(), claves.end());
  lote_.Inicia();
  for (int clave : claves) {
    if (enOrden_.count(clave) != 0) continue;
    try {
      BloqueaEmpleado(sentencias_, clave);
    } catch (const std::exception& e) {
      if (!EsConflictoDeBloqueo(e)) throw;
      ConfirmaPendientes();
      return;
    }
    enOrden_.insert(clave);
  }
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
