#include "checadas/TurnosEmpleados.h"

#include <algorithm>
#include <chrono>

namespace marvek::push {

namespace {
// How often a waiting batch looks whether its terminal is still there.
constexpr std::chrono::milliseconds kMiraCliente{200};
}  // namespace

std::optional<TurnosEmpleados::Turno> TurnosEmpleados::Toma(std::vector<int> claves,
                                                            const std::function<bool()>& abandonado) {
  std::sort(claves.begin(), claves.end());
  claves.erase(std::unique(claves.begin(), claves.end()), claves.end());
  std::unique_lock<std::mutex> lock(mutex_);
  for (std::size_t tomadas = 0; tomadas < claves.size(); ++tomadas) {
    while (ocupadas_.count(claves[tomadas]) != 0) {
      if (abandonado && abandonado()) {
        for (std::size_t i = 0; i < tomadas; ++i) ocupadas_.erase(claves[i]);
        libre_.notify_all();
        return std::nullopt;
      }
      if (abandonado) libre_.wait_for(lock, kMiraCliente);
      else libre_.wait(lock);
    }
    ocupadas_.insert(claves[tomadas]);
  }
  return std::optional<Turno>(std::in_place, *this, std::move(claves));
}

void TurnosEmpleados::Devuelve(const std::vector<int>& claves) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int clave : claves) ocupadas_.erase(clave);
  }
  libre_.notify_all();
}

}  // namespace marvek::push
