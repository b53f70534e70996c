/*
 * Runs a read-only query on its own thread and posts its outcome, a result or the exception it
 * threw, for the window thread to hand to fin.
 */
#include "ConsultaEnSegundoPlano.h"

#include "ui/Backend.h"

namespace marvek::reports {

ConsultaEnSegundoPlano::ConsultaEnSegundoPlano(ConnectionParams params, std::string sql, LimitesConsulta limites,
                                               Fin fin) {
  // Captured by reference, so the backend has to outlive the run.
  ui::Backend& backend = ui::CurrentBackend();
  thread_ = std::thread([this, &backend, params = std::move(params), sql = std::move(sql), limites,
                         fin = std::move(fin), vivo = vivo_]() mutable {
    DesenlaceConsulta desenlace;
    try {
      desenlace.consulta = EjecutaSoloLectura(params, sql, limites, cancelacion_);
    } catch (...) {
      desenlace.error = std::current_exception();
    }
    backend.Post([vivo, fin = std::move(fin), desenlace = std::move(desenlace)]() mutable {
      if (*vivo) fin(std::move(desenlace));
    });
  });
}

// The flag goes down first, so an outcome still waiting in the queue is dropped. Cancelling before
// the join keeps the wait short.
ConsultaEnSegundoPlano::~ConsultaEnSegundoPlano() {
  *vivo_ = false;
  cancelacion_.Cancela();
  thread_.join();
}

}  // namespace marvek::reports
