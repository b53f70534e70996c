/*
 * Turns an incidence type into text by its position in a fixed list, so the order carries the
 * meaning: 4 gives "Sanción", while 6 or -1 come back as digits.
 */
#include "IncidenceTypes.h"

namespace marvek::employees {

const std::vector<std::string>& TiposIncidencia() {
  static const std::vector<std::string> types = {"Justifica Día", "Justifica Entrada", "Justifica Salida",
                                                 "Falta",         "Sanción",           "Vacaciones"};
  return types;
}

std::string TipoIncidenciaTexto(long long tipo) {
  const auto& types = TiposIncidencia();
  return tipo >= 0 && tipo < static_cast<long long>(types.size()) ? types[tipo] : std::to_string(tipo);
}

}  // namespace marvek::employees
