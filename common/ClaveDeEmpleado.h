// The employee key of a punch record, as every road that takes punches reads it.
#pragma once

#include <optional>
#include <string_view>

namespace marvek {

// Decimal digits only, that fit the key's column; none for anything else
// ("-3", "+3", " 3", "3 ", "3abc", "3.9", a number past the column's range, an
// empty field).
std::optional<int> ClaveDeEmpleado(std::string_view texto);

}  // namespace marvek
