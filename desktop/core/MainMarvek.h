// TfrmMainMarvek, the main window: the two tab sets of module buttons
// (attendance control and human resources) in the top panel, the button
// that switches them, the quick-access toolbar, the tabbed child windows,
// the status bar and the window's own events.
#pragma once

#include <functional>
#include <string>

#include "ui/Ui.h"

namespace marvek {

class MainState;
class TfrmSelectSkins;

class TfrmMainMarvek : public ui::Form {
public:
  TfrmMainMarvek();
  ~TfrmMainMarvek() override;

  // The one main window of the program, while it exists.
  static TfrmMainMarvek* Instance();

  // "Marvek Zentrove " and the version text.
  static std::string BaseCaption();
  static constexpr const char* kRegistryKey = "\\Software\\Marvek3";

  // Shared values (see also the sign-in).
  std::string gAppPath;
  // The connection and the values every module reads (login, rights, scope,
  // company): owned by the sign-in, set before the window shows.
  MainState* State = nullptr;

  // Runs as the window closes, before the exit is logged: the sign-in
  // records the audit event of the exit here.
  std::function<void()> OnRegistraSalida;

  // Controls.
  ui::Panel* pnlToolbar = nullptr;
  ui::Button* dxBarButtonSkins = nullptr;
  ui::Button* dxBarButtonUsuario = nullptr;
  ui::Button* dxBarSubItemTabs = nullptr;
  ui::Button* dxBarButtonOcultarMostrarMenu = nullptr;
  ui::Button* btnAyuda = nullptr;
  ui::Menu* pmTabs = nullptr;
  ui::MenuItem* mnuTabArriba = nullptr;
  ui::MenuItem* mnuTabAbajo = nullptr;
  ui::MenuItem* mnuTabDerecha = nullptr;
  ui::MenuItem* mnuTabIzquierda = nullptr;
  ui::Panel* pnlTop = nullptr;
  ui::Button* btnModulo = nullptr;
  ui::Action* actAbrirPuerta = nullptr;
  ui::PageControl* PageControlCA = nullptr;
  ui::PageControl* PageControlRH = nullptr;
  ui::TabbedChildArea* dxTabbedMDIManager = nullptr;
  ui::StatusBar* dxStatusBar = nullptr;

  // The tab of a set by its name ("tsZKTeco"); throws when missing.
  ui::TabSheet& Tab(const std::string& name);
  // The skin chooser while it is open.
  TfrmSelectSkins* SkinChooser() const { return frmSelectSkins_; }

  // Handlers.
  void FormCreate();
  void FormActivate();
  void FormClose(ui::CloseAction& action);
  void FormResize();
  void btnModuloClick();
  void mnuTabArribaClick();
  void mnuTabAbajoClick();
  void mnuTabDerechaClick();
  void mnuTabIzquierdaClick();
  void RegTabPosition(const std::string& position);
  void dxBarButtonOcultarMostrarMenuClick();
  void btnAsignacionDeEquipoClick();
  void dxBarButtonSkinsClick();
  void btnAyudaClick();

private:
  void BuildToolbar();
  void BindHandlers();
  void ShowCaption(const char* moduleSuffix);
  void ReadTabPosition();
  TfrmSelectSkins* frmSelectSkins_ = nullptr;
};

}  // namespace marvek
