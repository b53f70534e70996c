// The text of "Leer información de la terminal": identity, clocks, algorithm,
// colour screen, card and access-control functions, the counters of records,
// capacity and free room, and the terminal's settings, read from a connected,
// locked terminal.
#pragma once

#include <string>
#include <vector>

#include "TCZKEM.h"

namespace marvek::zkteco {

std::vector<std::string> TerminalInfoLines(zkem::TCZKEM& sdk, const std::string& address);

}  // namespace marvek::zkteco
