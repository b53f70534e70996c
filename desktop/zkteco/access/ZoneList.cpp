/*
 * Fills the zone drop-down from the database and turns the chosen entry's text back into its
 * number.
 */
#include "ZoneList.h"

#include "Bitacora.h"
#include "Text.h"
#include "ZkDb.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kZoneTitle = "Marvek TQV";

}  // namespace

bool LoadZoneList(soci::session& db, ui::ComboBox& list, const std::string& moduleWord) {
  try {
    const Rows rows = Select(db, "select ClaveZA, DescripcionZonaMarvek from ZonasMarvek order by ClaveZA");
    std::vector<std::string> items;
    for (const auto& row : rows.values) items.push_back(ui::ValueText(row[0]) + " - " + ui::ValueText(row[1]));
    // Handed over only once all rows are read, which is why a failure midway cannot leave half a
    // list.
    list.SetItems(std::move(items));
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(moduleWord, "Error al leer la tabla ZonasMarvek", e.what()));
    ui::MessageError("Error al leer la tabla ZonasMarvek, consulte la bitácora", kZoneTitle);
    return false;
  }
}

int ChosenZone(const ui::ComboBox& list) {
  if (list.Items().empty()) return 0;
  const std::string& item = list.ItemIndex() >= 0 ? list.Items()[list.ItemIndex()] : list.Items().front();
  // "12 - Norte" is cut before the dash to "12 ", trimmed and read as 12. Without a dash, find
  // gives npos and the whole text is tried.
  return zkem::WholeNumber(Trim(item.substr(0, item.find('-')))).value_or(0);
}

}  // namespace marvek::zkteco
