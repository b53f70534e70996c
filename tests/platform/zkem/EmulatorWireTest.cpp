// The emulator on the wire, packet by packet, as clients of real terminals see
// it: buffered reads, uploads in pieces, single templates, the PIN width and
// the options clients ask for, counters, the colour user record, the clock
// and enrolment events.
#include <gtest/gtest.h>

#include "Clock.h"
#include "DeviceOptions.h"
#include "EmulatedTerminal.h"
#include "HexBytes.h"
#include "ZkTransfer.h"

using namespace marvek;
using namespace marvek::zkem;
using namespace marvek::zkem::testing;

namespace {

using namespace std::chrono_literals;

// A client that speaks packets to the emulator directly.
class Wire {
public:
  explicit Wire(emulator::TerminalEmulator& terminal) {
    if (!link_.Connect(terminal.Address(), terminal.Port(), 1000ms)) throw std::runtime_error("no connection");
    const auto connected = Request(cmd::kConnect);
    if (!connected) throw std::runtime_error("no answer to connect");
    session_ = connected->session;
  }
  // Sends a command and gives its first answer.
  std::optional<Packet> Request(std::uint16_t command, const Bytes& data = {}) {
    ++reply_;
    if (!link_.SendAll(EncodeFrame({command, session_, reply_, data}))) return std::nullopt;
    return Next();
  }
  std::optional<Packet> Next() { return ReceivePacket(link_, 2000ms); }
  std::uint16_t Reply() const { return reply_; }

private:
  TcpLink link_;
  std::uint16_t session_ = 0;
  std::uint16_t reply_ = 0xFFFF;
};

// The request that prepares a table for a buffered read.
Bytes PrepareTable(std::uint16_t command, std::uint32_t table) {
  Bytes request{1};
  PutU16(request, command);
  PutU32(request, table);
  PutU32(request, 0);
  return request;
}

Bytes U32(std::uint32_t value) {
  Bytes out;
  PutU32(out, value);
  return out;
}

std::string OptionAnswer(Wire& wire, const std::string& name) {
  // Clients send the name with or without its closing NUL.
  const auto answer = wire.Request(cmd::kOptionsRrq, Bytes(name.begin(), name.end()));
  if (!answer || answer->command != cmd::kAckOk) return "(refused)";
  return GetText(answer->data.data(), answer->data.size());
}

}  // namespace

TEST(ZkemEmulatorWire, BufferedReadComesAsTerminalsSendIt) {
  auto state = LoopbackState(true);
  for (int i = 0; i < 100; ++i)
    state.users.push_back({{static_cast<std::uint16_t>(10 + i), std::to_string(500 + i), "X", "", 0, true, 0, 1}});
  emulator::TerminalEmulator terminal(state);
  terminal.Start();
  Wire wire(terminal);
  const auto prepared = wire.Request(cmd::kPrepareBuffer, PrepareTable(cmd::kUserTempRrq, table::kUsers));
  ASSERT_TRUE(prepared);
  ASSERT_EQ(prepared->command, cmd::kAckOk);
  ASSERT_EQ(prepared->data.size(), 13u);
  const std::uint32_t size = 4 + 102 * 72;
  EXPECT_EQ(GetU32(&prepared->data[1]), size);
  EXPECT_EQ(GetU32(&prepared->data[5]), size);

  Bytes chunk;
  PutU32(chunk, 0);
  PutU32(chunk, size);
  const auto announced = wire.Request(cmd::kReadBuffer, chunk);
  ASSERT_TRUE(announced);
  ASSERT_EQ(announced->command, cmd::kPrepareData);
  EXPECT_EQ(announced->data, EncodeAnnouncement(size, 1008));
  Bytes table;
  for (std::uint16_t frame = 0;; ++frame) {
    const auto packet = wire.Next();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->reply, wire.Reply());
    if (packet->command == cmd::kAckOk) break;
    ASSERT_EQ(packet->command, cmd::kData);
    EXPECT_EQ(packet->session, frame);
    EXPECT_EQ(packet->data.size(), std::min<std::size_t>(1008, size - table.size()));
    table.insert(table.end(), packet->data.begin(), packet->data.end());
  }
  ASSERT_EQ(table.size(), size);
  EXPECT_EQ(GetU32(table.data()), size - 4);
  const auto freed = wire.Request(cmd::kFreeData);
  ASSERT_TRUE(freed);
  EXPECT_EQ(freed->command, cmd::kAckOk);
  // Templates are read with the table-read command.
  const auto fingerTable = wire.Request(cmd::kPrepareBuffer, PrepareTable(cmd::kDbRrq, table::kFingerTemplates));
  ASSERT_TRUE(fingerTable);
  EXPECT_EQ(fingerTable->command, cmd::kData);
}

TEST(ZkemEmulatorWire, UploadInPiecesThenSingleTemplateReads) {
  emulator::TerminalEmulator terminal(LoopbackState(true));
  terminal.Start();
  Wire wire(terminal);
  Bytes tmp(2500);
  for (std::size_t i = 0; i < tmp.size(); ++i) tmp[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_EQ(wire.Request(cmd::kPrepareData, U32(2500))->command, cmd::kAckOk);
  for (std::size_t at = 0; at < tmp.size(); at += kUploadPiece) {
    const Bytes piece(tmp.begin() + static_cast<std::ptrdiff_t>(at),
                      tmp.begin() + static_cast<std::ptrdiff_t>(std::min(tmp.size(), at + kUploadPiece)));
    ASSERT_EQ(wire.Request(cmd::kData, piece)->command, cmd::kAckOk) << at;
  }
  EXPECT_EQ(wire.Request(cmd::kData, {1})->command, cmd::kAckError);  // more than announced
  const auto checksum = wire.Request(cmd::kChecksumBuffer);
  ASSERT_TRUE(checksum);
  EXPECT_EQ(checksum->data, U32(BufferChecksum(tmp)));
  // User 25 has the internal number 2: finger 4, flag 3, 2500 bytes.
  ASSERT_EQ(wire.Request(cmd::kTmpWrite, {2, 0, 4, 3, 0xC4, 0x09})->command, cmd::kAckOk);
  ASSERT_EQ(wire.Request(cmd::kFreeData)->command, cmd::kAckOk);

  for (const bool withFlag : {true, false}) {
    const auto announced = wire.Request(withFlag ? cmd::kGetUserTemp : cmd::kUserTempRrq, {2, 0, 4});
    ASSERT_TRUE(announced);
    ASSERT_EQ(announced->command, cmd::kPrepareData);
    const std::uint32_t expected = withFlag ? 2501 : 2500;
    EXPECT_EQ(AnnouncedSize(announced->data), expected);
    Bytes answer;
    while (true) {
      const auto packet = wire.Next();
      ASSERT_TRUE(packet);
      if (packet->command != cmd::kData) break;
      answer.insert(answer.end(), packet->data.begin(), packet->data.end());
    }
    EXPECT_EQ(answer, withFlag ? EncodeSingleTemplate(tmp, 3) : tmp);
  }
  EXPECT_EQ(wire.Request(cmd::kGetUserTemp, {2, 0, 5})->command, cmd::kAckError);  // no such finger
}

TEST(ZkemEmulatorWire, UsersAndTemplatesUploadedTogether) {
  emulator::TerminalEmulator terminal(LoopbackState(true));
  terminal.Start();
  Wire wire(terminal);
  // Sizes of the parts, the colour user record marked by a byte 2, one entry
  // for finger 6 of uid 2, one template of 1500 bytes.
  Bytes bulk = HexBytes(
      "490000000800000000000000"
      "02"
      "02000e33343934383636004e69657665734c6f70657a0000000000000000000000000000000000010000000000000000"
      "333439343836360000000000000000000000000000000000"
      "0202001600000000");
  PutU16(bulk, 1500);
  bulk.insert(bulk.end(), 1500, 0x5A);
  bulk[8] = 0xDE, bulk[9] = 0x05;  // the third part: 1502 bytes
  ASSERT_EQ(wire.Request(cmd::kPrepareData, U32(static_cast<std::uint32_t>(bulk.size())))->command, cmd::kAckOk);
  for (std::size_t at = 0; at < bulk.size(); at += kUploadPiece) {
    const Bytes piece(bulk.begin() + static_cast<std::ptrdiff_t>(at),
                      bulk.begin() + static_cast<std::ptrdiff_t>(std::min(bulk.size(), at + kUploadPiece)));
    ASSERT_EQ(wire.Request(cmd::kData, piece)->command, cmd::kAckOk);
  }
  ASSERT_EQ(wire.Request(cmd::kSaveUserTemps, {12, 0, 0, 0, 0, 0, 8, 0})->command, cmd::kAckOk);
  const auto state = terminal.Snapshot();
  EXPECT_EQ(state.users[1].enrollNumber, "3494866");
  ASSERT_EQ(state.templates.size(), 1u);
  EXPECT_EQ(state.templates[0].enrollNumber, "3494866");
  EXPECT_EQ(state.templates[0].finger, 6);
  EXPECT_EQ(state.templates[0].data, Bytes(1500, 0x5A));
  EXPECT_EQ(wire.Request(cmd::kSaveUserTemps)->command, cmd::kAckError);  // nothing uploaded any more
}

TEST(ZkemEmulatorWire, PinWidthAndTheOptionsClientsAskFor) {
  auto state = LoopbackState(true);
  state.mac = "00:17:61:12:34:56";
  emulator::TerminalEmulator terminal(state);
  terminal.Start();
  Wire wire(terminal);
  const auto width = wire.Request(cmd::kGetPinWidth, {' ', 'P'});
  ASSERT_TRUE(width);
  ASSERT_EQ(width->command, cmd::kAckOk);
  ASSERT_FALSE(width->data.empty());
  EXPECT_EQ(width->data[0], 9);
  EXPECT_EQ(OptionAnswer(wire, option::kMac), "MAC=00:17:61:12:34:56");
  EXPECT_EQ(OptionAnswer(wire, option::kPinWidth), "~PIN2Width=9");
  EXPECT_EQ(OptionAnswer(wire, option::kFaceOn), "FaceFunOn=1");
  EXPECT_EQ(OptionAnswer(wire, option::kExtendedPunches), "~ExtendFmt=1");
  EXPECT_EQ(OptionAnswer(wire, option::kSerialNumber), "~SerialNumber=EMUTFT0001");
  EXPECT_EQ(OptionAnswer(wire, "~NoSuchOption"), "(refused)");
}

TEST(ZkemEmulatorWire, CountersAndTheColourUserRecord) {
  auto state = LoopbackState(true);
  emulator::TerminalEmulator terminal(state);
  terminal.Start();
  Wire wire(terminal);
  // The record of a colour terminal's user table, written as it came.
  const Bytes record = HexBytes(
      "02000e33343934383636004e69657665734c6f70657a0000000000000000000000000000000000010000000000000000"
      "333439343836360000000000000000000000000000000000");
  ASSERT_EQ(wire.Request(cmd::kUserWrq, record)->command, cmd::kAckOk);
  const auto user = terminal.With([](auto& s) { return s.users[1]; });
  EXPECT_EQ(user.enrollNumber, "3494866");
  EXPECT_EQ(user.name, "NievesLopez");
  EXPECT_EQ(user.group, 1);
  EXPECT_EQ(user.privilege, 3);

  const auto counters = wire.Request(cmd::kGetFreeSizes);
  ASSERT_TRUE(counters);
  ASSERT_EQ(counters->data.size(), 92u);
  auto slot = [&](std::size_t index) { return GetU32(&counters->data[index * 4]); };
  EXPECT_EQ(slot(12), 2u);  // administrators, byte 48
  EXPECT_EQ(slot(13), 1u);  // passwords, byte 52
  EXPECT_EQ(slot(4), 2u);   // users, byte 16
  for (std::size_t unnamed : {0, 1, 2, 3, 5, 7, 9, 11, 21}) EXPECT_EQ(slot(unnamed), 0u) << unnamed;
}

TEST(ZkemEmulatorWire, ClockSetAheadReadsBackAsSet) {
  // Part of a second has gone by on the host when the clock is set.
  SetClock(DateTime::FromMs(DateTime::FromParts(2026, 12, 18, 21, 48, 44).Ms() + 700));
  emulator::TerminalEmulator terminal(LoopbackState(false));
  terminal.Start();
  Wire wire(terminal);
  const std::uint32_t ahead = PackTime(2026, 12, 18, 22, 0, 0);
  ASSERT_EQ(wire.Request(cmd::kSetTime, U32(ahead))->command, cmd::kAckOk);
  const auto read = wire.Request(cmd::kGetTime);
  ResetClock();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->data.size(), 4u);
  EXPECT_EQ(GetU32(read->data.data()), ahead);
}

TEST(ZkemEmulatorWire, EnrolmentEventsAsTerminalsSendThem) {
  emulator::TerminalEmulator terminal(LoopbackState(true));
  terminal.Start();
  Wire wire(terminal);
  ASSERT_EQ(wire.Request(cmd::kRegEvent, U32(0xFFFF))->command, cmd::kAckOk);
  Bytes start;
  PutText(start, "25", 24);
  start.push_back(3);
  start.push_back(1);
  ASSERT_EQ(wire.Request(cmd::kStartEnroll, start)->command, cmd::kAckOk);
  std::vector<std::uint16_t> flags;
  Bytes last;
  while (flags.size() < 7) {
    const auto event = wire.Next();
    ASSERT_TRUE(event);
    ASSERT_EQ(event->command, cmd::kRegEvent);
    EXPECT_EQ(event->reply, 0);
    flags.push_back(event->session);
    if (event->session == event::kFinger) { EXPECT_TRUE(event->data.empty()); }
    last = event->data;
  }
  using namespace event;
  EXPECT_EQ(flags, (std::vector<std::uint16_t>{kFinger, kFingerFeature, kFinger, kFingerFeature, kFinger,
                                               kFingerFeature, kEnrollFinger}));
  ASSERT_EQ(last.size(), kEnrollEventSize);
  const auto result = DecodeEnrollEvent(last);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->enrollNumber, "25");
  EXPECT_EQ(result->finger, 3);
  EXPECT_EQ(result->result, 0);
}

TEST(ZkemEmulatorWire, OlderClientsReadWholeTablesWithTheirOwnCommands) {
  emulator::TerminalEmulator terminal(LoopbackState(true));
  terminal.Start();
  ZkSession session;
  ASSERT_EQ(session.Open(terminal.Address(), terminal.Port(), 0, {1000ms, 2000ms}), 0);
  struct Case {
    std::uint16_t command;
    Bytes data;
    std::size_t bytes;
  } cases[] = {{cmd::kAttLogRrq, {}, 2 * kAttSizeText}, {cmd::kUserTempRrq, {5}, 2 * kUserSizeColour},
               {cmd::kOpLogRrq, {}, kOpLogSize}};
  for (const auto& c : cases) {
    const auto answer = session.Exchange(c.command, c.data);
    ASSERT_TRUE(answer) << c.command;
    ASSERT_EQ(answer->command, cmd::kData) << c.command;
    const auto records = RecordsOfTable(answer->data);
    ASSERT_TRUE(records) << c.command;
    EXPECT_EQ(records->size(), c.bytes) << c.command;
  }
}
