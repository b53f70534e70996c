// The sign-in of the running main program: the main window's shared state
// and connection, the login dialog before the main window shows, the second
// login from the toolbar, the module navigation bound to the ribbon, and the
// audit event of the exit.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "MainState.h"
#include "Navigation.h"
#include "SignInHost.h"
#include "StartApplication.h"
#include "ui/Ui.h"

namespace marvek {

class TfrmMainMarvek;

// The main window as the sign-in and the navigation see it.
class MainWindowHost : public SignInHost, public ModuleHost {
public:
  explicit MainWindowHost(TfrmMainMarvek& main) : main_(main) {}
  // Windows still open forget this host, which goes first.
  ~MainWindowHost() override;

  void Error(const std::string& title, const std::string& text) override;
  void Information(const std::string& title, const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void ProcessMessages() override;

  void EndProgram() override { endRequested_ = true; }
  bool EndRequested() const { return endRequested_; }
  void ClearEndRequest() { endRequested_ = false; }
  void SetStatusPanel(int panel, const std::string& text) override;
  void ApplyVisibility(const Visibility& visibility) override;
  void ShowBrandTab(int marca) override;
  void SetCaption(const std::string& caption) override;
  void ShowBrandDialog() override;

  bool HasWindow(const std::string& windowClass) const override;
  void OpenChild(const std::string& windowClass) override;
  void OpenModal(const std::string& windowClass, bool selfFreeing) override;
  void PopupMenu(const std::string& control) override;

private:
  TfrmMainMarvek& main_;
  bool endRequested_ = false;
  std::map<std::string, ui::Form*> children_;  // the open tabbed child of each class
  std::map<std::string, ui::Form*> selfFreeing_;
};

class SignInSession {
public:
  explicit SignInSession(TfrmMainMarvek& main);
  ~SignInSession();
  SignInSession(const SignInSession&) = delete;
  SignInSession& operator=(const SignInSession&) = delete;

  // Shows the login modally; true when the operator signed in and the program goes on.
  bool RunLogin();
  // The toolbar's "Usuario": a second login, only while no child window is open.
  void dxBarButtonUsuarioClick();

  MainState& State() { return state_; }
  MainWindowHost& Host() { return host_; }
  ModuleNavigator& Navigator() { return navigator_; }

private:
  void BindNavigation();
  // Shows the login modally; true when the operator signed in.
  bool ShowLogin(bool secondLogin);
  TfrmMainMarvek& main_;
  MainWindowHost host_;
  MainState state_;
  ModuleNavigator navigator_;
};

// The sign-in that Marvek3 hands to StartApplication; the session lives as long as the returned function.
SignIn MarvekSignIn();

}  // namespace marvek
