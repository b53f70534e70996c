// Dravik's own command line: asked for help, or without a display, it says how it is used on standard
// error and ends with status 2 before it makes any window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildExit.h"

namespace {

using namespace marvek;

struct DravikRun {
  int status = -1;  // -1: still running after the wait (a window was opened), -3: ended by a signal
  std::string err;
};

DravikRun RunDravik(const std::vector<std::string>& environment, const char* argument) {
  const std::string errFile = ::testing::TempDir() + "dravik-" + std::to_string(::getpid()) + ".txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
    std::vector<char*> env;
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char* const args[] = {const_cast<char*>(DRAVIK_BINARY), const_cast<char*>(argument), nullptr};
    ::execve(DRAVIK_BINARY, args, env.data());
    ::_exit(127);
  }
  DravikRun run;
  run.status = test::WaitForExit(pid);
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  std::remove(errFile.c_str());
  return run;
}

TEST(DravikCommandTest, AskedForHelpOrWithoutADisplayItSaysHowItIsUsedAndEnds) {
  const std::string home = std::string("HOME=") + ::testing::TempDir();
  const std::vector<std::string> noDisplay{home}, offscreen{home, "QT_QPA_PLATFORM=offscreen"};
  const struct {
    const char* name;
    const std::vector<std::string>& environment;
    const char* argument;
  } cases[] = {
      {"no display", noDisplay, nullptr},
      {"no display, --help", noDisplay, "--help"},
      {"display, --help", offscreen, "--help"},
      {"display, -h", offscreen, "-h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DravikRun run = RunDravik(c.environment, c.argument);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Dravik busca terminales en la red"), std::string::npos) << run.err;
  }
}

}  // namespace
