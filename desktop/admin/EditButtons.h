// The "Nuevo", "Guardar" and "Suprimir" buttons that the editing windows
// put at the start of their top bar, with their hints and pictures.
#pragma once

#include "ui/Ui.h"

namespace marvek::admin {

struct EditButtons {
  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
};

EditButtons AddEditButtons(ui::Control& bar);

}  // namespace marvek::admin
