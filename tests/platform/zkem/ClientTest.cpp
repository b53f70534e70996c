// The client against the emulator over loopback: connection and key,
// identity and settings, clock, device commands, enrolment events.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "Clock.h"
#include "EmulatedTerminal.h"
#include "EnrolmentSide.h"

using namespace marvek;
using namespace marvek::zkem;
using namespace marvek::zkem::testing;

TEST(ZkemConnection, CommunicationKeyIsCheckedByTheTerminal) {
  auto state = LoopbackState(false);
  state.commKey = 1234;
  EmulatedTerminal t(state);
  EXPECT_FALSE(t.Connect());
  EXPECT_EQ(t.LastError(), kErrKeyRefused);
  EXPECT_FALSE(t.Connect(4321));
  EXPECT_EQ(t.LastError(), kErrKeyRefused);
  ASSERT_TRUE(t.Connect(1234));
  std::string serial;
  EXPECT_TRUE(t.sdk.GetSerialNumber(1, serial));
  // A new key, then its removal.
  ASSERT_TRUE(t.sdk.SetDeviceCommPwd(1, 77));
  t.sdk.Disconnect();
  EXPECT_FALSE(t.Connect(1234));
  ASSERT_TRUE(t.Connect(77));
  ASSERT_TRUE(t.sdk.SetDeviceCommPwd(1, -1));
  t.sdk.Disconnect();
  t.sdk.SetCommPassword(0);
  EXPECT_TRUE(t.Connect());
}

TEST(ZkemConnection, UnreachableOrSilentTerminalFailsWithinTheTimeOut) {
  TCZKEM sdk;
  sdk.SetTimeouts({std::chrono::milliseconds(500), std::chrono::milliseconds(300)});
  // A listener that never answers: the connection is made, the reply never comes.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ASSERT_EQ(::listen(silent, 4), 0);
  socklen_t length = sizeof local;
  getsockname(silent, reinterpret_cast<sockaddr*>(&local), &length);
  const int port = ntohs(local.sin_port);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(sdk.Connect_Net("127.0.0.1", port));
  int code = 0;
  sdk.GetLastError(code);
  EXPECT_EQ(code, kErrIo);
  ::close(silent);
  // Nothing listens any more.
  EXPECT_FALSE(sdk.Connect_Net("127.0.0.1", port));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // Calls without a connection fail the same way.
  std::string serial;
  EXPECT_FALSE(sdk.GetSerialNumber(1, serial));
  sdk.GetLastError(code);
  EXPECT_EQ(code, kErrIo);
}

TEST(ZkemConnection, UnsupportedCallsAnswerFalse) {
  EmulatedTerminal t(LoopbackState(true));
  ASSERT_TRUE(t.Connect());
  EXPECT_FALSE(t.sdk.Connect_USB(1));
  EXPECT_EQ(t.LastError(), kErrUnsupported);
  int value = 0;
  EXPECT_FALSE(t.sdk.GetDeviceInfo(1, 37, value));
  EXPECT_EQ(t.LastError(), kErrUnsupported);
  EXPECT_FALSE(t.sdk.GetDeviceStatus(1, 13, value));
  EXPECT_FALSE(t.sdk.DeleteEnrollData(1, 25, 1, 0));
  // Only the whole user (backup 12) is carried.
  EXPECT_EQ(t.LastError(), kErrUnsupported);
}

struct IdentityCase {
  bool colour;
  const char* product;
  bool faces;
};

class ZkemIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(ZkemIdentity, ReadsWhatTheTerminalIs) {
  const auto c = GetParam();
  auto state = LoopbackState(c.colour);
  state.algorithm = c.colour ? 10 : 9;
  state.cardFun = c.colour ? 1 : 2;
  state.acFun = c.colour ? 14 : 0;
  EmulatedTerminal t(state);
  ASSERT_TRUE(t.Connect());
  std::string text;
  ASSERT_TRUE(t.sdk.GetProductCode(1, text));
  EXPECT_EQ(text, c.product);
  ASSERT_TRUE(t.sdk.GetSerialNumber(1, text));
  EXPECT_EQ(text, state.serial);
  ASSERT_TRUE(t.sdk.GetFirmwareVersion(1, text));
  EXPECT_EQ(text, "Ver 6.60 Apr 28 2017");
  EXPECT_TRUE(t.sdk.GetSDKVersion(text));
  EXPECT_FALSE(text.empty());
  ASSERT_TRUE(t.sdk.GetSysOption(1, "~ZKFPVersion", text));
  EXPECT_EQ(text, c.colour ? "10" : "9");
  EXPECT_FALSE(t.sdk.GetSysOption(1, "~NoSuchOption", text));
  EXPECT_EQ(t.sdk.IsTFTMachine(1), c.colour);
  int value = -1;
  ASSERT_TRUE(t.sdk.GetCardFun(1, value));
  EXPECT_EQ(value, c.colour ? 1 : 2);
  ASSERT_TRUE(t.sdk.GetACFun(value));
  EXPECT_EQ(value, c.colour ? 14 : 0);
  ASSERT_TRUE(t.sdk.GetDeviceStatus(1, 2, value));
  EXPECT_EQ(value, 2);
  ASSERT_TRUE(t.sdk.GetDeviceStatus(1, 1, value));
  EXPECT_EQ(value, 1);
  ASSERT_TRUE(t.sdk.GetDeviceStatus(1, 6, value));
  EXPECT_EQ(value, 2);
  ASSERT_TRUE(t.sdk.GetDeviceStatus(1, 22, value));
  EXPECT_EQ(value > 0, c.faces);
  ASSERT_TRUE(t.sdk.GetDeviceInfo(1, 5, value));
  EXPECT_EQ(value, 5);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ZkemIdentity,
                         ::testing::Values(IdentityCase{false, "EMU-BW", false}, IdentityCase{true, "EMU-TFT", true}));

TEST(ZkemDevice, ClockIsReadAndSet) {
  SetClock(DateTime::FromParts(2026, 12, 18, 21, 48, 44));
  EmulatedTerminal t(LoopbackState(false));
  ASSERT_TRUE(t.Connect());
  int y, mo, d, h, mi, s;
  ASSERT_TRUE(t.sdk.GetDeviceTime(1, y, mo, d, h, mi, s));
  EXPECT_EQ((std::array{y, mo, d, h, mi, s}), (std::array{2026, 12, 18, 21, 48, 44}));
  ASSERT_TRUE(t.sdk.SetDeviceTime2(1, 2027, 1, 2, 3, 4, 5));
  ASSERT_TRUE(t.sdk.GetDeviceTime(1, y, mo, d, h, mi, s));
  EXPECT_EQ((std::array{y, mo, d, h, mi, s}), (std::array{2027, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(t.sdk.SetDeviceTime2(1, 2027, 2, 30, 0, 0, 0));
  EXPECT_EQ(t.LastError(), kErrData);
  ResetClock();
}

TEST(ZkemDevice, LockRefreshUnlockAddressAndRestart) {
  EmulatedTerminal t(LoopbackState(false));
  ASSERT_TRUE(t.Connect());
  ASSERT_TRUE(t.sdk.EnableDevice(1, false));
  EXPECT_FALSE(t.terminal->Snapshot().deviceEnabled);
  ASSERT_TRUE(t.sdk.RefreshData(1));
  ASSERT_TRUE(t.sdk.EnableDevice(1, true));
  ASSERT_TRUE(t.sdk.ACUnlock(1, 5));
  EXPECT_FALSE(t.sdk.SetDeviceIP(1, "10.0.0"));
  EXPECT_EQ(t.LastError(), kErrData);
  ASSERT_TRUE(t.sdk.SetDeviceIP(1, "10.1.2.3"));
  auto snapshot = t.terminal->Snapshot();
  EXPECT_TRUE(snapshot.deviceEnabled);
  EXPECT_EQ(snapshot.refreshCount, 1);
  EXPECT_EQ(snapshot.lastUnlockDelay, 5);
  EXPECT_EQ(snapshot.ipAddress, "10.1.2.3");
  ASSERT_TRUE(t.sdk.RestartDevice(1));
  std::string serial;
  EXPECT_FALSE(t.sdk.GetSerialNumber(1, serial));
  EXPECT_EQ(t.LastError(), kErrIo);
  // The restart command is the last thing sent; wait for the terminal to count it.
  for (int i = 0; i < 1500 && t.terminal->Snapshot().restartCount == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(t.terminal->Snapshot().restartCount, 1);
}

TEST(ZkemDevice, NoDoorWithoutAccessControl) {
  auto state = LoopbackState(false);
  state.acFun = 0;
  EmulatedTerminal t(state);
  ASSERT_TRUE(t.Connect());
  EXPECT_FALSE(t.sdk.ACUnlock(1, 5));
  EXPECT_EQ(t.LastError(), kErrCommand);
  EXPECT_FALSE(t.sdk.SetTZInfo(1, 1, std::string(56, '0')));
}

TEST(ZkemEnrol, CaptureOnTheTerminalReportsSamplesAndTheTemplate) {
  for (bool colour : {false, true}) {
    EmulatedTerminal t(LoopbackState(colour));
    ASSERT_TRUE(t.Connect());
    std::vector<int> scores;
    std::string enrolled;
    int enrolledNumber = -1, result = -1, length = 0;
    t.sdk.OnFingerFeature = [&](int score) { scores.push_back(score); };
    t.sdk.OnEnrollFingerEx = [&](const std::string& id, int, int r, int l) {
      enrolled = id;
      result = r;
      length = l;
    };
    t.sdk.OnEnrollFinger = [&](int id, int, int, int) { enrolledNumber = id; };
    ASSERT_TRUE(t.sdk.RegEvent(1, 65535));
    ASSERT_TRUE(t.sdk.CancelOperation());
    if (colour) ASSERT_TRUE(t.sdk.StartEnrollEx("25", 3, 0));
    else ASSERT_TRUE(t.sdk.StartEnroll(25, 3));
    for (int i = 0; i < 50 && result < 0; ++i) t.sdk.PollEvents(100);
    EXPECT_EQ(scores, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(enrolled, "25");
    EXPECT_EQ(enrolledNumber, 25);
    EXPECT_EQ(result, 0);
    std::string tmp;
    int flag = 0, tmpLength = 0;
    ASSERT_TRUE(t.sdk.GetUserTmpExStr(1, "25", 3, flag, tmp, tmpLength));
    EXPECT_EQ(tmpLength, length);
    EXPECT_TRUE(t.sdk.StartIdentify());
    EXPECT_FALSE(t.sdk.StartEnroll(999, 3));  // no such user
    EXPECT_EQ(t.sdk.PollEvents(0), 0);
  }
}

TEST(ZkemEnrol, AUserReadOnceIsNotReportedOnceTheTerminalHasGone) {
  EmulatedTerminal t(LoopbackState(true));
  ASSERT_TRUE(t.Connect());
  std::string name, password;
  int privilege = 0;
  bool enabled = false;
  ASSERT_TRUE(t.sdk.SSR_GetUserInfo(1, "25", name, password, privilege, enabled));
  t.terminal->Stop();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  EXPECT_FALSE(t.sdk.GetDeviceTime(1, year, month, day, hour, minute, second));
  EXPECT_FALSE(t.sdk.SSR_GetUserInfo(1, "25", name, password, privilege, enabled));
  EXPECT_EQ(t.LastError(), kErrIo);
}

TEST(ZkemEnrol, ACardHeldToTheReaderReachesTheClientThatListens) {
  EmulatedTerminal t(LoopbackState(false));
  ASSERT_TRUE(t.Connect());
  std::vector<int> cards;
  t.sdk.OnHIDNum = [&](int card) { cards.push_back(card); };
  ASSERT_TRUE(t.sdk.RegEvent(1, 65535));
  t.terminal->With([](emulator::TerminalState& s) {
    emulator::PresentCard(s, 12345);
    emulator::PresentCard(s, 4000000000u);
  });
  for (int i = 0; i < 100 && cards.size() < 2; ++i) t.sdk.PollEvents(100);
  EXPECT_EQ(cards, (std::vector<int>{12345, static_cast<int>(4000000000u)}));
  EXPECT_TRUE(t.terminal->Snapshot().presentedCards.empty());
}

TEST(ZkemEnrol, AFailedEnrolmentNamesTheUserAndFingerAskedFor) {
  auto state = LoopbackState(true);
  state.enrollResult = 4;
  EmulatedTerminal t(state);
  ASSERT_TRUE(t.Connect());
  std::string enrolled;
  int finger = -1, result = -1, length = -1;
  t.sdk.OnEnrollFingerEx = [&](const std::string& id, int f, int r, int l) {
    enrolled = id, finger = f, result = r, length = l;
  };
  ASSERT_TRUE(t.sdk.RegEvent(1, 65535));
  ASSERT_TRUE(t.sdk.StartEnrollEx("25", 7, 0));
  for (int i = 0; i < 50 && result < 0; ++i) t.sdk.PollEvents(100);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(enrolled, "25");
  EXPECT_EQ(finger, 7);
  EXPECT_EQ(length, 0);
  std::string tmp;
  int tmpLength = 0;
  EXPECT_FALSE(t.sdk.SSR_GetUserTmpStr(1, "25", 7, tmp, tmpLength));
  EXPECT_EQ(t.LastError(), kErrNone);
}

TEST(ZkemConnection, ManyClientsAtOnceEachWithItsOwnObject) {
  EmulatedTerminal t(LoopbackState(false));
  std::atomic<int> found{0};
  std::vector<std::thread> probes;
  for (int i = 0; i < 8; ++i)
    probes.emplace_back([&] {
      TCZKEM sdk;
      std::string serial;
      if (sdk.Connect_Net(t.terminal->Address(), t.terminal->Port()) && sdk.GetSerialNumber(1, serial) &&
          serial == "EMUBW00001")
        ++found;
      sdk.Disconnect();
    });
  for (auto& probe : probes) probe.join();
  EXPECT_EQ(found, 8);
}

TEST(ZkemConnection, TerminalDropsAPacketWithABadChecksum) {
  EmulatedTerminal t(LoopbackState(false));
  TcpLink link;
  ASSERT_TRUE(link.Connect(t.terminal->Address(), t.terminal->Port(), std::chrono::milliseconds(1000)));
  Bytes frame = EncodeFrame({cmd::kConnect, 0, 0, {}});
  frame[10] ^= 0xFF;  // the checksum's low byte
  ASSERT_TRUE(link.SendAll(frame));
  EXPECT_FALSE(ReceivePacket(link, std::chrono::milliseconds(1000)));
  TcpLink good;
  ASSERT_TRUE(good.Connect(t.terminal->Address(), t.terminal->Port(), std::chrono::milliseconds(1000)));
  ASSERT_TRUE(good.SendAll(EncodeFrame({cmd::kConnect, 0, 0, {}})));
  const auto reply = ReceivePacket(good, std::chrono::milliseconds(1000));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->command, cmd::kAckOk);
}
