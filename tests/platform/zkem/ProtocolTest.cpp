// Framing, checksum, key token, clock packing and record layouts: vectors
// worked out by hand from the protocol's description (the working is in each
// comment) and bytes as terminals sent them.
#include <gtest/gtest.h>

#include "ZkProtocol.h"
#include "ZkRecords.h"
#include "ZkTransfer.h"
#include "HexBytes.h"

using namespace marvek::zkem;
using marvek::zkem::testing::HexBytes;

TEST(ZkProtocol, ChecksumVectors) {
  struct Case {
    Bytes bytes;
    std::uint16_t expected;
    const char* working;
  } cases[] = {
      {{}, 0xFFFF, "empty: sum 0, inverted"},
      {{0x01}, 0xFFFE, "odd last byte counts alone: sum 1"},
      {{0xFF, 0xFF, 0x02, 0x00}, 0xFFFD, "0xFFFF + 0x0002 = 0x10001, folded 0x0002, inverted"},
      {{0xE8, 0x03, 0, 0, 0, 0, 0, 0}, 0xFC17, "connect header: word 0x03E8, inverted"},
      {{0x0B, 0, 0, 0, 0x34, 0x12, 0x01, 0x00, 0x7E, 0x41, 0x00}, 0xAC41,
       "0x000B + 0x1234 + 0x0001 + 0x417E + 0x00 = 0x53BE, inverted"},
  };
  for (const auto& c : cases) EXPECT_EQ(Checksum(c.bytes.data(), c.bytes.size()), c.expected) << c.working;
}

TEST(ZkProtocol, ChecksumOfPublishedPackets) {
  // An options read ("ZKFaceVersion") and the one-byte answer to another
  // request, checksum bytes zeroed: the stored checksums are 0x175A and 0x6A29.
  Bytes request = HexBytes("0b005a17f38d03005a4b4661636556657273696f6e00");
  Bytes answer = HexBytes("d007296af38d0a0009");
  for (auto* packet : {&request, &answer}) {
    bool ok = false;
    ASSERT_TRUE(DecodePacket(*packet, &ok));
    EXPECT_TRUE(ok);
  }
  request[2] = request[3] = 0;
  EXPECT_EQ(Checksum(request.data(), request.size()), 0x175A);
}

TEST(ZkProtocol, FramesTheConnectPacket) {
  const Bytes frame = EncodeFrame({cmd::kConnect, 0, 0, {}});
  const Bytes expected{0x50, 0x50, 0x82, 0x7D, 0x08, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x17, 0xFC, 0, 0, 0, 0};
  EXPECT_EQ(frame, expected);
  ASSERT_EQ(FramePayloadLength(frame.data()), 8u);
  bool ok = false;
  const auto packet = DecodePacket(Bytes(frame.begin() + 8, frame.end()), &ok);
  ASSERT_TRUE(packet);
  EXPECT_TRUE(ok);
  EXPECT_EQ(packet->command, cmd::kConnect);
}

TEST(ZkProtocol, RoundTripAndDetectsDamage) {
  const Packet sent{cmd::kOptionsRrq, 0x1234, 1, {0x7E, 0x41, 0x00}};
  Bytes payload = EncodePacket(sent);
  EXPECT_EQ(payload[2], 0x41);  // 0xAC41, little-endian
  EXPECT_EQ(payload[3], 0xAC);
  bool ok = false;
  auto back = DecodePacket(payload, &ok);
  ASSERT_TRUE(back);
  EXPECT_TRUE(ok);
  EXPECT_EQ(back->session, 0x1234);
  EXPECT_EQ(back->reply, 1);
  EXPECT_EQ(back->data, sent.data);
  payload.back() ^= 0x01;
  DecodePacket(payload, &ok);
  EXPECT_FALSE(ok);
  const std::uint8_t wrongMagic[8] = {0x50, 0x50, 0x82, 0x7E, 8, 0, 0, 0};
  EXPECT_FALSE(FramePayloadLength(wrongMagic));
  const std::uint8_t tooShort[8] = {0x50, 0x50, 0x82, 0x7D, 7, 0, 0, 0};
  EXPECT_FALSE(FramePayloadLength(tooShort));
}

TEST(ZkProtocol, CommKeyTokenVectors) {
  // Key 0, session 0: 00 00 00 00 ^ "ZKSO" = 5A 4B 53 4F; halves swapped 53 4F 5A 4B;
  // bytes 0, 1, 3 ^ 0x32 and byte 2 = 0x32: 61 7D 32 79.
  EXPECT_EQ(CommKeyToken(0, 0), (Bytes{0x61, 0x7D, 0x32, 0x79}));
  // Key 1 reversed = 0x80000000, + session 0x0100 = 0x80000100: 00 01 00 80;
  // ^ "ZKSO" = 5A 4A 53 CF; swapped 53 CF 5A 4A; ticks: 61 FD 32 78.
  EXPECT_EQ(CommKeyToken(1, 0x0100), (Bytes{0x61, 0xFD, 0x32, 0x78}));
}

TEST(ZkProtocol, PacksTheClock) {
  // ((26 * 12 + 11) * 31 + 17) * 86400 + (21 * 60 + 48) * 60 + 44.
  EXPECT_EQ(PackTime(2026, 12, 18, 21, 48, 44), 866670524u);
  const TimeParts t = UnpackTime(866670524u);
  EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::array{2026, 12, 18, 21, 48, 44}));
}

TEST(ZkRecords, PunchLayoutsRoundTripAndRejectImpossibleDates) {
  const AttRecord punch{"4321", 1, 2, {2026, 3, 9, 7, 58, 3}, 5};
  for (std::size_t size : {kAttSizeShort, kAttSizeNumeric, kAttSizeText}) {
    const Bytes bytes = EncodeAttRecord(punch, size, 7);
    ASSERT_EQ(bytes.size(), size);
    const auto back = DecodeAttRecord(bytes.data(), size);
    ASSERT_TRUE(back) << size;
    // The short record names the internal number alone; the client maps it through the user table.
    EXPECT_EQ(back->enrollNumber, size == kAttSizeShort ? "7" : "4321");
    EXPECT_EQ(back->uid, size == kAttSizeNumeric ? 0 : 7);
    EXPECT_EQ(back->inOutMode, 2);
    EXPECT_EQ(back->time.minute, 58);
    EXPECT_EQ(back->workCode, size == kAttSizeShort ? 0 : 5);
  }
  AttRecord bad = punch;
  bad.time = {2026, 2, 31, 8, 0, 0};
  const Bytes bytes = EncodeAttRecord(bad, kAttSizeText, 7);
  EXPECT_FALSE(DecodeAttRecord(bytes.data(), kAttSizeText));
  EXPECT_EQ(AttRecordSize(400, 10), kAttSizeText);
  EXPECT_EQ(AttRecordSize(160, 10), kAttSizeNumeric);
  EXPECT_FALSE(AttRecordSize(170, 10));
}

TEST(ZkRecords, UsersKeepTheirFieldsInBothLayouts) {
  const UserRecord user{9, "1001", "Lucía", "123", 3, false, 4000000000u, 4};
  for (bool colour : {false, true}) {
    const Bytes bytes = EncodeUser(user, colour);
    ASSERT_EQ(bytes.size(), colour ? kUserSizeColour : kUserSizeMono);
    const auto back = DecodeUser(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uid, 9);
    EXPECT_EQ(back->enrollNumber, "1001");
    EXPECT_EQ(back->privilege, 3);
    EXPECT_FALSE(back->enabled);
    EXPECT_EQ(back->card, 4000000000u);
    EXPECT_EQ(back->group, 4);
  }
}

TEST(ZkRecords, TablesAndZones) {
  const Bytes records{1, 2, 3};
  EXPECT_EQ(RecordsOfTable(WithLengthPrefix(records)), records);
  Bytes truncated = WithLengthPrefix(records);
  truncated.pop_back();
  EXPECT_FALSE(RecordsOfTable(truncated));
  const auto entries = DecodeTemplateTable(EncodeTemplateTable({{3, 1, 1, {9, 9}}, {3, 5, 3, {8}}}));
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[1].flag, 3);
  EXPECT_FALSE(DecodeTemplateTable({10, 0, 1, 0}));
  const std::string week = "23572356000023590000235900002359000023590000235923572356";
  EXPECT_EQ(DecodeTimeZone(*EncodeTimeZone(2, week)), week);
  EXPECT_FALSE(EncodeTimeZone(2, "0000"));
  EXPECT_EQ(ParseZones("2:1:1"), (std::array{2, 1, 1}));
  EXPECT_FALSE(ParseZones("2:1"));
  EXPECT_FALSE(ParseZones("2:x:1"));
}

TEST(ZkRecords, UserRecordOfAColourTerminal) {
  // One record of a user table read from a colour terminal: uid 2, privilege
  // 0x0E, password and enrol number "3494866", name "NievesLopez", no card,
  // group 1 in byte 39, bytes 40-47 zero.
  const Bytes record = HexBytes(
      "02000e33343934383636004e69657665734c6f70657a0000000000000000000000000000000000010000000000000000"
      "333439343836360000000000000000000000000000000000");
  ASSERT_EQ(record.size(), kUserSizeColour);
  const auto user = DecodeUser(record.data(), record.size());
  ASSERT_TRUE(user);
  EXPECT_EQ(user->uid, 2);
  EXPECT_EQ(user->privilege, 3);
  EXPECT_TRUE(user->enabled);
  EXPECT_EQ(user->password, "3494866");
  EXPECT_EQ(user->name, "NievesLopez");
  EXPECT_EQ(user->enrollNumber, "3494866");
  EXPECT_EQ(user->group, 1);
  // Written back it is the same record, byte for byte.
  EXPECT_EQ(EncodeUser(*user, true), record);
  UserRecord other = *user;
  other.group = 7;
  const Bytes moved = EncodeUser(other, true);
  EXPECT_EQ(moved[39], 7);
  EXPECT_EQ(Bytes(moved.begin() + 40, moved.begin() + 48), Bytes(8, 0));
}

TEST(ZkRecords, CountersOfAColourTerminal) {
  // The counters answer of a colour terminal (the first 86 bytes of its data): 7 users,
  // 6 templates, 605 punches, 3087 operation records, 1 administrator, no
  // passwords, capacities 3000/10000/100000 and what is left of them.
  const Bytes data = HexBytes(
      "0000000000000000000000000000000007000000000000000600000000000000"
      "5d020000000000000f0c0000000000000100000000000000b80b000010270000"
      "a0860100b20b00000927000043840100000000000000");
  struct Case {
    int code;
    std::int32_t value;
  } cases[] = {{1, 1},     {2, 7},     {3, 6},      {4, 0},     {5, 3087}, {6, 605},    {7, 3000},
               {8, 10000}, {9, 100000}, {10, 2994}, {11, 9993}, {12, 99395}, {21, 0}};
  for (const auto& c : cases) {
    const auto slot = SlotOfStatus(c.code);
    ASSERT_TRUE(slot && (*slot + 1) * 4 <= data.size()) << c.code;
    EXPECT_EQ(static_cast<std::int32_t>(GetU32(&data[*slot * 4])), c.value) << c.code;
  }
  EXPECT_FALSE(SlotOfStatus(13));
}

TEST(ZkTransfer, BufferedTableAnnouncements) {
  // A user table of 5044 bytes prepared by a colour terminal: 0, the size
  // twice, the terminal's checksum; then the chunk announced as 5044 bytes in
  // frames of 1008.
  const auto info = DecodeBufferInfo(HexBytes("00b4130000b4130000cdef2300"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 5044u);
  EXPECT_EQ(info->checksum, 0x0023EFCDu);
  EXPECT_EQ(EncodeBufferInfo(*info), HexBytes("00b4130000b4130000cdef2300"));
  const Bytes announcement = HexBytes("b4130000f0030000");
  EXPECT_EQ(AnnouncedSize(announcement), 5044u);
  EXPECT_EQ(EncodeAnnouncement(5044), announcement);
  EXPECT_FALSE(AnnouncedSize({1, 2}));
  const auto frames = SplitIntoFrames(Bytes(5044, 1));
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[0].size(), 1008u);
  EXPECT_EQ(frames[5].size(), 4u);
  EXPECT_EQ(SplitIntoFrames({}).size(), 1u);
}

TEST(ZkRecords, ShortPunchNamesTheInternalNumber) {
  // Internal number 2 (u16), verification 1, packed time of 2026-12-18
  // 21:48:44 (u32, 866670524 = 0x33A857BC), state 0.
  const Bytes record = HexBytes("020001bc57a83300");
  const auto punch = DecodeAttRecord(record.data(), record.size());
  ASSERT_TRUE(punch);
  EXPECT_EQ(punch->uid, 2);
  EXPECT_EQ(punch->verifyMode, 1);
  EXPECT_EQ(punch->time.hour, 21);
  EXPECT_EQ(EncodeAttRecord(*punch, kAttSizeShort, 2), record);
}

TEST(ZkRecords, EnrolmentEventsAndSingleTemplates) {
  // Result 0, template size 0x043A, enrol number "1234" in nine bytes, finger 6.
  const Bytes done = HexBytes("00003a0431323334000000000006");
  const auto event = DecodeEnrollEvent(done);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->result, 0);
  EXPECT_EQ(event->templateSize, 0x043A);
  EXPECT_EQ(event->enrollNumber, "1234");
  EXPECT_EQ(event->finger, 6);
  EXPECT_EQ(EncodeEnrollEvent(*event), done);
  // A failed enrolment carries its result alone.
  const auto failed = DecodeEnrollEvent({0x04, 0x00});
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->result, 4);
  EXPECT_TRUE(failed->enrollNumber.empty());
  EXPECT_EQ(EncodeEnrollEvent(*failed), (Bytes{0x04, 0x00}));
  EXPECT_FALSE(DecodeEnrollEvent({0x04}));

  const auto single = DecodeSingleTemplate({9, 8, 7, 3});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->data, (Bytes{9, 8, 7}));
  EXPECT_EQ(single->flag, 3);
  EXPECT_EQ(EncodeSingleTemplate({9, 8, 7}, 3), (Bytes{9, 8, 7, 3}));
  EXPECT_FALSE(DecodeSingleTemplate({1}));
}

namespace {

// Users and templates written at once: part sizes 73, 8 and 5; the colour
// user record above marked by a byte 2; one entry (2, uid 2, 0x10 + finger 6,
// offset 0); one template of three bytes.
const char* const kBulkUpload =
    "490000000800000005000000"
    "02"
    "02000e33343934383636004e69657665734c6f70657a0000000000000000000000000000000000010000000000000000"
    "333439343836360000000000000000000000000000000000"
    "0202001600000000"
    "0300aabbcc";

}  // namespace

TEST(ZkRecords, UsersAndTemplatesWrittenAtOnce) {
  const auto bulk = DecodeBulkUpload(HexBytes(kBulkUpload), true);
  ASSERT_TRUE(bulk);
  ASSERT_EQ(bulk->users.size(), 1u);
  EXPECT_EQ(bulk->users[0].enrollNumber, "3494866");
  ASSERT_EQ(bulk->templates.size(), 1u);
  EXPECT_EQ(bulk->templates[0].uid, 2);
  EXPECT_EQ(bulk->templates[0].finger, 6);
  EXPECT_EQ(bulk->templates[0].data, (Bytes{0xaa, 0xbb, 0xcc}));
  EXPECT_FALSE(DecodeBulkUpload(HexBytes(kBulkUpload), false));  // not a black-and-white record
  Bytes pointsOutside = HexBytes(kBulkUpload);
  pointsOutside[12 + 73 + 4] = 9;  // the entry's offset
  EXPECT_FALSE(DecodeBulkUpload(pointsOutside, true));
  Bytes cut = HexBytes(kBulkUpload);
  cut.pop_back();
  EXPECT_FALSE(DecodeBulkUpload(cut, true));
}
