#include "support/OwnFirebird.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace marvek::test {
namespace {

// A loopback port that nothing listens on at the moment of the call.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  if (port == 0) throw std::runtime_error("no free loopback port");
  return port;
}

}  // namespace

OwnFirebird::OwnFirebird() {
  admin_.server = "127.0.0.1";
  admin_.port = FreeLoopbackPort();
  admin_.user = "SYSDBA";
  Script("'" + dir_.File("fb") + "' " + std::to_string(admin_.port) + " > '" + dir_.File("env.txt") + "'");
  admin_.password = dir_.Read("fb/sysdba.password");
}

OwnFirebird::~OwnFirebird() {
  try {
    Stop();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

void OwnFirebird::Stop() { Script("--stop '" + dir_.File("fb") + "'"); }

void OwnFirebird::Cut() {
  const pid_t pid = static_cast<pid_t>(std::stol(dir_.Read("fb/server.pid")));
  if (::kill(pid, SIGKILL) != 0) return;
  // The server is a child of the script's shell, not ours: wait until it is gone.
  for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void OwnFirebird::Start() { Script("--resume '" + dir_.File("fb") + "'"); }

void OwnFirebird::Script(const std::string& arguments) const {
  const std::string command = std::string("'") + MARVEK_SOURCE_DIR + "/scripts/test-firebird' " + arguments;
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace marvek::test
