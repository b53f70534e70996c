#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "Installation.h"
#include "MainState.h"
#include "Navigation.h"
#include "LoginChannel.h"
#include "ui/Process.h"
#include "SignInFixture.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class RecordingModules : public ModuleHost {
public:
  void Error(const std::string&, const std::string& text) override { events.push_back("error:" + text); }
  void Information(const std::string&, const std::string& text) override { events.push_back("info:" + text); }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  bool HasWindow(const std::string& w) const override { return windows.count(w) > 0; }
  void OpenChild(const std::string& w) override { events.push_back("child:" + w); }
  void OpenModal(const std::string& w, bool selfFreeing) override {
    events.push_back(std::string(selfFreeing ? "selffreeing:" : "modal:") + w);
  }
  void PopupMenu(const std::string& c) override { events.push_back("menu:" + c); }
  std::set<std::string> windows;
  std::vector<std::string> events;
};

// Waits, a bounded time, for the fake program's report.
std::string WaitForReport(const TempDir& dir) {
  const auto file = dir.File("received.txt");
  for (int i = 0; i < 800 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return std::filesystem::exists(file) ? dir.Read("received.txt") : std::string("(no report)");
}

void InstallFake(const TempDir& dir, const char* name) {
  std::filesystem::copy_file(FAKE_LOGIN_READER, dir.File(name));
}

}  // namespace

TEST(Navigation, EveryEntryOpensItsWindowTheWayTheTableSaysOnlyWithItsRight) {
  TempDir dir;
  PrepareProgramFolder(dir);
  RecordingModules host;
  MainState state(host);
  ModuleNavigator nav(state, host);
  for (const NavEntry& e : NavigationTable()) {
    if (e.right == 0 || !*e.window) continue;
    host.events.clear();
    host.windows = {e.window};
    state.gLogin = "sysdba";
    state.gPermisos.assign(100, '1');
    state.gPermisos[e.right - 1] = '0';
    EXPECT_EQ(nav.Open(e.control), ModuleNavigator::Result::NoRight) << e.control;
    EXPECT_TRUE(host.events.empty()) << e.control;  // silently

    state.gPermisos.assign(100, '0');
    state.gPermisos[e.right - 1] = '1';
    EXPECT_EQ(nav.Open(e.control), ModuleNavigator::Result::Opened) << e.control;
    const char* way = e.way == OpenWay::Child ? "child:" : e.way == OpenWay::Modal ? "modal:" : "selffreeing:";
    EXPECT_EQ(host.events, std::vector<std::string>{way + std::string(e.window)}) << e.control;

    host.windows.clear();
    host.events.clear();
    EXPECT_EQ(nav.Open(e.control), ModuleNavigator::Result::Unavailable) << e.control;
    EXPECT_EQ(host.events.size(), 1u);
  }
}

TEST(Navigation, SystemUsersAreReservedForTheAdministrator) {
  TempDir dir;
  PrepareProgramFolder(dir);
  RecordingModules host;
  host.windows = {"TfrmUsuariosSistema"};
  MainState state(host);
  ModuleNavigator nav(state, host);
  state.gPermisos.assign(100, '1');
  state.gLogin = "operador";
  EXPECT_EQ(nav.Open("btnUsuarios"), ModuleNavigator::Result::Reserved);
  EXPECT_EQ(host.events, std::vector<std::string>{"info:Esta opción esta reservada para el administrador (sysdba)"});
  state.gLogin = "SysDBA";
  EXPECT_EQ(nav.Open("btnUsuarios"), ModuleNavigator::Result::Opened);
  EXPECT_EQ(nav.Open("btnReportesGerencial"), ModuleNavigator::Result::MenuShown);
  EXPECT_EQ(nav.Open("btnEnDesarrolloEquipo"), ModuleNavigator::Result::Placeholder);
  EXPECT_EQ(nav.Open("btnNoExiste"), ModuleNavigator::Result::Unknown);
}

TEST(Navigation, PushManagerGetsTheLoginThroughItsChannelOnly) {
  TempDir dir;
  PrepareProgramFolder(dir);
  RecordingModules host;
  MainState state(host);
  ModuleNavigator nav(state, host);
  state.gLogin = "operador";
  state.gPassword = "clave-" + RandomText(10);
  EXPECT_EQ(nav.Open("mnuOstrana"), ModuleNavigator::Result::NotStarted);  // not installed: nothing shown
  EXPECT_TRUE(host.events.empty());
  InstallFake(dir, "Ostrana");
  EXPECT_EQ(nav.Open("mnuOstrana"), ModuleNavigator::Result::Started);
  EXPECT_EQ(WaitForReport(dir), "login=operador\npassword=" + state.gPassword + "\nleaked=0\n");
}

TEST(Navigation, SupremaSiblingGetsTheInstallationArgumentWithItsRight) {
  TempDir dir;
  PrepareProgramFolder(dir);
  RecordingModules host;
  MainState state(host);
  ModuleNavigator nav(state, host);
  InstallFake(dir, "MarvekSuprema");
  EXPECT_EQ(nav.Open("btnSuprema"), ModuleNavigator::Result::NoRight);
  state.gPermisos[72 - 1] = '1';
  EXPECT_EQ(nav.Open("btnSuprema"), ModuleNavigator::Result::Started);
  EXPECT_EQ(WaitForReport(dir), "arg=" + CurrentInstallation().supremaArgument + "\nnochannel\n");
}

TEST(Launcher, ChannelCarriesTheLoginAndArgumentsPassUnchanged) {
  TempDir dir;
  InstallFake(dir, "prog");
  const std::vector<std::string> args = {"a b", "$(touch x)", "'\";|&"};
  ASSERT_TRUE(ui::SpawnDetachedWithChannel(dir.File("prog"), args, kLoginChannelFd, EncodeLoginSecret({"u", "p w"})));
  EXPECT_EQ(WaitForReport(dir), "arg=a b\narg=$(touch x)\narg='\";|&\nlogin=u\npassword=p w\nleaked=0\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
  EXPECT_FALSE(ui::SpawnDetachedWithChannel(dir.File("missing"), {}, kLoginChannelFd, "x"));
}
