// The manager's server control: the status probe against stubs on loopback
// that answer "OK", another text or nothing, start and stop of the real push
// server from a program folder, failed start and stop shown as failed, and
// one copy of the program per user.
#include <gtest/gtest.h>
#include <httplib.h>
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "AppPath.h"
#include "LoginChannel.h"
#include "Settings.h"
#include "PushDatabase.h"
#include "ServerControl.h"
#include "ServerProcess.h"
#include "SingleInstance.h"
#include "StubServer.h"
#include "TfrmMainOstrana.h"
#include "support/ChildExit.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

namespace marvek::push::manager {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr ServerWaits kShortWaits{1000ms, 1000ms, 100ms, 100ms};

TEST(ServerStatus, OnlyTheRunningTextCountsAsRunning) {
  struct Case {
    std::string body;
    int status;
    bool running;
  } cases[] = {
      {"OK", 200, true},
      {"<h1>Servidor en ejecución</h1>", 200, false},
      {"", 200, false},
      {"OK", 500, false},
  };
  for (const Case& c : cases) {
    StubServer stub(c.body, c.status);
    EXPECT_EQ(ServerRunning(stub.Port()), c.running) << c.body << " " << c.status;
  }
  // Nothing listening: no answer at all.
  EXPECT_FALSE(ServerRunning(test::FreePort()));
  EXPECT_EQ(GetURLAsString(0, "/status"), "");
}

class OstranaServerPageTest : public ::testing::Test {
protected:
  void SetUp() override { SetAppPath(folder_.Path()); }
  void WriteSettings(int httpPort, const std::string& firebird = {}) {
    folder_.Write("Marvek.ini", firebird + "[Server]\nPort=" + std::to_string(httpPort) + "\n");
  }
  test::TempDir folder_;
  ui::HeadlessBackend ui_;
};

TEST_F(OstranaServerPageTest, AServerThatAnswersOkOpensRunningAndTheWindowRefusesToClose) {
  StubServer stub("OK");
  WriteSettings(stub.Port());
  TfrmMainOstrana w(kShortWaits);
  w.Show();
  ui_.ClearMessages();  // no database here: the activation's connection failure
  EXPECT_TRUE(w.Activo());
  EXPECT_EQ(w.btnServicio->Caption(), "Detener");
  EXPECT_FALSE(w.edtPuerto->Enabled());
  EXPECT_EQ(w.StatusBar1->PanelText(0), "Servidor escuchando en el puerto " + std::to_string(stub.Port()));
  EXPECT_FALSE(w.FormCloseQuery());
  EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"El servidor esta ejecutandose, detenga primero el servicio"});

  // The stub ignores the shutdown: the stop is shown as failed and the window stays running.
  ui_.ClearMessages();
  ui_.Click(*w.btnServicio);
  EXPECT_EQ(stub.Shutdowns(), 1);
  EXPECT_TRUE(w.Activo());
  EXPECT_EQ(w.btnServicio->Caption(), "Detener");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "No se pudo detener el servidor");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].request.kind, ui::MessageKind::Error);
}

TEST_F(OstranaServerPageTest, AnyOtherAnswerOrNoneOpensStopped) {
  StubServer other("<h1>Servidor en ejecución</h1>");
  for (int port : {other.Port(), test::FreePort()}) {
    WriteSettings(port);
    TfrmMainOstrana w(kShortWaits);
    w.Show();
    EXPECT_FALSE(w.Activo()) << port;
    EXPECT_EQ(w.btnServicio->Caption(), "Iniciar");
    EXPECT_TRUE(w.edtPuerto->Enabled());
    EXPECT_FALSE(w.lblURL->Enabled());
    EXPECT_EQ(w.StatusBar1->PanelText(0), "Servidor detenido");
    ui_.AnswerMessages({ui::Answer::Yes});
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(ui_.Messages().back().request.text, "¿Desea salir del Servidor?");
    EXPECT_EQ(ui_.Messages().back().request.defaultAnswer, ui::Answer::No);
    ui_.ClearMessages();
  }
}

TEST_F(OstranaServerPageTest, AStartWithoutTheServerProgramIsShownAsFailed) {
  WriteSettings(test::FreePort());
  TfrmMainOstrana w(kShortWaits);
  w.Show();
  w.SetLogin("sysdba", "clave");
  ui_.Click(*w.btnServicio);
  EXPECT_FALSE(w.Activo());
  EXPECT_EQ(w.btnServicio->Caption(), "Iniciar");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "No se pudo iniciar el servidor");
  EXPECT_EQ(ui_.Messages().back().request.kind, ui::MessageKind::Error);
  EXPECT_EQ(ui_.Messages().back().request.text.rfind("No se pudo iniciar el servidor en el puerto ", 0), 0u);
}

// The real server in a program folder whose settings file points at the test database.
class OstranaRealServerTest : public OstranaServerPageTest {
protected:
  void SetUp() override {
    OstranaServerPageTest::SetUp();
    const ConnectionParams& p = db_.Params();
    firebird_ = "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server + "\nUserName=" + p.user +
                "\nPort=" + std::to_string(p.port) + "\n";
    fs::create_symlink(MARVEK_ADMS_BINARY, folder_.File("MarvekADMS"));
  }
  std::string SavedPort() { return Settings(folder_.File("Marvek.ini")).Get("Server", "Port"); }
  test::PushDatabase db_;
  std::string firebird_;
};

TEST_F(OstranaRealServerTest, ATakenPortIsRefusedAtOnceWithTheServersReasonAndThePortStaysAsItWas) {
  const test::TakenPort held;
  const int taken = held.Port();
  const int saved = test::FreePort();
  WriteSettings(saved, firebird_);
  TfrmMainOstrana w(ServerWaits{15000ms, 10000ms, 100ms, 60000ms});
  w.SetLogin(db_.Params().user, db_.Params().password);
  w.Show();
  ui_.ClearMessages();
  ui_.Type(*w.edtPuerto, std::to_string(taken));
  const auto clicked = std::chrono::steady_clock::now();
  ui_.Click(*w.btnServicio);
  EXPECT_LT(std::chrono::steady_clock::now() - clicked, 8s);  // long before the start's time-out
  EXPECT_FALSE(w.Activo());
  EXPECT_EQ(w.btnServicio->Caption(), "Iniciar");
  EXPECT_TRUE(w.edtPuerto->Enabled());
  EXPECT_EQ(w.StatusBar1->PanelText(0), "No se pudo iniciar el servidor");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].request.text, "No se pudo iniciar el servidor en el puerto " + std::to_string(taken) +
                                                ": No se pudo escuchar en el puerto " + std::to_string(taken) +
                                                ": el puerto ya está en uso");
  EXPECT_EQ(SavedPort(), std::to_string(saved));
}

TEST_F(OstranaRealServerTest, TheWindowFollowsAServerStoppedAndStartedFromOutside) {
  const int port = test::FreePort();
  WriteSettings(port, firebird_);
  TfrmMainOstrana w(ServerWaits{15000ms, 10000ms, 100ms, 100ms});
  w.SetLogin(db_.Params().user, db_.Params().password);
  w.Show();
  ui_.ClearMessages();
  ui_.Click(*w.btnServicio);
  ASSERT_TRUE(w.Activo()) << w.StatusBar1->PanelText(0);
  ASSERT_TRUE(ui_.Messages().empty());
  auto waitFor = [&](bool running) {
    for (int i = 0; i < 200 && w.Activo() != running; ++i) {
      std::this_thread::sleep_for(50ms);
      ui_.ProcessMessages();
    }
    return w.Activo() == running;
  };
  // Stopped through its route by someone else.
  GetURLAsString(port, "/shutdown_velquora");
  ASSERT_TRUE(waitFor(false));
  EXPECT_EQ(w.btnServicio->Caption(), "Iniciar");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "Servidor detenido");
  EXPECT_TRUE(w.edtPuerto->Enabled());
  ui_.ClearMessages();
  // Started again by another copy of the control.
  ASSERT_TRUE(ServerControl(folder_.Path(), ServerWaits{15000ms, 10000ms, 100ms}).Start(port, db_.Params().password).started);
  ASSERT_TRUE(waitFor(true));
  EXPECT_EQ(w.btnServicio->Caption(), "Detener");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "Servidor escuchando en el puerto " + std::to_string(port));
  ui_.Click(*w.btnServicio);
  EXPECT_FALSE(w.Activo());
  EXPECT_FALSE(ServerRunning(port));
}

TEST_F(OstranaServerPageTest, StartsAndStopsTheRealServerOnTheEditedPort) {
  test::PushDatabase db;
  const ConnectionParams& p = db.Params();
  WriteSettings(test::FreePort(), "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server + "\nUserName=" + p.user +
                          "\nPort=" + std::to_string(p.port) + "\n");
  fs::create_symlink(MARVEK_ADMS_BINARY, folder_.File("MarvekADMS"));
  TfrmMainOstrana w(ServerWaits{15000ms, 10000ms, 100ms});
  w.SetLogin(p.user, p.password);
  w.Show();
  const int port = test::FreePort();
  ui_.Type(*w.edtPuerto, std::to_string(port));
  ui_.Click(*w.btnServicio);
  ASSERT_TRUE(w.Activo()) << w.StatusBar1->PanelText(0);
  EXPECT_TRUE(ServerRunning(port));
  EXPECT_EQ(w.btnServicio->Caption(), "Detener");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "Servidor escuchando en el puerto " + std::to_string(port));
  EXPECT_EQ(w.lblURL->Caption(), "http://localhost:" + std::to_string(port));
  EXPECT_EQ(Settings(folder_.File("Marvek.ini")).Get("Server", "Port"), std::to_string(port));

  ui_.Click(*w.btnServicio);
  EXPECT_FALSE(w.Activo());
  EXPECT_FALSE(ServerRunning(port));
  EXPECT_EQ(w.btnServicio->Caption(), "Iniciar");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "Servidor Detenido");
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST(SingleInstanceTest, ASecondCopyIsRefusedAndWakesTheFirst) {
  std::atomic<int> woken{0};
  const std::string name = "prueba-" + std::to_string(::getpid());
  SingleInstance first(name, [&woken] { ++woken; });
  ASSERT_TRUE(first.First());
  {
    SingleInstance second(name, {});
    EXPECT_FALSE(second.First());
  }
  for (int i = 0; i < 750 && woken == 0; ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(woken, 1);
  // Another program's name is free.
  SingleInstance other(name + "-otro", {});
  EXPECT_TRUE(other.First());
  // A copy with an instance name of its own runs beside the program's usual copy.
  ::setenv("MARVEK_INSTANCE", ("prueba-" + std::to_string(::getpid())).c_str(), 1);
  SingleInstance ownInstance(name, {});
  ::unsetenv("MARVEK_INSTANCE");
  EXPECT_TRUE(ownInstance.First());
}

}  // namespace
}  // namespace marvek::push::manager

#ifdef OSTRANA_BINARY
namespace marvek::push::manager {
namespace {

// Runs Ostrana with the bytes on its login channel (none: no channel) and
// the argument, and answers its exit status (-1 when it did not end within
// the time) and what it wrote on standard error.
struct OstranaRun {
  int status = -1;
  std::string err;
};

OstranaRun RunOstrana(const std::optional<std::string>& channel, const char* argument = nullptr) {
  test::TempDir dir;
  const std::string errFile = dir.File("stderr.txt");
  int fds[2] = {-1, -1};
  if (channel && ::pipe(fds) != 0) return {-2, {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (channel) {
      ::dup2(fds[0], kLoginChannelFd);
      ::close(fds[1]);
    } else {
      ::close(kLoginChannelFd);
    }
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A copy of its own, beside any Ostrana the user has open.
    ::setenv("MARVEK_INSTANCE", ("prueba-" + std::to_string(::getpid())).c_str(), 1);
    ::execl(OSTRANA_BINARY, OSTRANA_BINARY, argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (channel) {
    ::close(fds[0]);
    [[maybe_unused]] ssize_t n = ::write(fds[1], channel->data(), channel->size());
    ::close(fds[1]);
  }
  OstranaRun run;
  run.status = test::WaitForExit(pid);
  run.err = dir.Read("stderr.txt");
  return run;
}

TEST(OstranaStart, WithoutALoginOrAskedForHelpItSaysHowItIsOpenedAndFails) {
  // As when another copy of Ostrana is open: one of a name of the test's own,
  // so that an Ostrana the operator has open is never woken by the test.
  ::setenv("MARVEK_INSTANCE", ("prueba-otra-" + std::to_string(::getpid())).c_str(), 1);
  const SingleInstance otherCopy("Ostrana", {});
  ::unsetenv("MARVEK_INSTANCE");
  ASSERT_TRUE(otherCopy.First());
  struct Case {
    std::optional<std::string> channel;
    const char* argument;
  } cases[] = {
      {std::nullopt, nullptr},
      {std::nullopt, "--help"},
      {std::nullopt, "-h"},
      {EncodeLoginSecret({"  ", "clave"}), nullptr},
      {EncodeLoginSecret({"sysdba", " "}), nullptr},
      // Asked for help, it says so even with a login at hand.
      {EncodeLoginSecret({"sysdba", "clave"}), "--help"},
  };
  for (const Case& c : cases) {
    const OstranaRun run = RunOstrana(c.channel, c.argument);
    EXPECT_EQ(run.status, 2) << (c.argument ? c.argument : "");
    EXPECT_NE(run.err.find("Marvek3 (ZKTeco > Terminales > ADMS > Servidor)"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace marvek::push::manager
#endif

namespace marvek::push::manager {
namespace {

TEST_F(OstranaServerPageTest, AFailedConnectionIsShownOnceUntilARefresh) {
  WriteSettings(test::FreePort(), "[Firebird]\nServer=127.0.0.1\nPort=" + std::to_string(test::FreePort()) + "\n");
  TfrmMainOstrana w(kShortWaits);
  w.SetLogin("sysdba", "clave");
  w.Show();
  w.FormActivate();  // as when the box closes
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].request.title, "Marvek 3");
  EXPECT_EQ(ui_.Messages()[0].request.text.rfind("Error al conectarse a la DB: ", 0), 0u);
  ui_.ChoosePage(*w.pgcPrincipal, 1);
  ui_.Click(*w.btnRefrescarTerminales);
  EXPECT_EQ(ui_.Messages().size(), 2u);
}

}  // namespace
}  // namespace marvek::push::manager
