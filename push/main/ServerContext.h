// What every handler of the push server shares, set once at start.
#pragma once

#include <atomic>
#include <filesystem>

#include "data/SettingsFile.h"
#include "main/Activity.h"
#include "main/BatchGate.h"
#include "main/ContactosDesconocidos.h"

namespace marvek::push {

class ConnectionPool;

struct ServerContext {
  ConnectionPool* db = nullptr;  // null when marvek.ini could not be read
  bool verbose = false;
  int checadasPorTransaccion = kChecadasPorTransaccion;  // punches of a batch per commit
  std::filesystem::path workFolder;  // the folder the server was started in
  std::atomic<bool> stopRequested{false};
  ActivityCounter requests;  // requests being answered
  ActivityCounter batches;   // punch batches being calculated on tasks of their own
  BatchGate batchGate;       // punch uploads waiting for or in their calculation
  ContactosDesconocidos desconocidos;  // unregistered serials lately written into the push log
};

}  // namespace marvek::push
