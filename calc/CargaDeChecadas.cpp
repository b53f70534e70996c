// The transaction of a run of punches and the savepoint of each punch in it.
#include "CargaDeChecadas.h"

#include <soci/soci.h>

#include "BloqueoEmpleado.h"
#include "CalculaAsistencia.h"
#include "ConexionPerdida.h"
#include "Fallos.h"
#include "Settings.h"

namespace marvek {

namespace {

const char* const kPunto = "SAVEPOINT Checada";
const char* const kLiberaPunto = "RELEASE SAVEPOINT Checada ONLY";
const char* const kVuelveAlPunto = "ROLLBACK TO SAVEPOINT Checada";
const char* const kEtiquetaConfirmacion = "|Registro Asistencia|Error al confirmar las checadas|Error: |";

}  // namespace

int ChecadasPorTransaccion() {
  const int n = Settings().GetInt("Checadas", "PorTransaccion", kChecadasPorTransaccionPredeterminadas);
  return n >= 1 ? n : kChecadasPorTransaccionPredeterminadas;
}

CargaDeChecadas::CargaDeChecadas(CalculaAsistencia& motor, int porTransaccion)
    : motor_(motor), propia_(!motor.EnCarga()) {
  motor_.planes_.IniciaCarga();
  if (propia_) motor_.IniciaLote(porTransaccion >= 1 ? porTransaccion : kChecadasPorTransaccionPredeterminadas);
}

CargaDeChecadas::~CargaDeChecadas() {
  if (propia_) {
    try {
      motor_.ConfirmaLote();
    } catch (const std::exception&) {
      // Logged where it failed; the road that stopped early reports its own failure.
    }
    motor_.TerminaLote();
  }
  motor_.planes_.TerminaCarga();
}

void CargaDeChecadas::Confirma() {
  if (!propia_) return;
  motor_.ConfirmaLote();
  if (motor_.lote_->Fallida) throw FalloConfirmacion("una confirmación anterior de la carga falló");
}

void CalculaAsistencia::IniciaLote(int porTransaccion) {
  lote_ = Lote{};
  lote_->PorTransaccion = porTransaccion;
}

void CalculaAsistencia::TerminaLote() { lote_.reset(); }

void CalculaAsistencia::PierdeLote(const std::exception& e) {
  Lote& l = *lote_;
  l.Fallida = l.Fallida || l.Pendientes > 0;
  l.Abierta = false;
  l.Pendientes = 0;
  enTransaccion_ = false;
  try {
    sql_.rollback();
  } catch (const std::exception&) {
    // The connection is gone; the server drops the transaction with it.
  }
  AnotaFallo(kEtiquetaConfirmacion, e.what());
  // A lost connection passes on as itself, so that the road sees it for what it is; Confirma still fails.
  if (!l.Fallida || EsConexionPerdida(e)) throw;
  throw FalloConfirmacion(e.what());
}

void CalculaAsistencia::ConfirmaLote() {
  Lote& l = *lote_;
  if (!l.Abierta) return;
  try {
    sql_.commit();
  } catch (const std::exception& e) {
    PierdeLote(e);
  }
  l.Abierta = false;
  l.Pendientes = 0;
}

void CalculaAsistencia::DeshazPunto() {
  try {
    Prepara(kVuelveAlPunto, {}).Ejecuta();
  } catch (const std::exception& e) {
    PierdeLote(e);
  }
}

void CalculaAsistencia::EnPuntoDelLote(const std::function<void()>& f) {
  Lote& l = *lote_;
  if (!l.Abierta) {
    sql_.begin();
    l.Abierta = true;
  }
  try {
    Prepara(kPunto, {}).Ejecuta();
  } catch (const std::exception& e) {
    PierdeLote(e);
  }
  enTransaccion_ = true;
  try {
    f();
  } catch (const std::exception& e) {
    enTransaccion_ = false;
    DeshazPunto();
    // The retry of a conflict needs a transaction that sees the other program's commit.
    if (EsConflictoDeBloqueo(e)) ConfirmaLote();
    throw;
  } catch (...) {
    enTransaccion_ = false;
    DeshazPunto();
    throw;
  }
  enTransaccion_ = false;
  try {
    Prepara(kLiberaPunto, {}).Ejecuta();
  } catch (const std::exception& e) {
    PierdeLote(e);
  }
  if (++l.Pendientes >= l.PorTransaccion) ConfirmaLote();
}

}  // namespace marvek
