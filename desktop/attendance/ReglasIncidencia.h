// The limits an incidence of the catalogue puts on how often one employee
// may get it (per year, month, half month, week, days in a row, weekdays),
// asked before every incidence is written by the incidence module and the
// attendance card. Reads only.
#pragma once

#include <optional>
#include <string>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek {

struct TRegla {
  bool Valida = true;
  std::string Tipo;                      // the refusing rule: "Anual" ... "Permitidos"
  std::string Mensaje = "Regla válida";  // what the operator is told
};

// The incidence rows of one slot letter on the checked day are left out of
// every count when given: the attendance card replaces that slot.
// A key missing from the catalogue shows one box and refuses as "Anual".
TRegla ReglasValidas(soci::session& db, int ClaveIncidencia, int ClaveEmpleado, const DateTime& Fecha,
                     const std::optional<std::string>& sinLetra = std::nullopt);

// The full weekday name of a date as the operator's locale writes it ("domingo").
std::string NombreDia(const DateTime& fecha);

}  // namespace marvek
