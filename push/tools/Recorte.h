// Outside input in log lines: a serial or a record sent by anybody could run
// to megabytes, so log lines show only its beginning.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvek::push {

inline constexpr std::size_t kLargoEnBitacora = 200;

// The text itself when it is at most max bytes long; otherwise its first
// bytes up to a character boundary, followed by "... (N bytes)".
std::string Recorta(std::string_view text, std::size_t max = kLargoEnBitacora);

}  // namespace marvek::push
