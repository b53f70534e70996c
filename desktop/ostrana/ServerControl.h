// The manager's hold on the push server MarvekADMS: the status probe, the
// start from the program folder with the database password on the server's
// standard input, and the stop through its shutdown route. Every request
// goes to this machine's loopback address and has a short time-out.
#pragma once

#include <chrono>
#include <string>

namespace marvek::push::manager {

// The body the push server's status route answers while it runs.
inline constexpr const char* kStatusRunning = "OK";
inline constexpr const char* kServerProgram = "MarvekADMS";
inline constexpr const char* kLoopbackHost = "127.0.0.1";

// One GET of the path on the loopback host at the port: the body of an
// answer with status 200, or an empty text on any failure.
std::string GetURLAsString(int port, const std::string& path);

// The server answers its status route with the running text.
bool ServerRunning(int port);

// How long a start or a stop may take before it counts as failed, and how
// often the open window asks whether the server still runs.
struct ServerWaits {
  std::chrono::milliseconds start{10000};
  std::chrono::milliseconds stop{8000};
  std::chrono::milliseconds step{200};
  std::chrono::milliseconds watch{3000};
};

struct StartResult {
  bool started = false;
  // Why not, in the server's own words when it said so before it ended.
  std::string reason;
};

class ServerControl {
public:
  // The server program is looked for in the program folder, never in PATH.
  explicit ServerControl(std::string programFolder, ServerWaits waits = {});

  // Starts the server in the program folder and hands it the password;
  // started only when the status route then answers that it runs. A server
  // that ends first is answered at once, with its last line of standard error.
  StartResult Start(int port, const std::string& password) const;
  // Asks the server to stop; true only when the status route then stops answering.
  bool Stop(int port) const;

  std::string ProgramPath() const;
  const ServerWaits& Waits() const { return waits_; }

private:
  bool WaitFor(int port, bool running, std::chrono::milliseconds within) const;

  std::string folder_;
  ServerWaits waits_;
};

}  // namespace marvek::push::manager
