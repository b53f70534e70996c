#include "main/ContactosDesconocidos.h"

namespace marvek::push {

bool ContactosDesconocidos::Registrar(const std::string& serial) {
  // The log's column keeps 100 characters: longer serials share their key.
  const std::string key = serial.substr(0, 100);
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = ultimo_.find(key);
  if (found != ultimo_.end()) {
    if (now - found->second < kIntervalo) return false;
    found->second = now;
    return true;
  }
  if (ultimo_.size() >= kMaximo) std::erase_if(ultimo_, [&](const auto& e) { return now - e.second >= kIntervalo; });
  if (ultimo_.size() >= kMaximo) return false;
  ultimo_.emplace(key, now);
  return true;
}

}  // namespace marvek::push
