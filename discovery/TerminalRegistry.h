// The terminal registry (table Terminales) as the discovery utility writes
// it: a found terminal updates the row with its serial or becomes a new
// station. Each write runs in a transaction of its own; a failure is rolled
// back, logged and answered as false.
#pragma once

#include <optional>
#include <string>

namespace soci {
class session;
}

namespace marvek::discovery {

struct FoundTerminal {
  std::string ip;
  int port = 0;
  std::string modelo;
  std::string serial;
  // The key typed for the search, as the registry stores it (trimmed text);
  // empty: none typed, the stored key stays.
  std::string password;
};

enum class RegistryWrite { Inserted, Updated, Failed };

class TerminalRegistry {
public:
  explicit TerminalRegistry(soci::session& db) : db_(db) {}

  std::optional<bool> ExisteSerial(const std::string& serial);
  // The next station number, or nothing when it cannot be read.
  std::optional<int> MaxEstacion();
  bool InsertEstacion(const FoundTerminal& terminal);
  bool UpdateEstacion(const FoundTerminal& terminal);
  // Update by serial, else insert; a failed look-up writes nothing.
  RegistryWrite Record(const FoundTerminal& terminal);
  bool DeleteEstacion(int estacion);

private:
  soci::session& db_;
};

}  // namespace marvek::discovery
