#include "DesignRight.h"

#include "MainState.h"
#include "ui/Ui.h"

namespace marvek {

bool PuedeCambiarDisenos(const MainState& state) {
  // A stored design replaces the built-in one on every workstation.
  if (state.TraeMarvek(kDerechoDisenos)) return true;
  ui::MessageError("No tiene permiso para cambiar los diseños de los reportes", "Marvek");
  return false;
}

}  // namespace marvek
