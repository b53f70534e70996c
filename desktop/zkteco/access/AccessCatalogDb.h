// The time-zone and access-group catalogues (ZonasHorarias, Grupos) as the
// terminal windows read and write them: the grid forms, the existence test,
// the next key, the writes and what still refers to an entry. Each call is
// one statement and throws on a database error; the caller owns the
// transaction and the log line.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::zkteco {

struct ZoneRow {
  int clave = 0;
  std::string descripcion;
  std::string zh;
};

struct GroupRow {
  int clave = 0;
  std::string descripcion;
  std::array<int, 3> zonas{};
};

// Columns of the zones' grid form: key, description, the seven days
// (Sunday first, HH:MM-HH:MM cut from the stored text) and the raw text.
inline constexpr int kZoneKeyColumn = 0, kZoneDescColumn = 1, kZoneFirstDayColumn = 2, kZoneTextColumn = 9;
// Clears the grid and fills it with every zone ordered by key.
void LoadZonesGrid(soci::session& db, ui::Grid& grid);
std::vector<ui::Value> ZoneGridRow(const ZoneRow& zone);
std::optional<ZoneRow> FindZone(soci::session& db, int clave);
bool ZoneExists(soci::session& db, int clave);
// The greatest key plus 1; 1 on an empty table.
int NextZoneKey(soci::session& db);
void InsertZone(soci::session& db, const ZoneRow& zone);
void UpdateZone(soci::session& db, const ZoneRow& zone);
void DeleteZone(soci::session& db, int clave);
// The week alone: the description stays the catalogue's.
void UpdateZoneText(soci::session& db, int clave, const std::string& zh);
// Terminal users and groups that name the zone in one of their three slots.
int ZoneReferences(soci::session& db, int clave);

// Columns of the groups' grid: key, description and the three zones.
inline constexpr int kGroupKeyColumn = 0, kGroupDescColumn = 1, kGroupFirstZoneColumn = 2;
// Clears the grid and fills it with every group ordered by key.
void LoadGroupsGrid(soci::session& db, ui::Grid& grid);
std::vector<ui::Value> GroupGridRow(const GroupRow& group);
bool GroupExists(soci::session& db, int clave);
int NextGroupKey(soci::session& db);
void InsertGroup(soci::session& db, const GroupRow& group);
void UpdateGroup(soci::session& db, const GroupRow& group);
void DeleteGroup(soci::session& db, int clave);
// The three zones alone: the description stays the catalogue's.
void UpdateGroupZones(soci::session& db, int clave, const std::array<int, 3>& zonas);
// Terminal users that belong to the group.
int GroupReferences(soci::session& db, int clave);

}  // namespace marvek::zkteco
