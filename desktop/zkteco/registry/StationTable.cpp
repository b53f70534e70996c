/*
 * Runs the look-ups and the delete on the table named at construction: the name is joined into the
 * SQL text, the station is bound as a parameter. NextEstacion and Exists catch and log their own
 * read errors, while Load lets them through to its caller, which can log them with LogReadError.
 */
#include "StationTable.h"

#include "Bitacora.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {
constexpr const char* kModule = "Estaciones";
}

int StationTable::NextEstacion(soci::session& db) const {
  try {
    int max = 0;
    soci::indicator ind = soci::i_null;
    // max over an empty table still returns one row, holding null, so the indicator is needed:
    // null gives 0 + 1 = 1, a highest number of 7 gives 8. Gaps below the highest are not reused.
    db << "select max(Estacion) from " + std::string(table_), soci::into(max, ind);
    return (ind == soci::i_ok ? max : 0) + 1;
  } catch (const std::exception& e) {
    LogReadError(e);
    return -1;
  }
}

bool StationTable::Exists(soci::session& db, int estacion) const {
  try {
    int n = 0;
    db << "select count(*) from " + std::string(table_) + " where Estacion = :Estacion", soci::use(estacion),
        soci::into(n);
    return n > 0;
  } catch (const std::exception& e) {
    LogReadError(e);
    return false;
  }
}

std::optional<std::vector<ui::Value>> StationTable::Load(soci::session& db, int estacion) const {
  Rows rows = Select(db,
                     "select Descripcion, IP, Port, Modelo, Serial, Password from " + std::string(table_) +
                         " where Estacion = :Estacion",
                     estacion);
  if (rows.values.empty()) return std::nullopt;
  return std::move(rows.values.front());
}

bool StationTable::Delete(soci::session& db, int estacion, std::string_view module, std::string_view message) const {
  return WriteGuarded(db, module, message, [&] {
    db << "delete from " + std::string(table_) + " where Estacion = :Estacion", soci::use(estacion);
  });
}

void StationTable::LogReadError(const std::exception& e) const {
  EscribeBitacora(BitacoraError(kModule, readError_, e.what()));
}

}  // namespace marvek::zkteco
