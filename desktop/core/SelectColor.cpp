#include "SelectColor.h"

#include <string>

#include "ProgramImages.h"

namespace marvek {

namespace {

int Next(int set) { return (set + 1) % TfrmSelectColor::kColourSets; }
int Previous(int set) { return (set + TfrmSelectColor::kColourSets - 1) % TfrmSelectColor::kColourSets; }

}  // namespace

const std::array<TfrmSelectColor::ColourSet, TfrmSelectColor::kColourSets>& TfrmSelectColor::ColourSets() {
  using C = ui::Colour;
  static const std::array<ColourSet, kColourSets> sets = {{
      // basic colours
      {C{255, 255, 255}, C{0, 0, 0}, C{255, 0, 0}, C{0, 128, 0}, C{0, 0, 255}, C{255, 255, 0}, C{255, 0, 255},
       C{0, 255, 255}},
      // greys
      {C{242, 242, 242}, C{217, 217, 217}, C{191, 191, 191}, C{166, 166, 166}, C{128, 128, 128}, C{89, 89, 89},
       C{64, 64, 64}, C{38, 38, 38}},
      // reds and oranges
      {C{255, 204, 204}, C{255, 153, 153}, C{255, 102, 102}, C{204, 0, 0}, C{128, 0, 0}, C{255, 204, 153},
       C{255, 153, 51}, C{204, 102, 0}},
      // greens
      {C{204, 255, 204}, C{153, 255, 153}, C{102, 204, 102}, C{0, 153, 0}, C{0, 102, 0}, C{204, 255, 153},
       C{153, 204, 51}, C{51, 102, 0}},
      // blues
      {C{204, 229, 255}, C{153, 204, 255}, C{102, 153, 255}, C{0, 102, 204}, C{0, 51, 153}, C{204, 255, 255},
       C{102, 204, 204}, C{0, 102, 102}},
      // purples and browns
      {C{229, 204, 255}, C{204, 153, 255}, C{153, 102, 204}, C{102, 0, 153}, C{230, 210, 180}, C{204, 153, 102},
       C{153, 102, 51}, C{102, 51, 0}},
  }};
  return sets;
}

TfrmSelectColor::TfrmSelectColor() : ui::Form("TfrmSelectColor") {
  SetCaption("Seleccionar Color");
  SetWidth(420);
  SetHeight(300);
  pnlColor = Add<ui::Panel>("pnlColor");
  pnlColor->SetCaption("Color");
  pnlColor->SetHeight(50);
  pnlColor->SetBackColour(ui::kWhite);
  pnlColor->SetFontColour(ui::kBlack);
  gbColorFondo = BuildGallery("gbColorFondo", "Color de Fondo", "pnlFondo", btnFondoAtras, btnFondoAdelante,
                              pnlFondo, true);
  gbColorTexto = BuildGallery("gbColorTexto", "Color del Texto", "pnlTexto", btnTextoAtras, btnTextoAdelante,
                              pnlTexto, false);
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  buttons->Add<ui::Panel>("pnlBotonesEspacio")->SetStretch(true);
  btnAceptar = buttons->Add<ui::Button>("btnAceptar", "Aceptar");
  btnCancelar = buttons->Add<ui::Button>("btnCancelar", "Cancelar");
  btnAceptar->SetResult(ui::ModalResult::Ok);
  btnAceptar->SetImageIndex(imagen::kAceptar);
  btnAceptar->SetDefault(true);
  btnCancelar->SetImageIndex(imagen::kCancelar);
  btnCancelar->SetResult(ui::ModalResult::Cancel);
  btnFondoAtras->OnClick = [this] { btnFondoAtrasClick(); };
  btnFondoAdelante->OnClick = [this] { btnFondoAdelanteClick(); };
  btnTextoAtras->OnClick = [this] { btnTextoAtrasClick(); };
  btnTextoAdelante->OnClick = [this] { btnTextoAdelanteClick(); };
  btnAceptar->OnClick = [this] { btnAceptarClick(); };
  ShowSet(pnlFondo, fondoSet_);
  ShowSet(pnlTexto, textoSet_);
}

ui::GroupBox* TfrmSelectColor::BuildGallery(const char* name, const char* caption, const char* prefix,
                                            ui::Button*& back, ui::Button*& forward,
                                            std::vector<ui::Panel*>& swatches, bool background) {
  ui::GroupBox* gallery = Add<ui::GroupBox>(name, caption, ui::Layout::Row);
  back = gallery->Add<ui::Button>(std::string(name) + "Atras");
  back->SetImageIndex(imagen::kAtras);
  back->SetHint("Anterior");
  for (int i = 0; i < kColoursPerSet; ++i) {
    ui::Panel* swatch = gallery->Add<ui::Panel>(prefix + std::to_string(i));
    swatch->SetWidth(28);
    swatch->SetHeight(28);
    swatch->OnClick = [this, swatch, background] {
      if (background) pnlColor->SetBackColour(swatch->BackColour());
      else pnlColor->SetFontColour(swatch->BackColour());
    };
    swatches.push_back(swatch);
  }
  forward = gallery->Add<ui::Button>(std::string(name) + "Adelante");
  forward->SetImageIndex(imagen::kAdelante);
  forward->SetHint("Siguiente");
  return gallery;
}

void TfrmSelectColor::ShowSet(std::vector<ui::Panel*>& swatches, int set) {
  for (int i = 0; i < kColoursPerSet; ++i) swatches[i]->SetBackColour(ColourSets()[set][i]);
}

void TfrmSelectColor::TomaColores(const ui::Control& panel) {
  pnlColor->SetBackColour(panel.BackColour().value_or(ui::kWhite));
  pnlColor->SetFontColour(panel.FontColour().value_or(ui::kBlack));
}

void TfrmSelectColor::btnFondoAtrasClick() { ShowSet(pnlFondo, fondoSet_ = Previous(fondoSet_)); }
void TfrmSelectColor::btnFondoAdelanteClick() { ShowSet(pnlFondo, fondoSet_ = Next(fondoSet_)); }
void TfrmSelectColor::btnTextoAtrasClick() { ShowSet(pnlTexto, textoSet_ = Previous(textoSet_)); }
void TfrmSelectColor::btnTextoAdelanteClick() { ShowSet(pnlTexto, textoSet_ = Next(textoSet_)); }

void TfrmSelectColor::btnAceptarClick() {
  if (!pnlC) return;
  pnlC->SetBackColour(pnlColor->BackColour());
  pnlC->SetFontColour(pnlColor->FontColour());
}

}  // namespace marvek
