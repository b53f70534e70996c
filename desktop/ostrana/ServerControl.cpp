/*
 * Starts, probes and stops the server process, and judges success by the status route and not by
 * the process calls themselves. Start spawns the program, hands its error pipe to a detached
 * reader thread, then polls until the server answers, ends or runs out of time. The reader and
 * Start share one ServerOutput, from which the reason of a failed start is taken. Stop sends the
 * shutdown request and polls the same route until it no longer answers as running.
 */
#include "ServerControl.h"

#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "Text.h"
#include "ui/Process.h"

namespace marvek::push::manager {
namespace {

constexpr int kRequestSeconds = 2;
constexpr std::size_t kKeptOutput = 4096;

// What the started server writes on standard error: passed on to ours and
// its tail kept, until the pipe's end of file says that the server ended.
struct ServerOutput {
  // Guards tail and ended, which the reader thread writes while Start reads them.
  std::mutex mutex;
  std::string tail;
  bool ended = false;

  bool Ended() {
    std::lock_guard lock(mutex);
    return ended;
  }
  std::string LastLine() {
    std::lock_guard lock(mutex);
    // Trimmed before the search, or the closing line break would be taken as the cut: "a\nb\n"
    // gives "b" and not an empty text.
    std::string text = Trim(tail);
    const std::size_t cut = text.find_last_of('\n');
    return cut == std::string::npos ? text : Trim(text.substr(cut + 1));
  }
};

// Reads the pipe for as long as the server lives; it may outlive the window.
std::shared_ptr<ServerOutput> FollowOutput(int fd) {
  // Shared by the caller and the thread, so the buffer lasts until both are done with it, even
  // when Start has returned long before the server ends.
  auto output = std::make_shared<ServerOutput>();
  std::thread([fd, output] {
    char buffer[1024];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A signal that interrupts the read is no end of file; taking it for one would report a
      // living server as ended.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
      std::lock_guard lock(output->mutex);
      output->tail.append(buffer, static_cast<std::size_t>(n));
      // Drops the oldest bytes: 4000 kept and 1000 new make 5000, so the first 904 go.
      if (output->tail.size() > kKeptOutput) output->tail.erase(0, output->tail.size() - kKeptOutput);
    }
    ::close(fd);
    std::lock_guard lock(output->mutex);
    // Set after the last bytes are in the tail, so whoever sees ended also finds the complete last
    // line.
    output->ended = true;
  }).detach();
  return output;
}

// The server's line without its time stamp and program name.
std::string Reason(const std::string& line) {
  // Cuts behind the program name and its space: "10:15 MarvekADMS puerto ocupado" gives "puerto
  // ocupado". A line without the name is returned whole.
  const std::size_t name = line.find(std::string(kServerProgram) + " ");
  return name == std::string::npos ? line : line.substr(name + std::string(kServerProgram).size() + 1);
}

}  // namespace

std::string GetURLAsString(int port, const std::string& path) {
  if (port <= 0 || port > 65535) return {};
  httplib::Client client(kLoopbackHost, port);
  client.set_connection_timeout(kRequestSeconds, 0);
  client.set_read_timeout(kRequestSeconds, 0);
  client.set_write_timeout(kRequestSeconds, 0);
  const auto result = client.Get(path);
  if (!result || result->status != 200) return {};
  return result->body;
}

bool ServerRunning(int port) { return GetURLAsString(port, "/status") == kStatusRunning; }

ServerControl::ServerControl(std::string programFolder, ServerWaits waits)
    : folder_(std::move(programFolder)), waits_(waits) {}

std::string ServerControl::ProgramPath() const {
  return (std::filesystem::absolute(folder_) / kServerProgram).lexically_normal().string();
}

StartResult ServerControl::Start(int port, const std::string& password) const {
  int errorRead = -1;
  if (!ui::SpawnDetachedWithChannelIn(folder_, ProgramPath(), {}, STDIN_FILENO, password + "\n", &errorRead))
    return {false, "no se pudo ejecutar " + ProgramPath()};
  const std::shared_ptr<ServerOutput> output = FollowOutput(errorRead);
  const auto deadline = std::chrono::steady_clock::now() + waits_.start;
  for (;;) {
    if (ServerRunning(port)) return {true, {}};
    if (output->Ended()) {
      const std::string line = output->LastLine();
      return {false, line.empty() ? "el servidor terminó sin decir por qué" : Reason(line)};
    }
    // Checked after the probe, so even a wait of zero asks the server once. A probe under way is
    // not cut short, so the call can last somewhat longer than the limit.
    if (std::chrono::steady_clock::now() >= deadline)
      return {false, "no respondió en " + std::to_string(waits_.start.count() / 1000) + " segundos"};
    std::this_thread::sleep_for(waits_.step);
  }
}

bool ServerControl::Stop(int port) const {
  // The answer is ignored, as the server may go down before it sends one; the polling below
  // decides.
  GetURLAsString(port, "/shutdown_velquora");
  return WaitFor(port, false, waits_.stop);
}

bool ServerControl::WaitFor(int port, bool running, std::chrono::milliseconds within) const {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    if (ServerRunning(port) == running) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(waits_.step);
  }
}

}  // namespace marvek::push::manager
