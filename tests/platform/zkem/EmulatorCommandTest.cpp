// The emulator program's own command line: asking for help prints the usage and the form of a punch line;
// the example file it writes names the address it serves.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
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
    EXPECT_NE(answer.output.find("punch <pin> <verify> <state> <yyyy/MM/dd HH:mm:ss> <workcode>"), std::string::npos)
        << answer.output;
    EXPECT_NE(answer.output.find("0 for F1 up to 7 for F8"), std::string::npos) << answer.output;
  }
}

TEST(EmulatorCommandTest, TheExampleFileNamesTheAddressItServesAsTheTerminalsOwn) {
  const std::string file = ::testing::TempDir() + "emulador-" + std::to_string(::getpid()) + ".txt";
  ASSERT_EQ(RunEmulator("--example '" + file + "' --address 127.0.0.157").status, 0);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(file.c_str());
  EXPECT_NE(text.str().find("address\t127.0.0.157\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\nip\t127.0.0.157\n"), std::string::npos) << text.str();
}
