// A logout's SIGTERM on the real programs, each started in its own process on
// a program folder of the embedded engine: the program leaves the way its own
// close does, soon, with exit code 0 and no word of a connection shut down.
// The main program is signed in as a person does, with Enter on its login
// (filled from the folder's settings), typed through Qt's VNC platform.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Presses Enter on the program's screen as a VNC viewer of 127.0.0.1 would.
bool PressEnter(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  auto exchange = [fd](std::size_t answer, const std::string& send) {
    std::string got(answer, '\0');
    for (std::size_t at = 0; at < answer;) {
      const ssize_t n = ::recv(fd, got.data() + at, answer - at, 0);
      if (n <= 0) return std::string();
      at += static_cast<std::size_t>(n);
    }
    return send.empty() || ::send(fd, send.data(), send.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(send.size())
               ? got
               : std::string();
  };
  bool pressed = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string version = exchange(12, "RFB 003.003\n");
    // No security, then a shared session; the server's description ends with its name.
    if (version.rfind("RFB 003.", 0) == 0 && !exchange(4, std::string(1, '\1')).empty()) {
      const std::string init = exchange(24, "");
      const uint32_t nameLength = init.size() == 24 ? ntohl(*reinterpret_cast<const uint32_t*>(init.data() + 20)) : 0;
      if (init.size() == 24 && (nameLength == 0 || !exchange(nameLength, "").empty())) {
        const std::string down{'\4', '\1', '\0', '\0', '\0', '\0', '\xff', '\x0d'};
        std::string up = down;
        up[1] = '\0';
        pressed = ::send(fd, (down + up).data(), 16, MSG_NOSIGNAL) == 16;
      }
    }
  }
  ::close(fd);
  return pressed;
}

class RunningProgram {
public:
  // Starts the program of the folder there with its own single-copy name: offscreen, or
  // on a VNC screen of its own when given its port; when given, the login on the inherited channel.
  RunningProgram(const TempDir& folder, const std::string& program, const std::optional<LoginSecret>& login,
                 std::optional<int> screenPort)
      : folder_(folder) {
    int channel[2] = {-1, -1};
    if (login && ::pipe(channel) != 0) return;
    const std::string exe = folder.File(program), out = folder.File(program + ".out");
    const std::string instance = "senal-" + std::to_string(::getpid());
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
      const std::string platform = screenPort ? "vnc:port=" + std::to_string(*screenPort) : "offscreen";
      ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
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
  bool SignsInWithEnter(int screenPort) {
    for (int i = 0; i < 20 && !Ended(); ++i) {
      if (WaitsForEvents(false) && HasDatabaseOpen()) return true;
      PressEnter(screenPort);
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
  const std::optional<int> screen = c.start == Start::EnterOnLogin ? std::optional<int>(FreePort()) : std::nullopt;
  RunningProgram running(folder, c.program, login, screen);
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
