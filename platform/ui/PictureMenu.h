// The display-mode items of a picture's pop-up menu and its "Copiar":
// "Estirar", "Centrar", "Proporcional" and "Tamaño automático" each flip
// their check mark and the picture's mode with it; "Copiar" (Ctrl+C) puts
// the picture on the clipboard.
#pragma once

#include "Controls.h"
#include "Menu.h"

namespace marvek::ui {

struct PictureMenuItems {
  MenuItem* estirar = nullptr;
  MenuItem* centrar = nullptr;
  MenuItem* proporcional = nullptr;
  MenuItem* tamanoAutomatico = nullptr;
  MenuItem* copiar = nullptr;
};

// Appends the items to the menu; the picture takes the initial modes and
// the check marks show them.
PictureMenuItems AddPictureItems(MenuItem& menu, Image& picture, PictureModes initial);

}  // namespace marvek::ui
