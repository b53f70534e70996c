#include "BloqueoEmpleado.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <vector>

namespace marvek {

void BloqueaEmpleado(SentenciasPreparadas& sentencias, int claveEmpleado) {
  sentencias
      .Prepara("SELECT ClaveEmpleado FROM Empleados WHERE ClaveEmpleado = :ClaveEmpleado WITH LOCK", {Dato::Int},
               {Dato::Int})
      .Int(0, claveEmpleado)
      .Abre();
}

std::optional<bool> BloqueaEmpleadoYBuscaChecada(SentenciasPreparadas& sentencias, int claveEmpleado,
                                                 const DateTime& minuto) {
  // The whole transaction reads one snapshot and the lock fails on any change committed after it
  // began, so the count agrees with the lock whichever the server does first.
  auto& s = sentencias.Prepara(
      "SELECT E.ClaveEmpleado, (SELECT cast(Count(*) as integer) FROM Checadas C WHERE C.ID = E.ClaveEmpleado "
      "and C.Fecha between :Desde and :Hasta) FROM Empleados E WHERE E.ClaveEmpleado = :ClaveEmpleado WITH LOCK",
      {Dato::Fecha, Dato::Fecha, Dato::Int}, {Dato::Int, Dato::Int});
  if (!s.Fecha(0, minuto).Fecha(1, minuto.AddSeconds(59)).Int(2, claveEmpleado).Abre()) return std::nullopt;
  return s.ColInt(1) > 0;
}

bool EsConflictoDeBloqueo(const std::exception& e) {
  const auto* fb = dynamic_cast<const soci::firebird_soci_error*>(&e);
  if (fb == nullptr) return false;
  // The status vector: an argument kind, then its value (two for a counted string).
  const std::vector<ISC_STATUS>& status = fb->status_;
  for (std::size_t i = 0; i + 1 < status.size() && status[i] != isc_arg_end;) {
    const ISC_STATUS kind = status[i], value = status[i + 1];
    if (kind == isc_arg_gds && (value == isc_deadlock || value == isc_update_conflict || value == isc_lock_conflict))
      return true;
    i += kind == isc_arg_cstring ? 3 : 2;
  }
  return false;
}

}  // namespace marvek
