// A seeded database for the push server, with terminals registered on demand.
#pragma once

#include <memory>
#include <string>

#include "support/SeededDatabase.h"

namespace soci {
class session;
}

namespace marvek::test {

class PushDatabase {
public:
  PushDatabase() = default;
  // On a server of the test's own.
  PushDatabase(const ConnectionParams& server, const std::string& path) : seeded_(server, path) {}
  const ConnectionParams& Params() const { return seeded_.Params(); }
  std::unique_ptr<soci::session> Open() const { return seeded_.Open(); }
  // Registers a terminal with that serial at that station.
  void AddTerminal(int estacion, const std::string& serial) const;

private:
  SeededDatabase seeded_;
};

}  // namespace marvek::test
