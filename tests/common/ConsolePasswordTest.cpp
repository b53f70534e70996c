#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <chrono>

#include "ConsolePassword.h"

using namespace marvek;

namespace {

struct Pty {
  Pty() : master(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
      slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  // Waits until the reader has turned the echo off, as a person reads the prompt before typing.
  bool WaitForEchoOff() const {
    termios now{};
    for (int i = 0; i < 1500; ++i) {
      if (::tcgetattr(slave, &now) != 0) return false;
      if (!(now.c_lflag & ECHO)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool Echoes() const {
    termios now{};
    return ::tcgetattr(slave, &now) == 0 && (now.c_lflag & ECHO);
  }
  int master;
  int slave = -1;
};

// What the terminal showed, read from the pty's master side without waiting long.
std::string Shown(int master) {
  std::string out;
  char buffer[256];
  pollfd p{master, POLLIN, 0};
  while (::poll(&p, 1, 200) > 0) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace

TEST(ConsolePassword, FromAPipeTheLineIsReadSilentlyWithoutItsLineEnd) {
  std::istringstream in("contraseña\r\nsiguiente\n");
  std::string password;
  ASSERT_TRUE(ReadPasswordLine(in, "no se muestra: ", password));
  EXPECT_EQ(password, "contraseña");
  std::istringstream empty("");
  EXPECT_FALSE(ReadPasswordLine(empty, "no se muestra: ", password));
}

// A person at a terminal: what is typed is not echoed, and the terminal gets its settings back.
TEST(ConsolePassword, AtATerminalWhatIsTypedIsNotShown) {
  const Pty pty;
  ASSERT_GE(pty.slave, 0);
  const int savedStdin = ::dup(STDIN_FILENO);
  ASSERT_EQ(::dup2(pty.slave, STDIN_FILENO), STDIN_FILENO);
  ASSERT_TRUE(pty.Echoes());
  std::string password;
  bool read = false;
  std::thread reader([&] { read = ReadPasswordLine(std::cin, "Contraseña: ", password); });
  EXPECT_TRUE(pty.WaitForEchoOff());
  const std::string typed = "secreto\n";
  EXPECT_EQ(::write(pty.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  reader.join();
  const bool echoesAfter = pty.Echoes();
  const std::string shown = Shown(pty.master);
  ::dup2(savedStdin, STDIN_FILENO);
  ::close(savedStdin);
  std::cin.clear();

  EXPECT_TRUE(read);
  EXPECT_EQ(password, "secreto");
  EXPECT_EQ(shown.find("secreto"), std::string::npos) << shown;
  EXPECT_TRUE(echoesAfter);
}

// Ctrl+C at the prompt ends the program as usual, and the terminal echoes again.
TEST(ConsolePassword, AnInterruptAtThePromptGivesTheTerminalItsEchoBack) {
  const Pty pty;
  ASSERT_GE(pty.slave, 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pty.slave, STDIN_FILENO);
    std::string password;
    ReadPasswordLine(std::cin, "", password);
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  EXPECT_TRUE(pty.WaitForEchoOff());
  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(pty.Echoes());
}
