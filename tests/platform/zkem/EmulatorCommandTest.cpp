// The emulator program's own command line: asking for help prints the usage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Answer {
  std::string output;
  int status = -1;
};

Answer RunEmulator(const std::string& arguments) {
  Answer answer;
  const std::string command = std::string(ZKEM_EMULATOR_BINARY) + " " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return answer;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) answer.output += buffer;
  const int raw = ::pclose(pipe);
  answer.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return answer;
}

}  // namespace

TEST(EmulatorCommandTest, HelpPrintsTheUsageAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const Answer answer = RunEmulator(option);
    EXPECT_EQ(answer.status, 0);
    EXPECT_NE(answer.output.find("zkem-emulator STATE..."), std::string::npos) << answer.output;
    EXPECT_NE(answer.output.find("--example FILE"), std::string::npos) << answer.output;
  }
}
