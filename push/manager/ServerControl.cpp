#include "ServerControl.h"

#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "ui/Process.h"

namespace marvek::push::manager {
namespace {

constexpr int kRequestSeconds = 2;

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

bool ServerControl::Start(int port, const std::string& password) const {
  if (!ui::SpawnDetachedWithChannelIn(folder_, ProgramPath(), {}, STDIN_FILENO, password + "\n")) return false;
  return WaitFor(port, true, waits_.start);
}

bool ServerControl::Stop(int port) const {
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
