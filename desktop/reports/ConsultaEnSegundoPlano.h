// A custom query run on a thread of its own, so that the window keeps
// answering (and its "Cancelar" works) while the server works. The end is
// handed to the window thread; a window gone by then is not called.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ConsultaSoloLectura.h"

namespace marvek::reports {

struct DesenlaceConsulta {
  Consulta consulta;
  std::exception_ptr error;  // set when the run threw
};

class ConsultaEnSegundoPlano {
public:
  using Fin = std::function<void(DesenlaceConsulta)>;
  // Starts at once; fin runs on the window thread.
  ConsultaEnSegundoPlano(ConnectionParams params, std::string sql, LimitesConsulta limites, Fin fin);
  // Cancels a run still going and waits for its thread.
  ~ConsultaEnSegundoPlano();
  ConsultaEnSegundoPlano(const ConsultaEnSegundoPlano&) = delete;
  ConsultaEnSegundoPlano& operator=(const ConsultaEnSegundoPlano&) = delete;

  void Cancela() { cancelacion_.Cancela(); }

private:
  CancelacionConsulta cancelacion_;
  std::shared_ptr<std::atomic<bool>> vivo_ = std::make_shared<std::atomic<bool>>(true);
  std::thread thread_;
};

}  // namespace marvek::reports
