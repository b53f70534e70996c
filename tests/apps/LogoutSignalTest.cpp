// A logout's SIGTERM on the real programs, each started in its own process on
// a program folder of the embedded engine: the program leaves the way its own
// close does, soon, with exit code 0 and no word of a connection shut down.
// The main program is signed in as a person does, with Enter on its login
// (filled from the folder's settings), typed on a private X server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoginChannel.h"
#include "ServerProcess.h"
#include "Settings.h"
#include "support/TempDir.h"

namespace marvek::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kDeadline = 10s;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder as scripts/new-program-folder leaves it, with a push server
// port of its own so that Ostrana finds its server stopped.
void MakeProgramFolder(const TempDir& folder) {
  const std::string command = "MARVEK_BUILD_DIR='" + std::string(MARVEK_BUILD_DIR) + "' '" + MARVEK_SOURCE_DIR +
                              "/scripts/new-program-folder' '" + folder.Path() + "' > '" + folder.File("made.txt") +
                              "' 2>&1 < /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << folder.Read("made.txt");
  ASSERT_TRUE(Settings(folder.File("Marvek.ini")).SetInt("Server", "Port", FreePort()));
}

enum class Start { Plain, LoginOnChannel, EnterOnLogin };

// A private X server of the test's own, on a display number it picks itself and
// reachable only through its local socket: nothing listens on the network.
class PrivateScreen {
public:
  PrivateScreen() {
    int ready[2] = {-1, -1};
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int quiet = ::open("/dev/null", O_RDWR);
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(quiet, fd);
      ::fcntl(ready[1], F_SETFD, 0);
      const std::string fd = std::to_string(ready[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (number.size() < 8 && ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n')
      number += c;
    ::close(ready[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~PrivateScreen() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) != 0) return;
      std::this_thread::sleep_for(100ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  PrivateScreen(const PrivateScreen&) = delete;
  PrivateScreen& operator=(const PrivateScreen&) = delete;

  const std::string& Display() const { return display_; }

  // Presses Enter on the program's shown window through the server, as its keyboard
  // would; the empty pattern takes any window of the program.
  bool PressEnter(pid_t program) const {
    const std::string command = "DISPLAY='" + display_ + "' timeout 5 xdotool search --onlyvisible --pid " +
                                std::to_string(program) + " '' windowfocus --sync key Return > /dev/null 2>&1 < /dev/null";
    return std::system(command.c_str()) == 0;
  }

private:
  pid_t pid_ = -1;
  std::string display_;
};

class RunningProgram {
public:
  // Starts the program of the folder there with its own single-copy name: offscreen, or
  // on the private screen when given; when given, the login on the inherited channel.
  RunningProgram(const TempDir& folder, const std::string& program, const std::optional<LoginSecret>& login,
                 const PrivateScreen* screen)
      : folder_(folder) {
    int channel[2] = {-1, -1};
    if (login && ::pipe(channel) != 0) return;
    const std::string exe = folder.File(program), out = folder.File(program + ".out");
    const std::string instance = "senal-" + std::to_string(::getpid());
    // Under the sanitizers, the leak check's tracer crashes on the X client's
    // threads at exit; this test looks at how the program ends, not at its leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
    pid_ = ::fork();
    if (pid_ == 0) {
      const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (outFd < 0 || ::chdir(folder.Path().c_str()) != 0) ::_exit(127);
      ::dup2(outFd, STDOUT_FILENO);
      ::dup2(outFd, STDERR_FILENO);
      if (login) {
        ::dup2(channel[0], kLoginChannelFd);
        ::close(channel[1]);
      } else {
        ::close(kLoginChannelFd);
      }
      ::setenv("QT_QPA_PLATFORM", screen ? "xcb" : "offscreen", 1);
      if (screen) ::setenv("DISPLAY", screen->Display().c_str(), 1);
      if (screen) ::setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
      ::setenv("MARVEK_INSTANCE", instance.c_str(), 1);
      ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (login) {
      ::close(channel[0]);
      const std::string bytes = EncodeLoginSecret(*login);
      [[maybe_unused]] const ssize_t written = ::write(channel[1], bytes.data(), bytes.size());
      ::close(channel[1]);
    }
  }
  ~RunningProgram() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Waits, at most the deadline, until the program's window loop waits for
  // events: its main thread sits in poll, with the database open when it
  // opens one at its start.
  bool WaitsForEvents(bool withDatabase) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until && !Ended()) {
      const std::string call = ReadWhole("/proc/" + std::to_string(pid_) + "/syscall");
      const bool polling = call.rfind("7 ", 0) == 0 || call.rfind("271 ", 0) == 0;
      if (polling && (!withDatabase || HasDatabaseOpen())) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // Presses Enter until the database is open, a few times at most.
  bool SignsInWithEnter(const PrivateScreen& screen) {
    for (int i = 0; i < 20 && !Ended(); ++i) {
      if (WaitsForEvents(false) && HasDatabaseOpen()) return true;
      screen.PressEnter(pid_);
      std::this_thread::sleep_for(500ms);
    }
    return HasDatabaseOpen();
  }

  // Sends SIGTERM and waits at most the deadline for the end; the exit code, or nothing.
  std::optional<int> TerminateWithin(std::chrono::milliseconds deadline) {
    ::kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      if (Ended()) return status_;
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  std::string Output(const std::string& program) const { return folder_.Read(program + ".out"); }

private:
  bool Ended() {
    if (status_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }

  bool HasDatabaseOpen() const {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error))
      if (fs::read_symlink(fd.path(), error).filename() == "MarvekDB.fdb") return true;
    return false;
  }

  const TempDir& folder_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct Case {
  const char* name;
  const char* program;
  Start start;
  bool opensDatabase;  // at its start, or once signed in
  bool brandChosen;    // else the first sign-in asks for the terminals' brand
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LogoutSignalTest : public ::testing::TestWithParam<Case> {};

TEST_P(LogoutSignalTest, EndsSoonTheWayItsOwnCloseDoes) {
  const Case& c = GetParam();
  TempDir folder;
  ASSERT_NO_FATAL_FAILURE(MakeProgramFolder(folder));
  if (c.brandChosen) {
    ASSERT_TRUE(Settings(folder.File("Marvek.ini")).SetInt("Marvek", "Marca", 2));
  }
  // The embedded engine takes the login by its name.
  const std::optional<LoginSecret> login = c.start == Start::LoginOnChannel
                                               ? std::optional<LoginSecret>(LoginSecret{"SYSDBA", "clave"})
                                               : std::nullopt;
  // Declared first, so that the screen outlives the program shown on it.
  std::optional<PrivateScreen> screen;
  if (c.start == Start::EnterOnLogin) {
    screen.emplace();
    ASSERT_FALSE(screen->Display().empty()) << "Xvfb did not start";
  }
  RunningProgram running(folder, c.program, login, screen ? &*screen : nullptr);
  if (screen) {
    ASSERT_TRUE(running.SignsInWithEnter(*screen)) << running.Output(c.program);
  }
  ASSERT_TRUE(running.WaitsForEvents(c.opensDatabase)) << running.Output(c.program);

  const std::optional<int> exit = running.TerminateWithin(kDeadline);
  ASSERT_TRUE(exit.has_value()) << c.program << " is still running after SIGTERM";
  EXPECT_EQ(*exit, 0) << running.Output(c.program);
  std::string log;
  std::error_code error;
  for (const auto& file : fs::directory_iterator(folder.File("Bitacora"), error)) log += ReadWhole(file.path());
  for (const std::string& text : {log, running.Output(c.program)})
    EXPECT_EQ(text.find("shutdown"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Programs, LogoutSignalTest,
                         ::testing::Values(Case{"Dravik", "Dravik", Start::Plain, true, true},
                                           Case{"OstranaStopped", "Ostrana", Start::LoginOnChannel, true, true},
                                           Case{"Marvek3AtTheLogin", "Marvek3", Start::Plain, false, true},
                                           Case{"Marvek3SignedIn", "Marvek3", Start::EnterOnLogin, true, true},
                                           Case{"Marvek3AskingTheBrand", "Marvek3", Start::EnterOnLogin, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marvek::test
