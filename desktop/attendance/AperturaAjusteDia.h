// What the attendance control and the card hand the day adjustment they open.
#pragma once

#include <string>

#include "DateTime.h"

namespace marvek {

// What the opener hands the adjustment: its audit origin and concept, and
// the employee and day to load.
struct PedidoAjusteDia {
  std::string sOrigenAjuste;
  int ClaveConcepto = 0;
  int ClaveEmpleado = 0;
  std::string Nombre;
  DateTime Fecha;
};

}  // namespace marvek
