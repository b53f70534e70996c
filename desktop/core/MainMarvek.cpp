#include "MainMarvek.h"

#include <stdexcept>

#include "AppPath.h"
#include "Ayuda.h"
#include "Bitacora.h"
#include "MainMarvekRibbon.h"
#include "SelectSkins.h"
#include "Settings.h"
#include "Tools.h"
#include "registry/Registry.h"

namespace marvek {

namespace {

TfrmMainMarvek* instance = nullptr;

constexpr const char* kCaptionAsistencia = " | Control de Asistencia";
constexpr const char* kCaptionRecursosHumanos = " | Recursos Humanos";
constexpr int kTopPanelHeight = 90;
constexpr int kTopPanelWrappedHeight = 110;
constexpr int kWrapWidth = 780;
constexpr int kImageMenuHidden = 23;
constexpr int kImageMenuShown = 24;
constexpr int kImageSkins = 2;
constexpr int kImageUsuario = 3;
constexpr int kImageTabs = 4;
constexpr int kImageAyuda = 5;
constexpr int kImageArriba = 6;
constexpr int kImageAbajo = 7;
constexpr int kImageDerecha = 8;
constexpr int kImageIzquierda = 9;

}  // namespace

TfrmMainMarvek* TfrmMainMarvek::Instance() { return instance; }

std::string TfrmMainMarvek::BaseCaption() { return "Marvek Zentrove " + TraeVersion(); }

TfrmMainMarvek::TfrmMainMarvek() : ui::Form("TfrmMainMarvek") {
  instance = this;
  SetHeight(600);
  BuildToolbar();
  pnlTop = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnModulo = pnlTop->Add<ui::Button>("btnModulo");
  btnModulo->SetHint("Control de Asistencia");
  btnModulo->SetImageIndex(0);
  PageControlCA = pnlTop->Add<ui::PageControl>("PageControlCA");
  PageControlRH = pnlTop->Add<ui::PageControl>("PageControlRH");
  PageControlCA->SetStretch(true);
  PageControlRH->SetStretch(true);
  BuildModuleTabs(*this, *PageControlCA, *PageControlRH);
  // Opens the door window from the keyboard; no button or menu item shows it.
  actAbrirPuerta = Add<ui::Action>("actAbrirPuerta", "Ctrl+A");
  dxTabbedMDIManager = Add<ui::TabbedChildArea>("dxTabbedMDIManager");
  dxStatusBar = Add<ui::StatusBar>("dxStatusBar", 5);
  BindHandlers();
  FormCreate();
}

TfrmMainMarvek::~TfrmMainMarvek() {
  if (frmSelectSkins_) ui::DestroyAdopted(*frmSelectSkins_);
  // FormDestroy: forget the instance.
  if (instance == this) instance = nullptr;
}

void TfrmMainMarvek::BuildToolbar() {
  pnlToolbar = Add<ui::Panel>("pnlToolbar", ui::Layout::Row);
  dxBarButtonSkins = pnlToolbar->Add<ui::Button>("dxBarButtonSkins", "Skins");
  dxBarButtonSkins->SetImageIndex(kImageSkins);
  dxBarButtonUsuario = pnlToolbar->Add<ui::Button>("dxBarButtonUsuario", "Usuario");
  dxBarButtonUsuario->SetImageIndex(kImageUsuario);
  dxBarSubItemTabs = pnlToolbar->Add<ui::Button>("dxBarSubItemTabs", "Tabs");
  dxBarSubItemTabs->SetImageIndex(kImageTabs);
  // Image-only buttons: the hint names them.
  dxBarButtonOcultarMostrarMenu = pnlToolbar->Add<ui::Button>("dxBarButtonOcultarMostrarMenu");
  dxBarButtonOcultarMostrarMenu->SetHint("Ocultar o Mostrar la barra de opciones");
  dxBarButtonOcultarMostrarMenu->SetImageIndex(kImageMenuShown);
  pnlToolbar->Add<ui::Panel>("pnlToolbarSpace")->SetStretch(true);
  btnAyuda = pnlToolbar->Add<ui::Button>("btnAyuda");
  btnAyuda->SetHint("Ayuda");
  btnAyuda->SetImageIndex(kImageAyuda);
  pmTabs = Add<ui::Menu>("pmTabs");
  mnuTabArriba = pmTabs->AddItem("mnuTabArriba", "Arriba");
  mnuTabAbajo = pmTabs->AddItem("mnuTabAbajo", "Abajo");
  mnuTabDerecha = pmTabs->AddItem("mnuTabDerecha", "Derecha");
  mnuTabIzquierda = pmTabs->AddItem("mnuTabIzquierda", "Izquierda");
  mnuTabArriba->SetImageIndex(kImageArriba);
  mnuTabAbajo->SetImageIndex(kImageAbajo);
  mnuTabDerecha->SetImageIndex(kImageDerecha);
  mnuTabIzquierda->SetImageIndex(kImageIzquierda);
  dxBarSubItemTabs->SetDropDown(pmTabs);
}

void TfrmMainMarvek::BindHandlers() {
  OnActivate = [this] { FormActivate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  OnResize = [this] { FormResize(); };
  btnModulo->OnClick = [this] { btnModuloClick(); };
  mnuTabArriba->OnClick = [this] { mnuTabArribaClick(); };
  mnuTabAbajo->OnClick = [this] { mnuTabAbajoClick(); };
  mnuTabDerecha->OnClick = [this] { mnuTabDerechaClick(); };
  mnuTabIzquierda->OnClick = [this] { mnuTabIzquierdaClick(); };
  dxBarButtonOcultarMostrarMenu->OnClick = [this] { dxBarButtonOcultarMostrarMenuClick(); };
  dxBarButtonSkins->OnClick = [this] { dxBarButtonSkinsClick(); };
  btnAyuda->OnClick = [this] { btnAyudaClick(); };
  for (ui::Button* button : PlaceholderButtons(*PageControlRH))
    button->OnClick = [this] { btnAsignacionDeEquipoClick(); };
}

ui::TabSheet& TfrmMainMarvek::Tab(const std::string& name) { return Get<ui::TabSheet>(name); }

void TfrmMainMarvek::FormCreate() {
  SetWidth(790);
  gAppPath = AppPath();
  if (const Settings settings; settings.Exists()) ui::ApplySkin(settings.Get("Marvek", "Skin", "Blue"));
  pnlTop->SetHeight(kTopPanelHeight);
  PageControlCA->SetVisible(true);
  PageControlRH->SetVisible(false);
  PageControlCA->SetActivePageIndex(0);
  PageControlRH->SetActivePageIndex(0);
  for (const char* brand : {"tsZKTeco", "tsSuprema", "tsHIKVISION"}) Tab(brand).SetVisible(false);
  ShowCaption(kCaptionAsistencia);
  ReadTabPosition();
  EnsureAppFolder("HVTmp");
  EnsureAppFolder("Reportes");
}

void TfrmMainMarvek::ShowCaption(const char* moduleSuffix) { SetCaption(BaseCaption() + moduleSuffix); }

void TfrmMainMarvek::ReadTabPosition() {
  dxTabbedMDIManager->SetPosition(ui::TabPositionOfWord(ReadRegistryString(kRegistryKey, "Tab").value_or("")));
}

void TfrmMainMarvek::FormActivate() {
  EscribeBitacora(BitacoraStamp() + "|Marvek" + TraeVersion() + "|Inicio de Marvek");
}

void TfrmMainMarvek::FormClose(ui::CloseAction& action) {
  if (OnRegistraSalida) OnRegistraSalida();
  EscribeBitacora(BitacoraStamp() + "|Marvek" + TraeVersion() + "|Fin de Marvek");
  // Closing the main window ends the program; its owner frees it.
  action = ui::CloseAction::Hide;
  if (ui::Backend* backend = ui::CurrentBackendOrNull()) backend->Quit();
}

void TfrmMainMarvek::FormResize() {
  dxStatusBar->SetPanelWidth(0, Width() / 2);
  pnlTop->SetHeight(Width() >= kWrapWidth ? kTopPanelHeight : kTopPanelWrappedHeight);
}

void TfrmMainMarvek::btnModuloClick() {
  const bool toAttendance = PageControlRH->Visible();
  PageControlCA->SetVisible(toAttendance);
  PageControlRH->SetVisible(!toAttendance);
  btnModulo->SetImageIndex(toAttendance ? 0 : 1);
  btnModulo->SetHint(toAttendance ? "Control de Asistencia" : "Recursos Humanos");
  ShowCaption(toAttendance ? kCaptionAsistencia : kCaptionRecursosHumanos);
}

void TfrmMainMarvek::mnuTabArribaClick() {
  dxTabbedMDIManager->SetPosition(ui::TabPosition::Top);
  RegTabPosition("Top");
}

void TfrmMainMarvek::mnuTabAbajoClick() {
  dxTabbedMDIManager->SetPosition(ui::TabPosition::Bottom);
  RegTabPosition("Bottom");
}

void TfrmMainMarvek::mnuTabDerechaClick() {
  dxTabbedMDIManager->SetPosition(ui::TabPosition::Right);
  RegTabPosition("Right");
}

void TfrmMainMarvek::mnuTabIzquierdaClick() {
  dxTabbedMDIManager->SetPosition(ui::TabPosition::Left);
  RegTabPosition("Left");
}

// A failed write is not reported: the tabs stay where the operator put them.
void TfrmMainMarvek::RegTabPosition(const std::string& position) {
  WriteRegistryString(kRegistryKey, "Tab", position);
}

void TfrmMainMarvek::dxBarButtonOcultarMostrarMenuClick() {
  const bool hide = pnlTop->Visible();
  pnlTop->SetVisible(!hide);
  dxBarButtonOcultarMostrarMenu->SetImageIndex(hide ? kImageMenuHidden : kImageMenuShown);
}

void TfrmMainMarvek::btnAsignacionDeEquipoClick() { ui::ShowMessage("En desarrollo"); }

void TfrmMainMarvek::dxBarButtonSkinsClick() {
  if (!frmSelectSkins_) {
    frmSelectSkins_ = static_cast<TfrmSelectSkins*>(ui::Adopt(std::make_unique<TfrmSelectSkins>()));
    frmSelectSkins_->OnDestroy = [this] { frmSelectSkins_ = nullptr; };
  }
  frmSelectSkins_->Show();
}

void TfrmMainMarvek::btnAyudaClick() {
  auto frmAyuda = std::make_unique<TfrmAyuda>();
  frmAyuda->ShowModal();
}

}  // namespace marvek
