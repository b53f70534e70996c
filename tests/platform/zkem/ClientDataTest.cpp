// The client's data calls against the emulator: punches and operation log,
// users with cards and templates, faces, time zones and groups.
#include <gtest/gtest.h>

#include "EmulatedTerminal.h"

using namespace marvek::zkem;
using namespace marvek::zkem::testing;

namespace {

std::vector<AttRecord> ManyPunches(int count) {
  std::vector<AttRecord> punches;
  for (int i = 0; i < count; ++i)
    punches.push_back({std::to_string(1 + i % 500), i % 5, i % 6,
                       {2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60}, i % 3});
  return punches;
}

struct PunchCase {
  bool colour;
  std::size_t recordSize;
};

class ZkemPunches : public ::testing::TestWithParam<PunchCase> {};

}  // namespace

TEST_P(ZkemPunches, TenThousandPunchesComeBackInOrder) {
  const auto c = GetParam();
  auto state = LoopbackState(c.colour);
  state.punchRecordSize = c.recordSize;
  state.punches = ManyPunches(10000);
  if (c.recordSize == kAttSizeShort) {
    // Short records carry the internal number: make it differ from the enrol number.
    state.users.clear();
    for (int id = 1; id <= 500; ++id)
      state.users.push_back({{static_cast<std::uint16_t>(1000 + id), std::to_string(id), "", "", 0, true, 0, 1}});
  }
  EmulatedTerminal t(state);
  ASSERT_TRUE(t.Connect());
  ASSERT_TRUE(t.sdk.ReadGeneralLogData(1));
  int count = 0;
  std::string id;
  int verify, inOut, y, mo, d, h, mi, s, work, tMachine, eMachine, number;
  while (true) {
    const AttRecord& expected = state.punches[static_cast<std::size_t>(std::min(count, 9999))];
    if (c.colour) {
      if (!t.sdk.SSR_GetGeneralLogData(1, id, verify, inOut, y, mo, d, h, mi, s, work)) break;
      EXPECT_EQ(id, expected.enrollNumber);
      EXPECT_EQ(s, expected.time.second);
      EXPECT_EQ(work, expected.workCode);
    } else {
      if (!t.sdk.GetGeneralLogData(1, tMachine, number, eMachine, verify, inOut, y, mo, d, h, mi)) break;
      EXPECT_EQ(std::to_string(number), expected.enrollNumber);
    }
    EXPECT_EQ(inOut, expected.inOutMode);
    EXPECT_EQ((std::array{y, mo, d, h, mi}), (std::array{expected.time.year, expected.time.month, expected.time.day,
                                                         expected.time.hour, expected.time.minute}));
    if (::testing::Test::HasFailure()) break;
    ++count;
  }
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(t.LastError(), kErrNone);
}

INSTANTIATE_TEST_SUITE_P(RecordSizes, ZkemPunches,
                         ::testing::Values(PunchCase{true, kAttSizeText}, PunchCase{false, kAttSizeNumeric},
                                           PunchCase{false, kAttSizeShort}));

TEST(ZkemPunchFaults, DroppedConnectionHandsNothingOn) {
  auto state = LoopbackState(true);
  state.punches = ManyPunches(5000);
  state.faults.dropDuringLogRead = true;
  EmulatedTerminal t(state);
  ASSERT_TRUE(t.Connect());
  EXPECT_FALSE(t.sdk.ReadGeneralLogData(1));
  EXPECT_NE(t.LastError(), kErrNone);
  std::string id;
  int v, io, y, mo, d, h, mi, s, w;
  EXPECT_FALSE(t.sdk.SSR_GetGeneralLogData(1, id, v, io, y, mo, d, h, mi, s, w));
  int value = 0;
  EXPECT_FALSE(t.sdk.GetDeviceStatus(1, 6, value));  // the connection is gone
}

TEST(ZkemPunchFaults, BadRecordIsSkippedOthersKept) {
  auto state = LoopbackState(true);
  state.punches = ManyPunches(5);
  state.faults.badRecord = 2;
  EmulatedTerminal t(state);
  ASSERT_TRUE(t.Connect());
  ASSERT_TRUE(t.sdk.ReadGeneralLogData(1));
  std::vector<int> minutes;
  std::string id;
  int v, io, y, mo, d, h, mi, s, w;
  while (t.sdk.SSR_GetGeneralLogData(1, id, v, io, y, mo, d, h, mi, s, w)) minutes.push_back(mi);
  EXPECT_EQ(minutes, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(t.sdk.SkippedLogRecords(), 1);
}

TEST(ZkemPunchFaults, EmptyLogIsCodeZeroAndClearingEmptiesIt) {
  EmulatedTerminal t(LoopbackState(false));
  ASSERT_TRUE(t.Connect());
  ASSERT_TRUE(t.sdk.ReadGeneralLogData(1));
  ASSERT_TRUE(t.sdk.ClearGLog(1));
  EXPECT_FALSE(t.sdk.ReadGeneralLogData(1));
  EXPECT_EQ(t.LastError(), kErrNone);
}

TEST(ZkemOperationLog, ReadAndCleared) {
  auto state = LoopbackState(false);
  state.opLog = {{1, 0, 0, 0, 0, 0, {2026, 12, 1, 7, 0, 0}}, {1, 30, 25, 2, 3, 4, {2026, 12, 1, 7, 5, 0}}};
  EmulatedTerminal t(state);
  ASSERT_TRUE(t.Connect());
  ASSERT_TRUE(t.sdk.ReadSuperLogData(1));
  int tm, admin, p4, p1, p2, op, p3, y, mo, d, h, mi;
  ASSERT_TRUE(t.sdk.GetAllSLogData(1, tm, admin, p4, p1, p2, op, p3, y, mo, d, h, mi));
  ASSERT_TRUE(t.sdk.GetAllSLogData(1, tm, admin, p4, p1, p2, op, p3, y, mo, d, h, mi));
  EXPECT_EQ((std::array{admin, op, p1, p2, p3, p4, mi}), (std::array{1, 30, 25, 2, 3, 4, 5}));
  EXPECT_FALSE(t.sdk.GetAllSLogData(1, tm, admin, p4, p1, p2, op, p3, y, mo, d, h, mi));
  ASSERT_TRUE(t.sdk.ClearSLog(1));
  EXPECT_FALSE(t.sdk.ReadSuperLogData(1));
  EXPECT_EQ(t.LastError(), kErrNone);
}

TEST(ZkemUsers, BlackAndWhiteUsersWithCardsAndTemplates) {
  EmulatedTerminal t(LoopbackState(false));
  ASSERT_TRUE(t.Connect());
  ASSERT_TRUE(t.sdk.SetStrCardNumber("0000012345"));
  ASSERT_TRUE(t.sdk.SetUserInfo(1, 700, "Roberto Salinas", "12", 2, true));
  ASSERT_TRUE(t.sdk.SetUserInfo(1, 701, "Eva", "", 0, false));
  std::string name, password, card;
  int privilege = 0;
  bool enabled = false;
  ASSERT_TRUE(t.sdk.GetUserInfo(1, 700, name, password, privilege, enabled));
  EXPECT_EQ(name, "Roberto");  // eight bytes on a black-and-white terminal
  EXPECT_EQ(password, "12");
  EXPECT_EQ(privilege, 2);
  EXPECT_TRUE(enabled);
  t.sdk.GetStrCardNumber(card);
  EXPECT_EQ(card, "12345");
  ASSERT_TRUE(t.sdk.GetUserInfo(1, 701, name, password, privilege, enabled));
  EXPECT_FALSE(enabled);
  t.sdk.GetStrCardNumber(card);
  EXPECT_EQ(card, "");  // the card goes to the one write that followed it
  EXPECT_FALSE(t.sdk.SetStrCardNumber("12AB"));

  const std::string tmp = TemplateText({1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_TRUE(t.sdk.SetUserTmpStr(1, 700, 0, tmp));
  ASSERT_TRUE(t.sdk.SetUserTmpExStr(1, "700", 5, 3, tmp));
  std::string read;
  int length = 0, flag = 0;
  ASSERT_TRUE(t.sdk.GetUserTmpStr(1, 700, 0, read, length));
  EXPECT_EQ(read, tmp);
  EXPECT_EQ(length, 9);
  ASSERT_TRUE(t.sdk.GetUserTmpExStr(1, "700", 5, flag, read, length));
  EXPECT_EQ(flag, 3);
  EXPECT_FALSE(t.sdk.GetUserTmpStr(1, 700, 1, read, length));
  EXPECT_EQ(t.LastError(), kErrNone);
  EXPECT_FALSE(t.sdk.SetUserTmpStr(1, 999, 0, tmp));  // no such user
  EXPECT_FALSE(t.sdk.SetUserTmpStr(1, 700, 0, "not base64 !"));
  EXPECT_FALSE(t.sdk.SetUserTmpStr(1, 700, 10, tmp));
  ASSERT_TRUE(t.sdk.DelUserTmp(1, 700, 0));
  EXPECT_FALSE(t.sdk.DelUserTmp(1, 700, 0));
  ASSERT_TRUE(t.sdk.ReadAllTemplate(1));
  EXPECT_FALSE(t.sdk.GetUserTmpStr(1, 700, 0, read, length));

  ASSERT_TRUE(t.sdk.ReadAllUserID(1));
  std::vector<int> ids;
  int id = 0;
  while (t.sdk.GetAllUserInfo(1, id, name, password, privilege, enabled)) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{1, 25, 700, 701}));
  ASSERT_TRUE(t.sdk.DeleteEnrollData(1, 700, 1, 12));
  EXPECT_FALSE(t.sdk.GetUserInfo(1, 700, name, password, privilege, enabled));
  EXPECT_TRUE(t.terminal->With([](auto& s) {
    return std::none_of(s.templates.begin(), s.templates.end(), [](const auto& x) { return x.enrollNumber == "700"; });
  }));
}

TEST(ZkemUsers, ColourScreenUsersByTextAndFaces) {
  EmulatedTerminal t(LoopbackState(true));
  ASSERT_TRUE(t.Connect());
  const std::string longName = "Maria Guadalupe Hernandez Soto";  // 30 characters
  ASSERT_TRUE(t.sdk.SetStrCardNumber("0004000000"));
  ASSERT_TRUE(t.sdk.SSR_SetUserInfo(1, "A-17", longName, "9876", 0, true));
  std::string name, password, card;
  int privilege = 0;
  bool enabled = false;
  ASSERT_TRUE(t.sdk.SSR_GetUserInfo(1, "A-17", name, password, privilege, enabled));
  EXPECT_EQ(name, longName.substr(0, 23));
  EXPECT_EQ(password, "9876");
  t.sdk.GetStrCardNumber(card);
  EXPECT_EQ(card, "4000000");
  // Rewriting without a new card keeps the card.
  ASSERT_TRUE(t.sdk.SSR_SetUserInfo(1, "A-17", "Maria", "9876", 1, true));
  ASSERT_TRUE(t.sdk.SSR_GetUserInfo(1, "A-17", name, password, privilege, enabled));
  t.sdk.GetStrCardNumber(card);
  EXPECT_EQ(card, "4000000");
  EXPECT_EQ(privilege, 1);

  const std::string tmp = TemplateText(Bytes(600, 0x5A));
  ASSERT_TRUE(t.sdk.SSR_SetUserTmpStr(1, "A-17", 9, tmp));
  std::string read;
  int length = 0;
  ASSERT_TRUE(t.sdk.SSR_GetUserTmpStr(1, "A-17", 9, read, length));
  EXPECT_EQ(read, tmp);
  ASSERT_TRUE(t.sdk.SSR_DelUserTmpExt(1, "A-17", 9));
  EXPECT_FALSE(t.sdk.SSR_GetUserTmpStr(1, "A-17", 9, read, length));

  const std::string face = TemplateText(Bytes(2000, 0x33));
  ASSERT_TRUE(t.sdk.SetUserFaceStr(1, "A-17", 50, face, static_cast<int>(face.size())));
  ASSERT_TRUE(t.sdk.GetUserFaceStr(1, "A-17", 50, read, length));
  EXPECT_EQ(read, face);
  EXPECT_EQ(length, 2000);
  int faces = 0;
  ASSERT_TRUE(t.sdk.GetDeviceStatus(1, 21, faces));
  EXPECT_EQ(faces, 1);
  ASSERT_TRUE(t.sdk.DelUserFace(1, "A-17", 50));
  EXPECT_FALSE(t.sdk.GetUserFaceStr(1, "A-17", 50, read, length));
  EXPECT_FALSE(t.sdk.GetUserFaceStr(1, "A-17", 3, read, length));

  ASSERT_TRUE(t.sdk.ReadAllUserID(1));
  std::vector<std::string> ids;
  std::string id;
  while (t.sdk.SSR_GetAllUserInfo(1, id, name, password, privilege, enabled)) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "25", "A-17"}));
  ASSERT_TRUE(t.sdk.SSR_DeleteEnrollData(1, "A-17", 12));
  EXPECT_FALSE(t.sdk.SSR_GetUserInfo(1, "A-17", name, password, privilege, enabled));
}

TEST(ZkemUsers, FaceRefusedByATerminalWithoutFaces) {
  EmulatedTerminal t(LoopbackState(false));
  ASSERT_TRUE(t.Connect());
  EXPECT_FALSE(t.sdk.SetUserFaceStr(1, "25", 50, TemplateText({1, 2, 3}), 4));
  EXPECT_EQ(t.LastError(), kErrCommand);
}

TEST(ZkemAccess, TimeZonesGroupsAndUserZones) {
  EmulatedTerminal t(LoopbackState(true));
  ASSERT_TRUE(t.Connect());
  const std::string zone2 = "23572356000023590000235900002359000023590000235923572356";
  ASSERT_TRUE(t.sdk.SetTZInfo(1, 2, zone2));
  std::string text;
  ASSERT_TRUE(t.sdk.GetTZInfo(1, 2, text));
  EXPECT_EQ(text, zone2);
  ASSERT_TRUE(t.sdk.GetTZInfo(1, 40, text));
  EXPECT_EQ(text, std::string(56, '0'));
  EXPECT_FALSE(t.sdk.GetTZInfo(1, 51, text));
  EXPECT_FALSE(t.sdk.SetTZInfo(1, 3, "0000"));
  EXPECT_EQ(t.LastError(), kErrData);

  ASSERT_TRUE(t.sdk.SSR_SetGroupTZ(1, 3, 2, 1, 0, 1, 4));
  int tz1, tz2, tz3, holidays, verify;
  ASSERT_TRUE(t.sdk.SSR_GetGroupTZ(1, 3, tz1, tz2, tz3, holidays, verify));
  EXPECT_EQ((std::array{tz1, tz2, tz3, holidays, verify}), (std::array{2, 1, 0, 1, 4}));
  ASSERT_TRUE(t.sdk.SetGroupTZStr(1, 3, "5:6:7"));
  ASSERT_TRUE(t.sdk.GetGroupTZStr(1, 3, text));
  EXPECT_EQ(text, "5:6:7");
  ASSERT_TRUE(t.sdk.SSR_GetGroupTZ(1, 3, tz1, tz2, tz3, holidays, verify));
  EXPECT_EQ(verify, 4);  // the zones-only call keeps the group's other settings
  EXPECT_FALSE(t.sdk.SetGroupTZStr(1, 3, "5:6"));

  ASSERT_TRUE(t.sdk.SetUserGroup(1, 25, 3));
  int group = 0;
  ASSERT_TRUE(t.sdk.GetUserGroup(1, 25, group));
  EXPECT_EQ(group, 3);
  ASSERT_TRUE(t.sdk.SetUserTZStr(1, 25, "2:1:1"));
  const auto user = t.terminal->With([](auto& s) { return s.users[1]; });
  EXPECT_TRUE(user.ownZones);
  EXPECT_EQ((std::array{user.tz1, user.tz2, user.tz3}), (std::array{2, 1, 1}));
  EXPECT_FALSE(t.sdk.SetUserGroup(1, 999, 3));
  EXPECT_FALSE(t.sdk.SetUserTZStr(1, 25, "2-1-1"));
}

TEST(ZkemUsers, DeletingOneFingerKeepsTheOthers) {
  // Newer terminals take the enrol number as text; older ones only the internal number.
  for (const bool byId : {true, false}) {
    auto state = LoopbackState(false);
    state.deleteFingerById = byId;
    state.templates = {{"25", 1, 1, {1, 2, 3}}, {"25", 2, 1, {4, 5, 6}}};
    EmulatedTerminal t(state);
    ASSERT_TRUE(t.Connect());
    ASSERT_TRUE(t.sdk.DelUserTmp(1, 25, 1)) << byId;
    const auto left = t.terminal->Snapshot().templates;
    ASSERT_EQ(left.size(), 1u) << byId;
    EXPECT_EQ(left[0].finger, 2);
    EXPECT_FALSE(t.sdk.SSR_DelUserTmpExt(1, "25", 1));
    EXPECT_EQ(t.LastError(), kErrCommand);
  }
}
