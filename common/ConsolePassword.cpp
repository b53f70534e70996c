#include "ConsolePassword.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace marvek {
namespace {

// Echo off for its life time; the terminal gets its settings back even when the read fails.
class EchoOff {
public:
  EchoOff() : active_(::tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!active_) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

private:
  termios saved_{};
  bool active_;
};

bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

bool ReadPasswordLine(std::istream& in, const std::string& prompt, std::string& password) {
  if (&in != &std::cin || !::isatty(STDIN_FILENO)) return ReadLine(in, password);
  std::cerr << prompt << std::flush;
  const EchoOff echoOff;
  return ReadLine(in, password);
}

}  // namespace marvek
