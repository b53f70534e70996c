// The transaction of a run of punches and the savepoint of each punch in it.
#include "CargaDeChecadas.h"

#include "CalculaAsistencia.h"
#include "Fallos.h"
#include "Settings.h"

namespace marvek {

int ChecadasPorTransaccion() { return ChecadasPorTransaccion(Settings()); }

int ChecadasPorTransaccion(const Settings& settings) {
  const int n = settings.GetInt("Checadas", "PorTransaccion", kChecadasPorTransaccionPredeterminadas);
  return n >= 1 ? n : kChecadasPorTransaccionPredeterminadas;
}

CargaDeChecadas::CargaDeChecadas(CalculaAsistencia& motor, int porTransaccion)
    : motor_(motor), propia_(!motor.EnCarga()) {
  motor_.planes_.IniciaCarga();
  if (propia_) motor_.lote_.emplace(motor_.sql_, porTransaccion >= 1 ? porTransaccion : kChecadasPorTransaccionPredeterminadas);
}

CargaDeChecadas::~CargaDeChecadas() {
  if (propia_) {
    try {
      motor_.lote_->ConfirmaPendientes();
    } catch (const std::exception&) {
      // Logged where it failed; the road that stopped early reports its own failure.
    }
    motor_.lote_.reset();
  }
  motor_.planes_.TerminaCarga();
}

PlanesDeLaCorrida::PlanesDeLaCorrida(CalculaAsistencia& motor) : motor_(motor) { motor_.planes_.IniciaCarga(); }

PlanesDeLaCorrida::~PlanesDeLaCorrida() { motor_.planes_.TerminaCarga(); }

void CargaDeChecadas::Confirma() {
  if (propia_) motor_.lote_->Confirma();
}

void CalculaAsistencia::EnPuntoDelLote(const std::function<void()>& f) {
  lote_->EnPunto([&] {
    struct Unida {
      bool& dentro;
      explicit Unida(bool& d) : dentro(d) { dentro = true; }
      ~Unida() { dentro = false; }
    } unida{enTransaccion_};
    f();
  });
}

}  // namespace marvek
