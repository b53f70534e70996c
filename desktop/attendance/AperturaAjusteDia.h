// How the attendance control and the card open the day adjustment: the
// adjustment lives with the feeding windows, which link these windows, so it
// registers its opener here instead of being called directly.
#pragma once

#include <functional>
#include <string>

#include "DateTime.h"

namespace marvek {

class MainState;

// What the opener hands the adjustment: its audit origin and concept, and
// the employee and day to load.
struct PedidoAjusteDia {
  std::string sOrigenAjuste;
  int ClaveConcepto = 0;
  int ClaveEmpleado = 0;
  std::string Nombre;
  DateTime Fecha;
};

using AjusteDiaOpener = std::function<void(MainState& state, const PedidoAjusteDia& pedido)>;
void SetAjusteDiaOpener(AjusteDiaOpener opener);

// Shows the day adjustment modally and returns once it closed; nothing when
// no adjustment was registered.
void AbreAjusteDia(MainState& state, const PedidoAjusteDia& pedido);

}  // namespace marvek
