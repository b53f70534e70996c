#include "Marcas.h"

#include "ProgramImages.h"
#include "Settings.h"

namespace marvek {

TfrmMarcas::TfrmMarcas() : ui::Form("TfrmMarcas") {
  SetCaption("Seleccione que Marcas de Biometricos usará");
  SetWidth(360);
  SetHeight(220);
  rgMarca = Add<ui::RadioGroup>("rgMarca", "Marca", std::vector<std::string>{"HIKVISION", "Suprema", "ZKTeco"});
  rgMarca->SetStretch(true);
  btnAceptar = Add<ui::Button>("btnAceptar", "Aceptar");
  btnAceptar->SetImageIndex(imagen::kAceptar);
  btnAceptar->SetDefault(true);
  btnAceptar->OnClick = [this] { btnAceptarClick(); };
  FormCreate();
}

void TfrmMarcas::FormCreate() {
  if (const Settings settings; settings.Exists()) rgMarca->SetItemIndex(settings.GetInt("Marvek", "Marca", 2));
}

void TfrmMarcas::btnAceptarClick() {
  if (const Settings settings; settings.Exists()) settings.SetInt("Marvek", "Marca", rgMarca->ItemIndex());
  SetModalResult(ui::ModalResult::Ok);
  Close();  // when shown modeless
}

}  // namespace marvek
