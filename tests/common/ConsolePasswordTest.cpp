#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const int savedStdin = ::dup(STDIN_FILENO);
  ASSERT_EQ(::dup2(slave, STDIN_FILENO), STDIN_FILENO);

  termios before{};
  ASSERT_EQ(::tcgetattr(STDIN_FILENO, &before), 0);
  ASSERT_TRUE(before.c_lflag & ECHO);
  std::string password;
  bool read = false;
  std::thread reader([&] { read = ReadPasswordLine(std::cin, "Contraseña: ", password); });
  // Typed once the prompt has turned the echo off, as a person would after reading it.
  termios now{};
  for (int i = 0; i < 200 && ::tcgetattr(slave, &now) == 0 && (now.c_lflag & ECHO); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string typed = "secreto\n";
  EXPECT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  reader.join();
  termios after{};
  ::tcgetattr(STDIN_FILENO, &after);
  const std::string shown = Shown(master);

  ::dup2(savedStdin, STDIN_FILENO);
  ::close(savedStdin);
  ::close(slave);
  ::close(master);
  std::cin.clear();

  EXPECT_TRUE(read);
  EXPECT_EQ(password, "secreto");
  EXPECT_EQ(shown.find("secreto"), std::string::npos) << shown;
  EXPECT_TRUE(after.c_lflag & ECHO);
}
