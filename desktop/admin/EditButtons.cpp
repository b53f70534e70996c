#include "EditButtons.h"

#include "ProgramImages.h"

namespace marvek::admin {

EditButtons AddEditButtons(ui::Control& bar) {
  const auto add = [&bar](const char* name, const char* caption, int image) {
    ui::Button* button = bar.Add<ui::Button>(name, caption);
    button->SetHint(caption);
    button->SetImageIndex(image);
    return button;
  };
  return {add("btnNuevo", "Nuevo", imagen::kAnadir), add("btnGuardar", "Guardar", imagen::kGuardar),
          add("btnSuprimir", "Suprimir", imagen::kSuprimir)};
}

}  // namespace marvek::admin
