#include "ClaveDeEmpleado.h"

#include <limits>

namespace marvek {

std::optional<int> ClaveDeEmpleado(std::string_view texto) {
  if (texto.empty()) return std::nullopt;
  long long valor = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') return std::nullopt;
    valor = valor * 10 + (c - '0');
    if (valor > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(valor);
}

}  // namespace marvek
