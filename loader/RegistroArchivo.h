// One record line of a punch file: TAB-separated fields, trimmed but for the key.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "DateTime.h"

namespace marvek {

struct RegistroArchivo {
  int ClaveEmpleado = 0;
  std::string HoraLeida;            // field 1 as it stands
  std::optional<DateTime> Checada;  // empty when the time cannot be formed
  int TipoChecada = 0;
  std::string Temperatura;
};

// Throws std::invalid_argument, with the reason, for a blank line, one of fewer than four fields or one whose
// key is no plain number.
RegistroArchivo LeeRegistro(const std::string& linea);

// "yyyy-mm-dd hh:mm:ss" by character positions, separators unchecked.
std::optional<DateTime> LeeHoraDeChecada(const std::string& texto);

}  // namespace marvek
