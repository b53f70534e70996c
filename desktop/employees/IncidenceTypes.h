// Incidence types and the reserved incidence codes.
#pragma once

#include <string>
#include <vector>

namespace marvek::employees {

// 0 "Justifica Día" ... 5 "Vacaciones".
const std::vector<std::string>& TiposIncidencia();
// The type's text; any other value its number as text.
std::string TipoIncidenciaTexto(long long tipo);

// The absence for accumulated late arrivals and the vacation day: used by the program itself.
inline constexpr int kFaltaPorRetardos = 100;
inline constexpr int kVacaciones = 200;
inline bool IsReservedIncidence(int clave) { return clave == kFaltaPorRetardos || clave == kVacaciones; }

}  // namespace marvek::employees
