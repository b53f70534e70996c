#include "PictureMenu.h"

#include "Clipboard.h"

namespace marvek::ui {

namespace {

MenuItem* ModeItem(MenuItem& menu, Image& picture, const char* name, const char* caption, bool PictureModes::*mode) {
  MenuItem* item = menu.AddItem(name, caption);
  item->SetChecked(picture.Modes().*mode);
  item->OnClick = [item, &picture, mode] {
    item->SetChecked(!item->Checked());
    PictureModes modes = picture.Modes();
    modes.*mode = item->Checked();
    picture.SetModes(modes);
  };
  return item;
}

}  // namespace

PictureMenuItems AddPictureItems(MenuItem& menu, Image& picture, PictureModes initial) {
  picture.SetModes(initial);
  PictureMenuItems items;
  items.estirar = ModeItem(menu, picture, "mnuEstirar", "Estirar", &PictureModes::stretch);
  items.centrar = ModeItem(menu, picture, "mnuCentrar", "Centrar", &PictureModes::centre);
  items.proporcional = ModeItem(menu, picture, "mnuProporcional", "Proporcional", &PictureModes::proportional);
  items.tamanoAutomatico = ModeItem(menu, picture, "mnuTamanoAutomatico", "Tamaño automático", &PictureModes::autoSize);
  items.copiar = menu.AddItem("mnuCopiar", "Copiar");
  items.copiar->SetShortcut("Ctrl+C");
  items.copiar->OnClick = [&picture] { CopyPicture(picture); };
  return items;
}

}  // namespace marvek::ui
