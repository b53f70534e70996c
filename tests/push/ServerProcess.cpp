/*
 * Runs the server binary as a child process with its own settings, environment and output files,
 * and lets a test talk to it and end it. The constructor picks a port, prepares the settings,
 * forks, and polls /status until the child answers or fails. pid_ and status_ hold the child's
 * state: WaitExit is where the child is reaped, and Running and Stop both go through it. FreePort
 * and TakenPort both have the kernel choose a loopback port; the first releases it at once, the
 * second keeps listening on it.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Settings.h"

extern char** environ;

namespace marvek::test {
namespace {

// The port comes as text, so a test can also write a value that is no number.
std::string SettingsText(const ServerOptions& options, const std::string& port) {
  std::string text;
  if (options.database) {
    const ConnectionParams& db = *options.database;
    text += "[Firebird]\nDataBase=" + db.database + "\nServer=" + db.server + "\nUserName=" + db.user +
            "\nPort=" + std::to_string(db.port) + "\n";
  }
  text += "[Server]\nPort=" + port + "\nVerbose=" + options.verbose + "\n";
  if (!options.porTransaccion.empty()) text += "[Checadas]\nPorTransaccion=" + options.porTransaccion + "\n";
  return text;
}

}  // namespace

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel to choose; getsockname then reads back its choice.
  addr.sin_port = 0;
  socklen_t length = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(addr.sin_port);
}

TakenPort::TakenPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 1) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    // A destructor does not run for an object whose constructor throws, so the socket is closed
    // here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("no port to hold");
  }
  port_ = ntohs(addr.sin_port);
}

TakenPort::~TakenPort() { ::close(fd_); }

ServerProcess::ServerProcess(ServerOptions options) {
  // Another program may take the chosen port between the choice and the
  // server's start: a few tries with fresh ports.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreePort();
    Start(options);
    if (!options.waitReady || WaitReady()) return;
    Stop();
  }
  throw std::runtime_error("MarvekADMS did not start; see " + dir_.Path());
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Start(const ServerOptions& options) {
  // WaitExit returns a stored status first, so the status of a killed earlier attempt would make
  // the new child look ended.
  status_.reset();
  workFolder_ = options.workFolder.empty() ? dir_.Path() : options.workFolder;
  std::filesystem::create_directories(std::filesystem::path(workFolder_) / "public");
  // With a given work folder only the port is changed in its settings; the database, port and
  // writeSettings options have no effect there.
  if (!options.workFolder.empty())
    Settings((std::filesystem::path(workFolder_) / options.settingsName).string()).SetInt("Server", "Port", port_);
  else if (options.writeSettings)
    dir_.Write(options.settingsName, SettingsText(options, options.port.value_or(std::to_string(port_))));

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // rfind from position 0 matches only at the start. Inherited values are dropped so that the
    // ones added below are the only ones.
    if (entry.rfind("TZ=", 0) != 0 && entry.rfind("MARVEK_ADMS_TEST_CLOCK=", 0) != 0) environment.push_back(entry);
  }
  environment.push_back("TZ=UTC");
  if (!options.clock.empty()) environment.push_back("MARVEK_ADMS_TEST_CLOCK=" + options.clock);
  std::vector<char*> envp;
  // These pointers lead into the strings of environment, which must not change or grow from here
  // until execve.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string binary = MARVEK_ADMS_BINARY;
  char* argv[] = {binary.data(), nullptr};
  const std::string out = dir_.File("stdout.txt");
  const std::string err = dir_.File("stderr.txt");
  const std::string folder = workFolder_;

  int channel[2];
  // Close-on-exec keeps the write end out of the server, so its input ends once the parent closes
  // its own copy. The copy dup2 makes as descriptor 0 lacks the flag and survives.
  if (::pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Paths and arguments were built before the fork, so the child makes only plain system calls
    // here. A failure ends it with 127, which WaitExit reports like any exit status.
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(channel[0], 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  ::close(channel[0]);
  // Without a password the server meets the end of its input at once.
  if (options.password) {
    const std::string line = *options.password + "\n";
    [[maybe_unused]] const ssize_t written = ::write(channel[1], line.data(), line.size());
  }
  ::close(channel[1]);
}

std::unique_ptr<httplib::Client> ServerProcess::Client() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client->set_connection_timeout(2, 0);
  client->set_read_timeout(10, 0);
  client->set_write_timeout(5, 0);
  return client;
}

bool ServerProcess::WaitReady() {
  // The pauses alone add up to 200 x 50 ms = 10 s, but a child that has ended stops the wait
  // early.
  for (int i = 0; i < 200; ++i) {
    if (!Running()) return false;
    auto client = Client();
    client->set_connection_timeout(0, 200000);
    if (auto res = client->Get("/status"); res && res->status == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool ServerProcess::Running() { return !WaitExit(std::chrono::milliseconds(0)).has_value(); }

std::optional<int> ServerProcess::WaitExit(std::chrono::milliseconds within) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (true) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A death by signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Once reaped, the number may go to another process; -1 keeps Signal and Stop from reaching
      // it.
      pid_ = -1;
      return status_;
    }
    // Checked after waitpid, so a wait of zero, as in Running, still looks once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ServerProcess::Signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

std::string ServerProcess::Log() const {
  // A log that does not exist yet reads as empty text.
  std::ifstream in(std::filesystem::path(workFolder_) / "Bitacora" / "Bitacora.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ServerProcess::Stop() {
  if (pid_ <= 0) return;
  // A test's server has nothing to keep: it is killed at once.
  ::kill(pid_, SIGKILL);
  WaitExit(std::chrono::seconds(5));
}

}  // namespace marvek::test
