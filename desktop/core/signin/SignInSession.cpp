#include "SignInSession.h"

#include "MainMarvek.h"
#include "Marcas.h"
#include "ModuleWindows.h"
#include "Password.h"

namespace marvek {

MainWindowHost::~MainWindowHost() {
  for (auto* open : {&children_, &selfFreeing_})
    for (auto& [name, form] : *open) form->OnDestroy = nullptr;
}

void MainWindowHost::Error(const std::string& title, const std::string& text) { ui::MessageError(text, title); }

void MainWindowHost::Information(const std::string& title, const std::string& text) {
  ui::MessageInformation(text, title);
}

bool MainWindowHost::AskYesNo(const std::string& title, const std::string& text) {
  return ui::AskYesNo(text, title, ui::Answer::No) == ui::Answer::Yes;
}

void MainWindowHost::ProcessMessages() { ui::ProcessMessages(); }

void MainWindowHost::SetStatusPanel(int panel, const std::string& text) { main_.dxStatusBar->SetPanelText(panel, text); }

void MainWindowHost::ApplyVisibility(const Visibility& visibility) {
  for (const auto& [name, shown] : visibility)
    if (ui::Control* control = main_.Find(name)) control->SetVisible(shown);
}

void MainWindowHost::ShowBrandTab(int marca) {
  main_.Tab("tsZKTeco").SetVisible(marca == 2);
  main_.Tab("tsSuprema").SetVisible(marca == 1);
  main_.Tab("tsHIKVISION").SetVisible(marca == 0);
}

void MainWindowHost::SetCaption(const std::string& caption) { main_.SetCaption(caption); }

void MainWindowHost::ShowBrandDialog() {
  auto frmMarcas = std::make_unique<TfrmMarcas>();
  frmMarcas->ShowModal();
}

bool MainWindowHost::HasWindow(const std::string& windowClass) const { return FindModuleWindow(windowClass); }

void MainWindowHost::OpenChild(const std::string& windowClass) {
  if (const auto it = children_.find(windowClass); it != children_.end()) {
    main_.dxTabbedMDIManager->BringToFront(*it->second);
    return;
  }
  std::unique_ptr<ui::Form> form = (*FindModuleWindow(windowClass))();
  form->OnDestroy = [this, windowClass] { children_.erase(windowClass); };
  children_[windowClass] = main_.dxTabbedMDIManager->Open(std::move(form));
}

void MainWindowHost::OpenModal(const std::string& windowClass, bool selfFreeing) {
  if (!selfFreeing) {
    std::unique_ptr<ui::Form> form = (*FindModuleWindow(windowClass))();
    form->ShowModal();
    return;
  }
  if (!selfFreeing_.count(windowClass)) {
    std::unique_ptr<ui::Form> form = (*FindModuleWindow(windowClass))();
    form->OnDestroy = [this, windowClass] { selfFreeing_.erase(windowClass); };
    selfFreeing_[windowClass] = ui::Adopt(std::move(form));
  }
  selfFreeing_[windowClass]->ShowModal();
}

void MainWindowHost::PopupMenu(const std::string& control) {
  auto* button = dynamic_cast<ui::Button*>(main_.Find(control));
  if (button && button->DropDown()) ui::PopupMenuBelow(*button->DropDown(), *button);
}

SignInSession::SignInSession(TfrmMainMarvek& main)
    : main_(main), host_(main), state_(static_cast<SignInHost&>(host_)), navigator_(state_, host_) {
  state_.gAppPath = main.gAppPath;
  main_.State = &state_;
  main_.OnRegistraSalida = [this] { RegistraSalida(state_); };
  main_.dxBarButtonUsuario->OnClick = [this] { dxBarButtonUsuarioClick(); };
  BindNavigation();
}

SignInSession::~SignInSession() {
  if (TfrmMainMarvek::Instance() == &main_) {
    main_.OnRegistraSalida = nullptr;
    main_.State = nullptr;
  }
}

void SignInSession::BindNavigation() {
  for (const NavEntry& e : NavigationTable()) {
    // Drop-down buttons pop their menus up themselves; the placeholders belong to the main window.
    if (e.way == OpenWay::Menu || e.way == OpenWay::EnDesarrollo) continue;
    if (ui::Control* control = main_.Find(e.control)) {
      const std::string name = e.control;
      control->OnClick = [this, name] { navigator_.Open(name); };
    }
  }
}

namespace {

void EndEventLoop() {
  if (ui::Backend* backend = ui::CurrentBackendOrNull()) backend->Quit();
}

// The connection values the login dialog may change.
struct SavedConnection {
  explicit SavedConnection(const MainState& s)
      : login(s.gLogin), password(s.gPassword), server(s.gServer), database(s.gDataBase), port(s.gPort) {}
  void RestoreTo(MainState& s) const {
    s.gLogin = login;
    s.gPassword = password;
    s.gServer = server;
    s.gDataBase = database;
    s.gPort = port;
  }
  bool operator==(const SavedConnection&) const = default;
  std::string login, password, server, database;
  int port;
};

}  // namespace

bool SignInSession::ShowLogin(bool secondLogin) {
  host_.ClearEndRequest();
  auto frmPassword = std::make_unique<TfrmPassword>(state_, host_);
  frmPassword->Logic().SegundoLogin = secondLogin;
  frmPassword->ShowModal();
  const bool signedIn = frmPassword->SignedIn();
  frmPassword.reset();
  return signedIn;
}

bool SignInSession::RunLogin() { return ShowLogin(false) && !host_.EndRequested(); }

// Closing the second login without signing in goes back to the session that
// was open: its connection values, and its connection re-opened when the
// dialog dropped or changed it; only when that fails does the program end.
void SignInSession::dxBarButtonUsuarioClick() {
  if (main_.dxTabbedMDIManager->ChildCount() > 0) {
    ui::ShowMessage("Cierre las ventanas abiertas antes de cambiar de empresa");
    return;
  }
  const SavedConnection before(state_);
  const bool signedIn = ShowLogin(true);
  if (host_.EndRequested()) return EndEventLoop();  // the third failed attempt, or a refused database
  if (signedIn) return;
  const bool unchanged = state_.Connected() && SavedConnection(state_) == before;
  before.RestoreTo(state_);
  if (!unchanged && !state_.ConnectDB()) EndEventLoop();
}

SignIn MarvekSignIn() {
  auto session = std::make_shared<std::unique_ptr<SignInSession>>();
  return [session](TfrmMainMarvek& main) {
    *session = std::make_unique<SignInSession>(main);
    return (*session)->RunLogin();
  };
}

}  // namespace marvek
