// The drop-down list of access zones that the zone windows choose from: one
// entry per zone in number order, "number - name", and the chosen number
// read back from the entry's text.
#pragma once

#include <string>

#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::zkteco {

// Refills the list; a failed read leaves it as it was, logs
// stamp|moduleWord|Error al leer la tabla ZonasMarvek|Error: |error, shows
// the failure and gives false.
bool LoadZoneList(soci::session& db, ui::ComboBox& list, const std::string& moduleWord);
// 0 for an empty list; else the number before the first "-" of the chosen
// entry (the first entry when none is chosen); 0 when that is not a number.
int ChosenZone(const ui::ComboBox& list);

}  // namespace marvek::zkteco
