/*
 * Runs the SQL behind the time-zone and access-group catalogues through soci. The two halves
 * mirror each other: a row struct is bound to the statement, and the grid loaders fetch into a
 * single struct, turn it into cells with ZoneGridRow or GroupGridRow, and hand the grid the
 * finished rows in one go. The values are bound by position, so the order of the use and into
 * calls has to follow the order of the placeholders and selected columns. Updates and deletes of a
 * key that is absent change nothing and raise no error here.
 */
#include "AccessCatalogDb.h"

#include <soci/soci.h>

#include "ZHString.h"

namespace marvek::zkteco {

// The cells must stay in the order of the columns added by LoadZonesGrid and of the kZone
// constants. Key and description take positions 0 and 1, the seven days take 2 to 8, and the raw
// text lands on 9, which is kZoneTextColumn.
std::vector<ui::Value> ZoneGridRow(const ZoneRow& zone) {
  std::vector<ui::Value> row = {static_cast<long long>(zone.clave), zone.descripcion};
  for (int day = 0; day < kZHDays; ++day) row.emplace_back(ZHGridDay(zone.zh, day));
  // The uncut text goes last, so code holding only the grid row can still get the stored week back
  // without parsing the day cells.
  row.emplace_back(zone.zh);
  return row;
}

void LoadZonesGrid(soci::session& db, ui::Grid& grid) {
  grid.Clear();
  grid.AddColumn({.name = "ClaveZH", .caption = "ClaveZH", .kind = ui::ColumnKind::Number});
  grid.AddColumn({.name = "DescripcionZH", .caption = "DescripcionZH"});
  for (const char* day : ZHDayNames()) grid.AddColumn({.name = day, .caption = day});
  grid.AddColumn({.name = "ZH", .caption = "ZH"});
  // One struct serves the whole result: each fetch overwrites it, and ZoneGridRow copies its
  // contents into cells before the next fetch. It must outlive the statement's use, since the into
  // bindings refer to its fields.
  ZoneRow zone;
  soci::statement st = (db.prepare << "select ClaveZH, DescripcionZH, ZH from ZonasHorarias order by ClaveZH",
                        soci::into(zone.clave), soci::into(zone.descripcion), soci::into(zone.zh));
  // Executed without data exchange, so no row is consumed here and the first fetch of the loop
  // delivers the first zone. Passing true would load that row early and the loop would then skip
  // it.
  st.execute();
  std::vector<std::vector<ui::Value>> rows;
  while (st.fetch()) rows.push_back(ZoneGridRow(zone));
  grid.SetRows(std::move(rows));
  grid.FitColumns();
}

std::optional<ZoneRow> FindZone(soci::session& db, int clave) {
  ZoneRow zone;
  db << "select first 1 ClaveZH, DescripcionZH, ZH from ZonasHorarias where ClaveZH = :ClaveZH", soci::use(clave),
      soci::into(zone.clave), soci::into(zone.descripcion), soci::into(zone.zh);
  // A missing key leaves the struct at its defaults, which would look like a zone 0 with empty
  // texts, so got_data decides whether there is a result.
  if (!db.got_data()) return std::nullopt;
  return zone;
}

bool ZoneExists(soci::session& db, int clave) {
  int count = 0;
  db << "select count(*) from ZonasHorarias where ClaveZH = :ClaveZH", soci::use(clave), soci::into(count);
  return count > 0;
}

// Gaps are not reused: with keys 1, 2 and 7 the result is 8, even though 3 is free. The number is
// not reserved, and it is taken only when InsertZone stores it.
int NextZoneKey(soci::session& db) {
  int highest = 0;
  // max over an empty table still returns one row, holding null. soci throws on a null without an
  // indicator, so the indicator is what lets the empty table lead to 0 + 1 = 1.
  soci::indicator ind = soci::i_null;
  db << "select max(ClaveZH) from ZonasHorarias", soci::into(highest, ind);
  return (ind == soci::i_ok ? highest : 0) + 1;
}

void InsertZone(soci::session& db, const ZoneRow& zone) {
  db << "insert into ZonasHorarias (ClaveZH, DescripcionZH, ZH) values (:ClaveZH, :DescripcionZH, :ZH)",
      soci::use(zone.clave), soci::use(zone.descripcion), soci::use(zone.zh);
}

void UpdateZone(soci::session& db, const ZoneRow& zone) {
  // The key is bound last here, whereas InsertZone binds it first, because the where clause comes
  // at the end of the statement.
  db << "update ZonasHorarias set DescripcionZH = :DescripcionZH, ZH = :ZH where ClaveZH = :ClaveZH",
      soci::use(zone.descripcion), soci::use(zone.zh), soci::use(zone.clave);
}

void UpdateZoneText(soci::session& db, int clave, const std::string& zh) {
  db << "update ZonasHorarias set ZH = :ZH where ClaveZH = :ClaveZH", soci::use(zh), soci::use(clave);
}

// Does not look at ZoneReferences; a caller that wants to keep zones in use must ask before
// deleting.
void DeleteZone(soci::session& db, int clave) {
  db << "delete from ZonasHorarias where ClaveZH = :ClaveZH", soci::use(clave);
}

// The or inside each query counts a row once, even when it names the zone in two slots. Two users
// and one group that name the zone give 3, so zero means that neither table refers to it.
int ZoneReferences(soci::session& db, int clave) {
  int users = 0, groups = 0;
  // The same key is bound three times because each of the three placeholders needs its own value.
  db << "select count(*) from UsuariosTerminal where ClaveZH1 = :Z1 or ClaveZH2 = :Z2 or ClaveZH3 = :Z3",
      soci::use(clave), soci::use(clave), soci::use(clave), soci::into(users);
  db << "select count(*) from Grupos where ClaveZH1 = :Z1 or ClaveZH2 = :Z2 or ClaveZH3 = :Z3", soci::use(clave),
      soci::use(clave), soci::use(clave), soci::into(groups);
  return users + groups;
}

std::vector<ui::Value> GroupGridRow(const GroupRow& group) {
  std::vector<ui::Value> row = {static_cast<long long>(group.clave), group.descripcion};
  // The three zone keys fill columns 2 to 4, starting at kGroupFirstZoneColumn. A slot without a
  // zone is shown as 0.
  for (int zone : group.zonas) row.emplace_back(static_cast<long long>(zone));
  return row;
}

void LoadGroupsGrid(soci::session& db, ui::Grid& grid) {
  grid.Clear();
  grid.AddColumn({.name = "ClaveGrupo", .caption = "ClaveGrupo", .kind = ui::ColumnKind::Number});
  grid.AddColumn({.name = "DescripcionGrupo", .caption = "DescripcionGrupo"});
  for (const char* slot : {"ClaveZH1", "ClaveZH2", "ClaveZH3"})
    grid.AddColumn({.name = slot, .caption = slot, .kind = ui::ColumnKind::Number});
  GroupRow group;
  // Selected columns and into calls pair up by position; swapping two of the ClaveZH columns would
  // silently swap the slots in the grid.
  soci::statement st =
      (db.prepare << "select ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3 from Grupos order by ClaveGrupo",
       soci::into(group.clave), soci::into(group.descripcion), soci::into(group.zonas[0]), soci::into(group.zonas[1]),
       soci::into(group.zonas[2]));
  st.execute();
  std::vector<std::vector<ui::Value>> rows;
  while (st.fetch()) rows.push_back(GroupGridRow(group));
  grid.SetRows(std::move(rows));
  grid.FitColumns();
}

bool GroupExists(soci::session& db, int clave) {
  int count = 0;
  db << "select count(*) from Grupos where ClaveGrupo = :ClaveGrupo", soci::use(clave), soci::into(count);
  return count > 0;
}

// Same rule as NextZoneKey: the indicator turns the null of an empty table into 0, so the first
// group gets key 1.
int NextGroupKey(soci::session& db) {
  int highest = 0;
  soci::indicator ind = soci::i_null;
  db << "select max(ClaveGrupo) from Grupos", soci::into(highest, ind);
  return (ind == soci::i_ok ? highest : 0) + 1;
}

void InsertGroup(soci::session& db, const GroupRow& group) {
  db << "insert into Grupos (ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3) "
        "values (:ClaveGrupo, :DescripcionGrupo, :ClaveZH1, :ClaveZH2, :ClaveZH3)",
      soci::use(group.clave), soci::use(group.descripcion), soci::use(group.zonas[0]), soci::use(group.zonas[1]),
      soci::use(group.zonas[2]);
}

void UpdateGroup(soci::session& db, const GroupRow& group) {
  db << "update Grupos set DescripcionGrupo = :DescripcionGrupo, ClaveZH1 = :ClaveZH1, ClaveZH2 = :ClaveZH2, "
        "ClaveZH3 = :ClaveZH3 where ClaveGrupo = :ClaveGrupo",
      soci::use(group.descripcion), soci::use(group.zonas[0]), soci::use(group.zonas[1]), soci::use(group.zonas[2]),
      soci::use(group.clave);
}

// All three slots are overwritten together, so a caller changing one zone must pass the other two
// with their current keys.
void UpdateGroupZones(soci::session& db, int clave, const std::array<int, 3>& zonas) {
  db << "update Grupos set ClaveZH1 = :ClaveZH1, ClaveZH2 = :ClaveZH2, ClaveZH3 = :ClaveZH3 where ClaveGrupo = :ClaveGrupo",
      soci::use(zonas[0]), soci::use(zonas[1]), soci::use(zonas[2]), soci::use(clave);
}

void DeleteGroup(soci::session& db, int clave) {
  db << "delete from Grupos where ClaveGrupo = :ClaveGrupo", soci::use(clave);
}

// Zones are not involved here, since a group is referred to only by users through ClaveGrupo.
// Users that TfrmAsignarZonasHorarias has switched to their own zones carry ClaveGrupo 0 and so no
// longer count.
int GroupReferences(soci::session& db, int clave) {
  int users = 0;
  db << "select count(*) from UsuariosTerminal where ClaveGrupo = :ClaveGrupo", soci::use(clave), soci::into(users);
  return users;
}

}  // namespace marvek::zkteco
