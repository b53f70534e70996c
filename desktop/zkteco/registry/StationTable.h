// The look-ups both station windows make on their table (the registry of
// terminals and the canteen terminals), keyed by Estacion: the next number,
// whether a station is there, its shared columns, the write of a row with
// those columns bound, and the delete.
#pragma once

#include <soci/soci.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Value.h"

namespace marvek::zkteco {

// The columns both tables hold, as the window's edits give them (the key already enciphered).
struct StationValues {
  std::string descripcion, ip, modelo, serial, password;
  int port = 0;
};

class StationTable {
public:
  // table is one of the system's own names, never outside input; readError is the log line's text for a failed read.
  constexpr StationTable(const char* table, const char* readError) : table_(table), readError_(readError) {}

  // The highest station plus one (1 for an empty table); -1, logged, when the table cannot be read.
  int NextEstacion(soci::session& db) const;
  // False, logged, when the table cannot be read.
  bool Exists(soci::session& db, int estacion) const;
  // Descripcion, IP, Port, Modelo, Serial and Password of the station; none when it is not there.
  // A failed read throws.
  std::optional<std::vector<ui::Value>> Load(soci::session& db, int estacion) const;
  // Deletes the station in a transaction of its own; false, logged under module and message, when it fails.
  bool Delete(soci::session& db, int estacion, std::string_view module, std::string_view message) const;
  // Logs a failed read with this table's text.
  void LogReadError(const std::exception& e) const;

private:
  const char* table_;
  const char* readError_;
};

// Runs sql with the shared columns bound by name, then the window's own columns (more), then the key.
template <typename... More>
void WriteStationRow(soci::session& db, const std::string& sql, const StationValues& v, const int& estacion,
                     More&&... more) {
  (((db << sql, soci::use(v.descripcion, "Descripcion"), soci::use(v.ip, "IP"), soci::use(v.port, "Port"),
     soci::use(v.modelo, "Modelo"), soci::use(v.serial, "Serial"), soci::use(v.password, "Password")),
    ..., std::forward<More>(more)),
   soci::use(estacion, "Estacion"));
}

}  // namespace marvek::zkteco
