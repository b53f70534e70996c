// Terminals that speak the protocol over UDP only (older black-and-white
// models): Connect_Net finds them after TCP is refused, with the key, a log
// of thousands of punches and the user table; a terminal that answers on
// both keeps TCP; nobody listening on either still fails at once.
#include <gtest/gtest.h>

#include "EmulatedTerminal.h"

using namespace marvek;
using namespace marvek::zkem;
using namespace marvek::zkem::testing;

namespace {

emulator::TerminalState UdpOnly() {
  auto state = LoopbackState(false);
  state.udpOnly = true;
  return state;
}

}  // namespace

TEST(ZkemUdp, AUdpOnlyTerminalIsReachedWithItsKeyAndHandsOverItsLogAndUsers) {
  auto state = UdpOnly();
  state.commKey = 42;
  state.punches.clear();
  for (int i = 0; i < 5000; ++i)
    state.punches.push_back({std::to_string(1 + i % 7), 1, 0, {2024, 6, 10, 8 + i / 3000, (i / 60) % 60, 0}, 0});
  EmulatedTerminal t(state);
  EXPECT_FALSE(t.Connect(41));
  EXPECT_EQ(t.LastError(), kErrKeyRefused);
  ASSERT_TRUE(t.Connect(42));
  std::string serial;
  ASSERT_TRUE(t.sdk.GetSerialNumber(1, serial));
  EXPECT_EQ(serial, "EMUBW00001");
  ASSERT_TRUE(t.sdk.ReadGeneralLogData(1));
  int count = 0, tm = 0, user = 0, em = 0, verify = 0, inout = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
  while (t.sdk.GetGeneralLogData(1, tm, user, em, verify, inout, y, mo, d, h, mi)) ++count;
  EXPECT_EQ(count, 5000);
  ASSERT_TRUE(t.sdk.ReadAllUserID(1));
  int id = 0, privilege = 0;
  std::string name, password;
  bool enabled = false;
  int users = 0;
  while (t.sdk.GetAllUserInfo(1, id, name, password, privilege, enabled)) ++users;
  EXPECT_EQ(users, 2);
  t.sdk.Disconnect();
  EXPECT_EQ(t.terminal->Snapshot().connectionCount, 2);
}

TEST(ZkemUdp, ATerminalOnBothTransportsKeepsTcpAndAnEmptyAddressFailsAtOnce) {
  EmulatedTerminal both(LoopbackState(false));
  ASSERT_TRUE(both.Connect());
  std::string serial;
  EXPECT_TRUE(both.sdk.GetSerialNumber(1, serial));
  both.sdk.Disconnect();

  TCZKEM sdk;
  sdk.SetTimeouts({std::chrono::milliseconds(1000), std::chrono::milliseconds(2000)});
  EXPECT_FALSE(sdk.Connect_Net("127.0.0.1", 1));  // neither TCP nor UDP answers there
  int code = 0;
  sdk.GetLastError(code);
  EXPECT_EQ(code, kErrIo);
}
