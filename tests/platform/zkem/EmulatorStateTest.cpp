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
