// Contacts of serials that have no terminal row: each one is written into the
// push log at most once a minute, so that an unknown caller polling in a loop,
// or with a new serial each time, cannot fill the table.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace marvek::push {

class ContactosDesconocidos {
public:
  static constexpr std::chrono::seconds kIntervalo{60};
  // Serials remembered at once; beyond them new serials are not logged
  // until older ones have had their minute.
  static constexpr std::size_t kMaximo = 10000;

  // True when the serial's contact is to be logged now.
  bool Registrar(const std::string& serial);

private:
  using Clock = std::chrono::steady_clock;
  std::mutex mutex_;
  std::unordered_map<std::string, Clock::time_point> ultimo_;
};

}  // namespace marvek::push
