// Start-up and life of the push server MarvekADMS: the database password
// from the start channel, marvek.ini of the working folder, the connection
// pool, the listener on all interfaces, and the shutdown.
//
// For tests only: when the environment variable MARVEK_ADMS_TEST_CLOCK holds
// a date-time "yyyy-MM-dd HH:mm:ss", the server's clock stands still at that
// moment, so that stamps and log times can be checked.
#pragma once

#include <istream>
#include <string>

#include "data/SettingsFile.h"

namespace marvek::push {

inline constexpr const char* kTestClockVariable = "MARVEK_ADMS_TEST_CLOCK";
inline constexpr const char* kDefaultPort = "5000";

// The server's own keys of marvek.ini.
struct ServerSettings {
  std::string port = kDefaultPort;
  bool verbose = false;
  int checadasPorTransaccion = kChecadasPorTransaccion;
};

// Reads section Server of the settings file of the working folder; prints
// the port-5000 notice and keeps the defaults when there is none.
ServerSettings ReadServerSettings();

// Runs the server until the shutdown route, SIGINT or SIGTERM stops it; the exit status.
int RunMarvekADMS(std::istream& startChannel);

}  // namespace marvek::push
