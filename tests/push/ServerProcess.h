// The real MarvekADMS binary started in a working folder of its own, for
// tests that play a terminal against it over loopback.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Database.h"
#include "support/TempDir.h"

namespace httplib {
class Client;
}

namespace marvek::test {

struct ServerOptions {
  // Written as the Firebird section of the settings file; none: no section.
  std::optional<ConnectionParams> database;
  bool writeSettings = true;
  std::string settingsName = "marvek.ini";
  std::string verbose = "1";
  // Written as PorTransaccion of section Checadas; empty: no section.
  std::string porTransaccion;
  std::string clock = "2026-03-01 10:00:00";  // the server's fixed clock; empty: the real one
  std::optional<std::string> password = std::string("contraseña-de-prueba");
  bool waitReady = true;
  // Written as the port of the settings file in place of a free one.
  std::optional<std::string> port;
  // A program folder to run in, whose settings file settingsName keeps its
  // Firebird section and gets the chosen port; empty: a folder of the test's own.
  std::string workFolder;
};

class ServerProcess {
public:
  explicit ServerProcess(ServerOptions options);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return port_; }
  const TempDir& Folder() const { return dir_; }
  // A client for 127.0.0.1 at the server's port, with short time-outs.
  std::unique_ptr<httplib::Client> Client() const;
  // The exit status once the process has ended within the time, or nothing.
  std::optional<int> WaitExit(std::chrono::milliseconds within);
  bool Running();
  // Sends the signal to the server process.
  void Signal(int signal) const;
  std::string Stdout() const { return dir_.Read("stdout.txt"); }
  std::string Stderr() const { return dir_.Read("stderr.txt"); }
  std::string Log() const;

private:
  void Start(const ServerOptions& options);
  bool WaitReady();
  void Stop();

  TempDir dir_;
  std::string workFolder_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
int FreePort();

// A listener of another program on a port of 127.0.0.1, for as long as it lives.
class TakenPort {
public:
  TakenPort();
  ~TakenPort();
  TakenPort(const TakenPort&) = delete;
  TakenPort& operator=(const TakenPort&) = delete;
  int Port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace marvek::test
