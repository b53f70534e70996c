#include "ConsolePassword.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <iterator>

namespace marvek {
namespace {

termios gSaved{};

// Ctrl+C or a kill during the prompt: the terminal gets its echo back before the signal takes its usual course.
void RestoreAndRaise(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Echo off for its life time; the terminal gets its settings back even when the read fails.
class EchoOff {
public:
  EchoOff() : saved_(::tcgetattr(STDIN_FILENO, &gSaved) == 0) {
    if (!saved_) return;
    struct sigaction restore {};
    restore.sa_handler = RestoreAndRaise;
    sigemptyset(&restore.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      ::sigaction(kSignals[i], nullptr, &previous_[i]);
      // A signal the program was started to ignore stays ignored.
      if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &restore, nullptr);
    }
    termios quiet = gSaved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  ~EchoOff() {
    if (!saved_) return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction previous_[std::size(kSignals)] {};
  bool saved_;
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
