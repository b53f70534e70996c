// Checks a text from a terminal against the column it is to be stored in,
// before any statement runs: the database refuses a text that is longer than
// its column, that is not valid UTF-8 (the connection's character set) or
// that holds characters the column's ISO 8859-1 cannot keep.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvek::push {

// Why the text cannot be stored in a VARCHAR(maxCaracteres) column of the
// database, or empty when it can.
std::string RevisaColumna(std::string_view texto, std::size_t maxCaracteres);

}  // namespace marvek::push
