// The text log Bitacora/Bitacora.txt beside the executable, with its
// fallback Bitacora.log. Callers build the whole line; the writer makes it
// one line (database messages run over several), adds the line end and
// never raises.
#pragma once

#include <string>
#include <string_view>

#include "LineFile.h"

namespace marvek {

void EscribeBitacora(const std::string& line);
void EscribeBitacoraLog(const std::string& line);

// "yyyy/MM/dd HH:mm:ss" of the clock's current moment.
std::string BitacoraStamp();
// stamp|module|message|Error: |error (stamp|module|Error: |error without a message)
std::string BitacoraError(std::string_view module, std::string_view message, std::string_view error);
// stamp|part|part...
std::string BitacoraEvento(std::initializer_list<std::string_view> parts);
// Writes BitacoraError(...) in one call.
void RegistraError(std::string_view module, std::string_view message, std::string_view error);

}  // namespace marvek
