// The login window and the session on the main window, driven headless as
// an operator would: the login shows before the main window, and the main
// window then offers the operator's modules.
#include <gtest/gtest.h>

#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "Password.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "registry/Registry.h"
#include "ui/Headless.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class SignInWindowTest : public SignInTest {
protected:
  SignInWindowTest() { SetRegistryFolder(dir_.File("config")); }
  ~SignInWindowTest() override { ResetRegistryFolder(); }

  // The next login window: types the password and accepts, as many times as given.
  void LoginWith(std::vector<std::string> passwords) {
    ui.OnModal([this, passwords](ui::Form& form) {
      auto& login = dynamic_cast<TfrmPassword&>(form);
      for (const std::string& p : passwords) {
        if (!login.IsShown()) return;
        login.edPassword->SetText(p);
        login.btnAceptar->Click();
      }
    });
  }

  ui::HeadlessBackend ui;
};

}  // namespace

TEST_F(SignInWindowTest, LoginShowsFirstAndTheMainWindowThenOffersTheModules) {
  TfrmMainMarvek main;
  SignInSession session(main);
  LoginWith({"wrong", AdminPassword()});
  ASSERT_TRUE(session.RunLogin()) << ::testing::PrintToString(ui.MessageTexts());
  EXPECT_EQ(main.State, &session.State());
  EXPECT_EQ(ui.MessageTexts().size(), 1u);  // the refused first attempt
  EXPECT_EQ(main.dxStatusBar->PanelText(1), "sysdba");
  EXPECT_EQ(main.dxStatusBar->PanelText(4), Db().database);
  EXPECT_TRUE(main.Tab("tsZKTeco").Visible());
  EXPECT_FALSE(main.Tab("tsSuprema").Visible());
  EXPECT_FALSE(main.Tab("tsHIKVISION").Visible());
  EXPECT_TRUE(main.Get<ui::Button>("btnUsuarios").Visible());

  // A module whose window is not in this build says so; a registered one opens one tab.
  ui.ClearMessages();
  main.Get<ui::Button>("btnHorarios").Click();
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Este módulo no está disponible en esta versión de Marvek"});
  RegisterModuleWindow("TfraHorarios", [] {
    auto form = std::make_unique<ui::Form>("TfraHorarios");
    form->SetDefaultCloseAction(ui::CloseAction::Free);
    return form;
  });
  main.Get<ui::Button>("btnHorarios").Click();
  main.Get<ui::Button>("btnHorarios").Click();
  EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 1);

  // A second login is refused while a child window is open.
  ui.ClearMessages();
  main.dxBarButtonUsuario->Click();
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Cierre las ventanas abiertas antes de cambiar de empresa"});
  EXPECT_FALSE(ui.QuitRequested());
}

// Ctrl+A reaches the door action, which no button shows, through the same
// navigation as the ribbon (its right, then its window), also while a
// tabbed child is in front.
TEST_F(SignInWindowTest, CtrlAOpensTheDoorWindowThroughTheNavigation) {
  TfrmMainMarvek main;
  SignInSession session(main);
  LoginWith({AdminPassword()});
  ASSERT_TRUE(session.RunLogin());
  main.Show();
  ui.ClearMessages();
  EXPECT_TRUE(ui.PressKeys(main, "Ctrl+A"));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Este módulo no está disponible en esta versión de Marvek"});
  auto child = std::make_unique<ui::Form>("TfraUno");
  ui::Form* shown = main.dxTabbedMDIManager->Open(std::move(child));
  ui.ClearMessages();
  EXPECT_TRUE(ui.PressKeys(*shown, "Ctrl+A"));
  EXPECT_EQ(ui.MessageTexts().size(), 1u);
  session.State().gPermisos[72] = '0';  // right 73
  ui.ClearMessages();
  ui.PressKeys(main, "Ctrl+A");
  EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(SignInWindowTest, ThirdWrongPasswordEndsBeforeTheMainWindowShows) {
  TfrmMainMarvek main;
  SignInSession session(main);
  LoginWith({"uno", "dos", "tres"});
  EXPECT_FALSE(session.RunLogin());
  const auto texts = ui.MessageTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts.back(), "¡Solicite una clave válida a su administrador!");
  EXPECT_FALSE(main.IsShown());
}

TEST_F(SignInWindowTest, PasswordShowsInClearOnlyWhileTheEyeIsHeldDown) {
  TfrmMainMarvek main;
  SignInSession session(main);
  std::vector<bool> masked;
  ui.OnModal([this, &masked](ui::Form& form) {
    auto& login = dynamic_cast<TfrmPassword&>(form);
    masked.push_back(login.edPassword->Password());
    ui.MouseDown(*login.imgVePassword);
    masked.push_back(login.edPassword->Password());
    ui.MouseUp(*login.imgVePassword);
    masked.push_back(login.edPassword->Password());
  });
  session.RunLogin();
  EXPECT_EQ(masked, (std::vector<bool>{true, false, true}));
}

TEST_F(SignInWindowTest, ClosingTheLoginWithoutSigningInEndsTheProgram) {
  TfrmMainMarvek main;
  SignInSession session(main);
  EXPECT_FALSE(session.RunLogin());  // the headless window closes as with its close box
  EXPECT_TRUE(session.Host().EndRequested());
}

TEST_F(SignInWindowTest, EveryEntryOfTheNavigationAndTheRightsStandsOnTheMainWindow) {
  TfrmMainMarvek main;
  for (const NavEntry& e : NavigationTable()) {
    EXPECT_NE(main.Find(e.control), nullptr) << e.control;
    if (*e.tab) {
      EXPECT_NE(main.Find(e.tab), nullptr) << e.tab;
    }
  }
  for (const RightControl& rc : RightControls()) EXPECT_NE(main.Find(rc.control), nullptr) << rc.control;
  for (const ReportButton& rb : ReportButtons()) EXPECT_NE(main.Find(rb.button), nullptr) << rb.button;
}

// The second login closed without signing in: the program goes on, on the
// connection it had, also after a refused attempt dropped it; the third
// refused attempt still ends the program.
TEST_F(SignInWindowTest, SecondLoginClosedGoesBackToTheOpenSession) {
  TfrmMainMarvek main;
  SignInSession session(main);
  LoginWith({AdminPassword()});
  ASSERT_TRUE(session.RunLogin());
  const std::string login = session.State().gLogin, password = session.State().gPassword;

  const struct {
    std::vector<std::string> attempts;
    bool ends;
  } cases[] = {{{}, false}, {{"wrong"}, false}, {{"wrong", "wrong"}, false}, {{"wrong", "wrong", "wrong"}, true}};
  for (const auto& c : cases) {
    LoginWith(c.attempts);  // then the window closes as with its close box
    main.dxBarButtonUsuario->Click();
    EXPECT_EQ(ui.QuitRequested(), c.ends) << c.attempts.size();
    if (c.ends) break;
    EXPECT_TRUE(session.State().Connected()) << c.attempts.size();
    EXPECT_EQ(session.State().gLogin, login);
    EXPECT_EQ(session.State().gPassword, password);
    EXPECT_NO_THROW(session.State().TraeEmpresa());
  }
}
