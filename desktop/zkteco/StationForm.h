// What the two station windows (the quick registration of a terminal and
// the canteen terminals) share: their labelled rows, the checks before a
// save, the asked delete, and the model and serial read from the device.
#pragma once

#include <functional>
#include <string>

#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

ui::Panel* StationRow(ui::Control& parent, const char* name, const char* caption);
// The checks before a save, in their order; the first that fails shows its box and gives false.
bool StationSaveChecks(int estacion, const std::string& descripcion, const std::string& ip, const std::string& serial);
// Checks, asks and deletes through del; true when the row was deleted (the status line says so).
bool DeleteStation(int estacion, bool exists, const std::function<bool()>& del, ui::Label& status);
// Connects with the key, then puts the serial and the model into their edits
// (each when its read succeeds); the status line tells what happened.
void ReadModelAndSerial(const ZkHost& host, const std::string& ip, int port, int key, ui::Edit& serial,
                        ui::Edit& modelo, ui::Label& status);

}  // namespace marvek::zkteco
