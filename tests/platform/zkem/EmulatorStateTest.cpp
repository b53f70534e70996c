// The emulator's state file and several terminals on their own loopback addresses.
#include <gtest/gtest.h>

#include "EmulatedTerminal.h"
#include "support/TempDir.h"

using namespace marvek::zkem;
using namespace marvek::zkem::testing;

TEST(EmulatorState, SavedStateLoadsBackAndServes) {
  marvek::test::TempDir dir;
  auto state = LoopbackState(true);
  state.commKey = 321;
  state.templates.push_back({"25", 6, 1, {1, 2, 3}});
  state.groups[4] = {4, 1, 2, 3, 1, 2};
  state.options["Language"] = "2";
  state.faults.badRecord = 1;
  state.functionKeys = false;
  const std::string path = dir.File("terminal.txt");
  emulator::SaveState(state, path);
  const auto loaded = emulator::LoadState(path);
  EXPECT_EQ(loaded.serial, state.serial);
  EXPECT_TRUE(loaded.colour);
  EXPECT_EQ(loaded.commKey, 321u);
  ASSERT_EQ(loaded.users.size(), 2u);
  EXPECT_EQ(loaded.users[1].card, 12345u);
  ASSERT_EQ(loaded.templates.size(), 1u);
  EXPECT_EQ(loaded.templates[0].data, (Bytes{1, 2, 3}));
  ASSERT_EQ(loaded.punches.size(), 2u);
  EXPECT_EQ(loaded.punches[1].time.second, 40);
  EXPECT_EQ(loaded.groups.at(4).verifyStyle, 2);
  EXPECT_EQ(loaded.options.at("Language"), "2");
  EXPECT_EQ(loaded.faults.badRecord, 1);
  EXPECT_FALSE(loaded.functionKeys);
  EXPECT_EQ(loaded.timeZones.at(1), state.timeZones.at(1));

  EmulatedTerminal t(loaded);
  ASSERT_TRUE(t.Connect(321));
  std::string tmp;
  int length = 0;
  EXPECT_TRUE(t.sdk.SSR_GetUserTmpStr(1, "25", 6, tmp, length));
}

TEST(EmulatorState, UnreadableLineIsNamed) {
  marvek::test::TempDir dir;
  const std::string path = dir.File("bad.txt");
  dir.Write("bad.txt", "serial\tX\nuser\t1\tshort\n");
  try {
    emulator::LoadState(path);
    FAIL() << "loaded a broken file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(":2:"), std::string::npos);
  }
}

TEST(EmulatorState, SeveralTerminalsOnTheirOwnAddresses) {
  std::vector<std::unique_ptr<EmulatedTerminal>> terminals;
  for (int i = 2; i <= 3; ++i) {
    auto state = LoopbackState(i == 3);
    state.address = "127.0.0." + std::to_string(i);
    state.serial = "SERIE" + std::to_string(i);
    terminals.push_back(std::make_unique<EmulatedTerminal>(state));
  }
  for (int i = 0; i < 2; ++i) {
    auto& t = *terminals[static_cast<std::size_t>(i)];
    ASSERT_TRUE(t.Connect());
    std::string serial;
    ASSERT_TRUE(t.sdk.GetSerialNumber(1, serial));
    EXPECT_EQ(serial, "SERIE" + std::to_string(i + 2));
    EXPECT_EQ(t.sdk.IsTFTMachine(1), i == 1);
  }
}

#ifdef ZKEM_EMULATOR_BINARY
#include <spawn.h>
#include <sys/wait.h>

#include <set>

extern char** environ;

namespace {

int RunEmulator(std::vector<std::string> args) {
  args.insert(args.begin(), ZKEM_EMULATOR_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EmulatorExample, EachExampleFileGetsASerialAndAMacOfItsOwn) {
  marvek::test::TempDir dir;
  const struct {
    const char* address;
    const char* port;
    bool colour;
  } cases[] = {{"127.0.0.21", "4370", false}, {"127.0.0.22", "4370", false}, {"127.0.1.21", "4370", false},
               {"127.0.0.21", "4371", false}, {"127.0.0.23", "4370", true}};
  std::set<std::string> serials, macs;
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = dir.File("t" + std::to_string(++n) + ".txt");
    std::vector<std::string> args = {"--example", file, "--address", c.address, "--port", c.port};
    if (c.colour) args.push_back("--colour");
    ASSERT_EQ(RunEmulator(args), 0) << c.address;
    const auto state = emulator::LoadState(file);
    EXPECT_EQ(state.address, c.address);
    EXPECT_EQ(state.serial.rfind(c.colour ? "EMUTFT" : "EMUBW", 0), 0u) << state.serial;
    serials.insert(state.serial);
    macs.insert(state.mac);
  }
  EXPECT_EQ(serials.size(), std::size(cases));
  EXPECT_EQ(macs.size(), std::size(cases));
  // The same address and port give the same terminal again.
  const std::string again = dir.File("again.txt");
  ASSERT_EQ(RunEmulator({"--example", again, "--address", "127.0.0.22"}), 0);
  EXPECT_EQ(serials.count(emulator::LoadState(again).serial), 1u);
}

}  // namespace
#endif
