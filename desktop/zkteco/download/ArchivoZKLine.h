// One line of an attendance file copied from a terminal: TAB-separated
// employee key, punch time (year, month, day, hour, minute and second at
// fixed positions of a 19-character text), terminal number, punch type,
// verification and work code; further fields are ignored. A line is decoded
// into a record or into the reason it cannot be one.
#pragma once

#include <optional>
#include <string>

#include "DateTime.h"

namespace marvek::zkteco {

struct PunchFileRecord {
  int clave = 0;
  DateTime fecha;
  int estacion = 0;
  int tipoChecada = 0;
  int verificacion = 0;
  int workCode = 0;
};

enum class LineFault { None, Empty, Structure, Date, Key };

struct DecodedLine {
  LineFault fault = LineFault::None;
  PunchFileRecord record;            // meaningful when fault is None
  std::optional<int> estacion;       // the terminal number of a line with six fields or more
};

DecodedLine DecodePunchFileLine(const std::string& line);
// The log text of a fault (without the time stamp), naming the line.
std::string LineFaultLog(LineFault fault, long long lineNumber);

}  // namespace marvek::zkteco
