#include "SelectSkins.h"

#include "ProgramImages.h"
#include "Settings.h"

namespace marvek {

TfrmSelectSkins::TfrmSelectSkins() : ui::Form("TfrmSelectSkins") {
  SetCaption("Seleccionar Skins");
  SetWidth(320);
  SetHeight(360);
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* top = Add<ui::Panel>("pnlSkin", ui::Layout::Row);
  lblSkinSeleccionado = top->Add<ui::Label>("lblSkinSeleccionado", "Skin seleccionado:");
  lblSkin = top->Add<ui::Label>("lblSkin");
  cxListBoxSkins = Add<ui::ListBox>("cxListBoxSkins");
  cxListBoxSkins->SetStretch(true);
  btnAceptar = Add<ui::Button>("btnAceptar", "Aceptar");
  btnAceptar->SetImageIndex(imagen::kAceptar);
  btnAceptar->SetDefault(true);
  cxListBoxSkins->OnDblClick = [this] { cxListBoxSkinsDblClick(); };
  btnAceptar->OnClick = [this] { btnAceptarClick(); };
  FormCreate();
}

void TfrmSelectSkins::FormCreate() {
  cxListBoxSkins->SetItems(ui::SkinNames());
  lblSkin->SetCaption(ui::CurrentSkinName());
}

void TfrmSelectSkins::cxListBoxSkinsDblClick() {
  if (cxListBoxSkins->ItemIndex() < 0) return;
  lblSkin->SetCaption(cxListBoxSkins->Text());
  ui::ApplySkin(lblSkin->Caption());
}

void TfrmSelectSkins::btnAceptarClick() {
  const Settings settings;
  if (!settings.Exists())
    ui::MessageError("Error al guardar la configuración de la DB. El archivo Marvek.ini no se encuentra", "MarvekDB");
  else if (!settings.Set("Marvek", "Skin", lblSkin->Caption()))
    ui::MessageError("Error al guardar la configuración de la DB. No se pudo escribir el archivo Marvek.ini",
                     "MarvekDB");
  Close();
}

}  // namespace marvek
