// The push server's own text log: Bitacora/Bitacora.txt under the working
// folder, one line "yyyy/MM/dd HH:mm:ss|1.8|text" per entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvek::push {

inline constexpr const char* kServerVersion = "1.8";
// The longest text of one entry; a longer one is cut (see Recorta).
inline constexpr std::size_t kLargoMaximoDeEntrada = 4096;

// Writes one entry (line breaks inside the text become blanks); a failure
// goes to standard output and the entry is lost.
void Bitacora(std::string_view text);
// Writes "1.8|" + message + error when error is not empty.
void Error(std::string_view message, std::string_view error);
// The whole line of an entry, without the line end.
std::string BitacoraLine(std::string_view text);

}  // namespace marvek::push
