// The terminal registry (table Terminales) as the discovery utility writes
// it: a found terminal updates the row with its serial or becomes a new
// station. Each write runs in a transaction of its own; a failure is rolled
// back, logged and answered as false.
#pragma once

#include <optional>
#include <string>
#include <utility>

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

// One row as the registry form edits it.
struct StationRow {
  int estacion = 0;
  std::string descripcion;
  std::string ip;
  int port = 4370;
  std::string modelo;
  std::string serial;
  std::string password;
};

class TerminalRegistry {
public:
  // `module` is the word of the log lines of a failure.
  explicit TerminalRegistry(soci::session& db, std::string module = "Dravik") : db_(db), module_(std::move(module)) {}

  std::optional<bool> ExisteSerial(const std::string& serial);
  // The station and address of the row with the serial; nothing when there
  // is none or it cannot be read (logged).
  std::optional<std::pair<int, std::string>> EstacionDeSerial(const std::string& serial);
  // The next station number, or nothing when it cannot be read.
  std::optional<int> MaxEstacion();
  bool InsertEstacion(const FoundTerminal& terminal);
  bool UpdateEstacion(const FoundTerminal& terminal);
  // Update by serial, else insert; a failed look-up writes nothing.
  RegistryWrite Record(const FoundTerminal& terminal);
  bool DeleteEstacion(int estacion);

  // The registry form's statements, by station.
  std::optional<StationRow> TraeEstacion(int estacion);
  std::optional<bool> ExisteEstacion(int estacion);
  bool SaveStation(const StationRow& row, bool exists);

private:
  template <class Key>
  std::optional<bool> Exists(const char* column, const Key& key);

  soci::session& db_;
  std::string module_;
};

}  // namespace marvek::discovery
