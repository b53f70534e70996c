#include "checadas/TurnosEmpleados.h"

#include <algorithm>

namespace marvek::push {

TurnosEmpleados::Turno TurnosEmpleados::Toma(std::vector<int> claves) {
  std::sort(claves.begin(), claves.end());
  claves.erase(std::unique(claves.begin(), claves.end()), claves.end());
  std::unique_lock<std::mutex> lock(mutex_);
  for (int clave : claves) {
    libre_.wait(lock, [&] { return ocupadas_.count(clave) == 0; });
    ocupadas_.insert(clave);
  }
  return Turno(*this, std::move(claves));
}

void TurnosEmpleados::Devuelve(const std::vector<int>& claves) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int clave : claves) ocupadas_.erase(clave);
  }
  libre_.notify_all();
}

}  // namespace marvek::push
