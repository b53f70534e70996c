/*
 * Plays a terminal on the network: it listens on TCP and on the UDP port of the same number, and
 * answers commands out of one TerminalState. Start opens the sockets and starts AcceptLoop, which
 * gives each TCP client a Serve thread, and DatagramLoop, which serves all UDP peers on one
 * thread. Each client has a Connection that keeps its session, authentication, prepared table and
 * uploaded data; Handle checks the login and Dispatch picks the command. owner_.mutex_ guards the
 * shared state for the whole of a request, while connectionsMutex_ covers the open descriptors
 * that Stop has to shut down.
 */
#include "TerminalEmulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>

#include "Clock.h"
#include "DeviceOptions.h"
#include "EnrolmentSide.h"
#include "ShortKeys.h"
#include "TcpLink.h"
#include "ZkTransfer.h"

namespace marvek::zkem::emulator {

namespace {

using namespace std::chrono_literals;

constexpr int kMaxTimeZone = 50;
constexpr int kMaxGroup = 99;
// Tables this small travel in the answer to the prepare request itself.
constexpr std::size_t kDirectTableLimit = 1024;

TimeParts PartsOf(const DateTime& d) { return {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second()}; }

Bytes TextData(const std::string& text) {
  Bytes out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

Bytes U32Data(std::uint32_t value) {
  Bytes out;
  PutU32(out, value);
  return out;
}

}  // namespace

// One client connection: its session, authentication, the table prepared for
// a buffered read and the data handed over for the next command.
class TerminalEmulator::Connection {
public:
  Connection(TerminalEmulator& owner, TcpLink& link) : owner_(owner), link_(link) {}

  // False when the connection is to end.
  bool Handle(const Packet& request);
  // Reports the cards held to the reader since the last look; false when the link failed.
  bool DeliverCards() {
    // Serve calls this when 100 ms pass without input. The cards are taken from the shared state
    // under the lock, so each card goes to one listening connection.
    std::lock_guard lock(owner_.mutex_);
    for (const Bytes& data : TakeCardEvents(owner_.state_, eventMask_))
      if (!SendEvent(event::kHidNum, data)) return false;
    return true;
  }

private:
  bool Reply(std::uint16_t command, const Bytes& data = {}) {
    return link_.SendAll(WireBytes(link_, {command, session_, request_.reply, data}));
  }
  bool Ok(const Bytes& data = {}) { return Reply(cmd::kAckOk, data); }
  bool Error() { return Reply(cmd::kAckError); }
  bool Answer(bool ok) { return ok ? Ok() : Error(); }
  bool Dispatch(TerminalState& s);
  bool Options(TerminalState& s);
  bool WriteOption(TerminalState& s);
  bool Counters(TerminalState& s);
  // A table with its length in front; empty for a table this terminal does not have.
  std::optional<Bytes> TableOf(TerminalState& s, std::uint16_t command, std::uint32_t table);
  bool PrepareBuffer(TerminalState& s);
  bool ReadTableAtOnce(TerminalState& s);
  bool ReadBuffer();
  // Data as terminals send it: announcement, data frames, acknowledgement.
  bool ReplyData(const Bytes& data, bool dropMidway = false);
  bool ReceiveData();
  bool ReadTemplate(TerminalState& s, bool withFlag);
  const EmulatedTemplate* TemplateOf(TerminalState& s, const Bytes& uidFinger);
  bool WriteUser(TerminalState& s);
  bool StoreUser(TerminalState& s, const UserRecord& user);
  // Users and templates uploaded together, as some clients write them.
  bool SaveUsersAndTemplates(TerminalState& s);
  bool DeleteUser(TerminalState& s);
  bool WriteTemplate(TerminalState& s);
  bool DeleteTemplate(TerminalState& s);
  bool DeleteTemplateById(TerminalState& s);
  bool EraseTemplate(TerminalState& s, const std::string& enrollNumber, int finger);
  bool UserGroup(TerminalState& s, bool write);
  bool UserZones(TerminalState& s, bool write);
  bool TimeZone(TerminalState& s, bool write);
  bool GroupZonesOf(TerminalState& s, bool write);
  bool StartEnroll(TerminalState& s);
  // An event carries its flag in the session field and reply number 0, as it answers no request.
  bool SendEvent(std::uint16_t flag, const Bytes& data) {
    return link_.SendAll(WireBytes(link_, {cmd::kRegEvent, flag, 0, data}));
  }
  EmulatedUser* UserByUid(TerminalState& s, std::uint16_t uid);
  std::uint16_t InternalNumber(TerminalState& s, const std::string& enrollNumber);

  TerminalEmulator& owner_;
  TcpLink& link_;
  Packet request_;
  std::uint16_t session_ = 0;
  bool authenticated_ = false;
  // The bytes fixed by the last kPrepareBuffer, length prefix included. ReadBuffer cuts its chunks
  // from this copy, so changes to the state in between do not shift offsets.
  Bytes table_;
  bool tableIsPunches_ = false;
  std::size_t expectedData_ = 0;  // what the last upload announcement promised
  // Bytes uploaded so far. They never exceed expectedData_, and the command that stores them
  // clears them.
  Bytes data_;
  std::uint32_t eventMask_ = 0;
};

// Enrol number "17" of a removed user gives 17; a text that is not a whole number gives 0.
std::uint16_t TerminalEmulator::Connection::InternalNumber(TerminalState& s, const std::string& enrollNumber) {
  for (const auto& u : s.users)
    if (u.enrollNumber == enrollNumber) return u.uid;
  // A punch of a user removed since keeps the number it was taken under.
  return static_cast<std::uint16_t>(WholeNumber(enrollNumber).value_or(0));
}

// The pointer goes into s.users and holds only until that vector grows or shrinks.
EmulatedUser* TerminalEmulator::Connection::UserByUid(TerminalState& s, std::uint16_t uid) {
  for (auto& u : s.users)
    if (u.uid == uid) return &u;
  return nullptr;
}

bool TerminalEmulator::Connection::Handle(const Packet& request) {
  request_ = request;
  std::lock_guard lock(owner_.mutex_);
  TerminalState& s = owner_.state_;
  if (request.command == cmd::kConnect) {
    // The session number is given out before the login, because the client needs it to compute the
    // kAuth token.
    session_ = owner_.nextSession_++;
    ++s.connectionCount;
    authenticated_ = s.commKey == 0;
    return Reply(authenticated_ ? cmd::kAckOk : cmd::kAckUnauth);
  }
  if (request.command == cmd::kAuth) {
    // The token is recomputed from the stored key and this connection's session number and
    // compared whole; a wrong one also withdraws an earlier login.
    authenticated_ = request.data == CommKeyToken(s.commKey, session_);
    return Reply(authenticated_ ? cmd::kAckOk : cmd::kAckUnauth);
  }
  if (request.command == cmd::kAckOk) return true;  // a client acknowledging an event
  if (!authenticated_) return Reply(cmd::kAckUnauth);
  return Dispatch(s);
}

bool TerminalEmulator::Connection::Dispatch(TerminalState& s) {
  const Bytes& d = request_.data;
  if (s.faults.refusedCommands.contains(request_.command)) return Error();
  switch (request_.command) {
    case cmd::kExit:
      Ok();
      return false;
    case cmd::kEnableDevice:
    case cmd::kDisableDevice:
      s.deviceEnabled = request_.command == cmd::kEnableDevice;
      return Ok();
    case cmd::kRefreshData:
      ++s.refreshCount;
      return Ok();
    case cmd::kRestart:
      ++s.restartCount;
      return false;
    case cmd::kGetVersion:
      return Ok(TextData(s.firmware));
    case cmd::kOptionsRrq:
      return Options(s);
    case cmd::kOptionsWrq:
      return WriteOption(s);
    case cmd::kGetFreeSizes:
      return Counters(s);
    // The terminal's clock is the machine's clock plus an offset in seconds, so it keeps running
    // after being set.
    case cmd::kGetTime: {
      const TimeParts t = PartsOf(Now().AddSeconds(s.clockOffsetSeconds));
      Bytes out;
      PutU32(out, PackTime(t.year, t.month, t.day, t.hour, t.minute, t.second));
      return Ok(out);
    }
    // Setting 12:00:00 when the machine reads 11:59:30.7 stores an offset of 30. Parts that
    // TryFromParts does not accept are refused before the offset changes.
    case cmd::kSetTime: {
      if (d.size() < 4) return Error();
      const TimeParts t = UnpackTime(GetU32(d.data()));
      const auto set = DateTime::TryFromParts(t.year, t.month, t.day, t.hour, t.minute, t.second);
      if (!set) return Error();
      // Counted from the current whole second, so the clock reads back what was set.
      s.clockOffsetSeconds = set->Ms() / 1000 - Now().Ms() / 1000;
      return Ok();
    }
    case cmd::kGetPinWidth:
      return Ok(Bytes{static_cast<std::uint8_t>(s.pinWidth)});
    case cmd::kPrepareBuffer:
      return PrepareBuffer(s);
    case cmd::kReadBuffer:
      return ReadBuffer();
    case cmd::kFreeData:
      table_.clear();
      data_.clear();
      expectedData_ = 0;
      return Ok();
    // The announced size caps what kData may add; bytes left from an earlier upload are dropped
    // here.
    case cmd::kPrepareData:
      if (d.size() < 4 || GetU32(d.data()) > kMaxPacket) return Error();
      expectedData_ = GetU32(d.data());
      data_.clear();
      return Ok();
    case cmd::kData:
      return ReceiveData();
    case cmd::kChecksumBuffer:
      return Ok(U32Data(BufferChecksum(data_)));
    case cmd::kGetUserTemp:
      return ReadTemplate(s, true);
    case cmd::kUserTempRrq:
      // Three bytes name one user's finger; one byte names the user table.
      return d.size() >= 3 ? ReadTemplate(s, false) : ReadTableAtOnce(s);
    case cmd::kAttLogRrq:
    case cmd::kOpLogRrq:
      return ReadTableAtOnce(s);
    case cmd::kUserWrq:
      return WriteUser(s);
    case cmd::kSaveUserTemps:
      return SaveUsersAndTemplates(s);
    case cmd::kDeleteUser:
      return DeleteUser(s);
    case cmd::kTmpWrite:
      return WriteTemplate(s);
    case cmd::kDeleteUserTemp:
      return DeleteTemplate(s);
    case cmd::kDeleteFingerById:
      return DeleteTemplateById(s);
    case cmd::kUserGrpRrq:
    case cmd::kUserGrpWrq:
      return UserGroup(s, request_.command == cmd::kUserGrpWrq);
    case cmd::kUserTzRrq:
    case cmd::kUserTzWrq:
      return UserZones(s, request_.command == cmd::kUserTzWrq);
    case cmd::kTzRrq:
    case cmd::kTzWrq:
      return TimeZone(s, request_.command == cmd::kTzWrq);
    case cmd::kGrpTzRrq:
    case cmd::kGrpTzWrq:
      return GroupZonesOf(s, request_.command == cmd::kGrpTzWrq);
    // Needs access control (acFun other than 0) and a u32 delay; the log entry takes its time from
    // the terminal's own clock, offset included.
    case cmd::kUnlock:
      if (s.acFun == 0 || d.size() < 4) return Error();
      ++s.unlockCount;
      s.lastUnlockDelay = static_cast<int>(GetU32(d.data()));
      s.unlockLog.push_back({s.lastUnlockDelay, PartsOf(Now().AddSeconds(s.clockOffsetSeconds))});
      return Ok();
    case cmd::kClearAttLog:
      s.punches.clear();
      return Ok();
    case cmd::kClearOpLog:
      s.opLog.clear();
      return Ok();
    case cmd::kRegEvent:
      if (d.size() < 4) return Error();
      eventMask_ = GetU32(d.data());
      return Ok();
    case cmd::kStartEnroll:
      return StartEnroll(s);
    case cmd::kCancelCapture:
    case cmd::kStartVerify:
      return Ok();
    default:
      return Reply(cmd::kAckUnknown);
  }
}

bool TerminalEmulator::Connection::ReceiveData() {
  // An upload may come in several packets; they are put together in order.
  const Bytes& d = request_.data;
  // data_ is cleared whenever expectedData_ is set and grows only here, so the subtraction cannot
  // wrap. With 100 bytes announced and 60 received, a packet of 41 is refused and the 60 stay.
  if (d.size() > expectedData_ - data_.size()) return Error();
  data_.insert(data_.end(), d.begin(), d.end());
  return Ok();
}

// The request names the user by internal number, while templates are stored by enrol number, so
// the user is looked up first.
const EmulatedTemplate* TerminalEmulator::Connection::TemplateOf(TerminalState& s, const Bytes& d) {
  if (d.size() < 3) return nullptr;
  const EmulatedUser* user = UserByUid(s, GetU16(d.data()));
  if (!user) return nullptr;
  for (const auto& t : s.templates)
    if (t.enrollNumber == user->enrollNumber && t.finger == d[2]) return &t;
  return nullptr;
}

// kGetUserTemp gets the template with its flag appended, kUserTempRrq the bare bytes. The
// dropOnTemplateRead fault returns false without a reply, which ends the conversation.
bool TerminalEmulator::Connection::ReadTemplate(TerminalState& s, bool withFlag) {
  if (s.faults.dropOnTemplateRead) return false;
  const EmulatedTemplate* found = TemplateOf(s, request_.data);
  if (!found) return Error();
  return ReplyData(withFlag ? EncodeSingleTemplate(found->data, found->flag) : found->data);
}

bool TerminalEmulator::Connection::Options(TerminalState& s) {
  const std::string name = GetText(request_.data.data(), request_.data.size());
  std::string value;
  // Names backed by a field of the state are tested first, so an entry of the same name in
  // s.options is not reached. A short key is refused without function keys; otherwise it reads as
  // stored, or as kUnsetShortKey while nothing is stored.
  if (name == option::kSerialNumber) value = s.serial;
  else if (name == option::kProductCode) value = s.productCode;
  else if (name == option::kAlgorithm) value = std::to_string(s.algorithm);
  else if (name == option::kPlatform) value = s.colour ? "ZEM600_TFT" : "ZEM510";
  else if (name == option::kAccessControl) value = std::to_string(s.acFun);
  else if (name == option::kCardReader) value = s.cardFun == 0 ? "0" : "1";
  else if (name == option::kCardOnly) value = s.cardFun == 1 ? "1" : "0";
  else if (name == option::kIpAddress) value = s.ipAddress;
  else if (name == option::kMac) value = s.mac;
  else if (name == option::kPinWidth) value = std::to_string(s.pinWidth);
  else if (name == option::kFaceOn) value = s.faceCapacity > 0 ? "1" : "0";
  else if (name == option::kExtendedPunches || name == option::kExtendedUsers) value = s.colour ? "1" : "0";
  else if (IsShortKeyOption(name) && !s.functionKeys) return Error();
  else if (auto found = s.options.find(name); found != s.options.end()) value = found->second;
  else if (IsShortKeyOption(name)) value = kUnsetShortKey;
  else return Error();
  return Ok(TextData(name + "=" + value));
}

bool TerminalEmulator::Connection::WriteOption(TerminalState& s) {
  const std::string text = GetText(request_.data.data(), request_.data.size());
  const auto equals = text.find('=');
  // The first '=' divides the text: "A=B=C" sets A to "B=C". An empty name is refused.
  if (equals == std::string::npos || equals == 0) return Error();
  const std::string name = text.substr(0, equals), value = text.substr(equals + 1);
  if (s.faults.refusedOptions.contains(name) || (IsShortKeyOption(name) && !s.functionKeys)) return Error();
  // stoul throws on text that does not start with a number; the catch turns this into an error
  // answer. A new key applies to later kAuth requests, while connections already logged in stay
  // so.
  if (name == option::kCommKey) {
    try {
      s.commKey = static_cast<std::uint32_t>(std::stoul(value));
    } catch (const std::exception&) {
      return Error();
    }
  } else if (name == option::kIpAddress) {
    // Only text that parses as an IPv4 address is stored. It changes the reported address; the
    // sockets stay bound where Start put them.
    in_addr parsed{};
    if (inet_pton(AF_INET, value.c_str(), &parsed) != 1) return Error();
    s.ipAddress = value;
  } else if (name.starts_with("~")) {
    return Error();  // read-only identity
  } else {
    s.options[name] = value;
  }
  return Ok();
}

bool TerminalEmulator::Connection::Counters(TerminalState& s) {
  // Slots no status code names stay zero, as on terminals.
  std::vector<std::int32_t> slots(kFreeSizesCount, 0);
  // SlotOfStatus is dereferenced unchecked, which holds because the codes set below are the ones
  // it names: 1 to 12, 21 and 22.
  auto set = [&](int code, std::size_t value) { slots[*SlotOfStatus(code)] = static_cast<std::int32_t>(value); };
  const auto admins = std::count_if(s.users.begin(), s.users.end(), [](const auto& u) { return u.privilege > 0; });
  const auto passwords =
      std::count_if(s.users.begin(), s.users.end(), [](const auto& u) { return !u.password.empty(); });
  const auto faces =
      std::count_if(s.templates.begin(), s.templates.end(), [](const auto& t) { return t.finger == 50; });
  // Faces lie in the same vector under finger 50: 5 templates with 2 faces leave 3 fingerprints.
  // The free counts below are worked out signed and held at 0, so 12 users against a capacity of
  // 10 give 0.
  const std::size_t fingers = s.templates.size() - static_cast<std::size_t>(faces);
  set(1, static_cast<std::size_t>(admins));
  set(2, s.users.size());
  set(3, fingers);
  set(4, static_cast<std::size_t>(passwords));
  set(5, s.opLog.size());
  set(6, s.punches.size());
  set(7, static_cast<std::size_t>(s.fingerCapacity));
  set(8, static_cast<std::size_t>(s.userCapacity));
  set(9, static_cast<std::size_t>(s.punchCapacity));
  set(10, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, s.fingerCapacity - static_cast<std::ptrdiff_t>(fingers))));
  set(11, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, s.userCapacity - static_cast<std::ptrdiff_t>(s.users.size()))));
  set(12, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, s.punchCapacity - static_cast<std::ptrdiff_t>(s.punches.size()))));
  set(21, static_cast<std::size_t>(faces));
  set(22, static_cast<std::size_t>(s.faceCapacity));
  Bytes out;
  for (auto value : slots) PutU32(out, static_cast<std::uint32_t>(value));
  return Ok(out);
}

// Builds the table afresh from the state. A table without records is still four bytes long, a
// length of 0, which keeps an empty log apart from a table that does not exist.
std::optional<Bytes> TerminalEmulator::Connection::TableOf(TerminalState& s, std::uint16_t command,
                                                          std::uint32_t table) {
  Bytes records;
  if (command == cmd::kAttLogRrq) {
    records.reserve(s.punches.size() * s.punchRecordSize);
    for (std::size_t i = 0; i < s.punches.size(); ++i) {
      // The punch is copied so that the badRecord fault spoils only what is sent; 31 February
      // makes the decoder reject the record, and the stored punch is unchanged.
      AttRecord punch = s.punches[i];
      if (static_cast<int>(i) == s.faults.badRecord) punch.time = {2026, 2, 31, 8, 0, 0};
      const Bytes one = EncodeAttRecord(punch, s.punchRecordSize, InternalNumber(s, punch.enrollNumber));
      records.insert(records.end(), one.begin(), one.end());
    }
  } else if (command == cmd::kOpLogRrq) {
    for (const auto& r : s.opLog) {
      const Bytes one = EncodeOpLogRecord(r);
      records.insert(records.end(), one.begin(), one.end());
    }
  } else if (command == cmd::kUserTempRrq && table == table::kUsers) {
    for (const auto& u : s.users) {
      const Bytes one = EncodeUser(u, s.colour);
      records.insert(records.end(), one.begin(), one.end());
    }
  } else if (command == cmd::kDbRrq && table == table::kFingerTemplates) {
    std::vector<TemplateEntry> entries;
    // Entries carry the internal number, so each template is joined to its user by enrol number;
    // one whose user is missing is left out.
    for (const auto& t : s.templates)
      for (const auto& u : s.users)
        if (u.enrollNumber == t.enrollNumber) entries.push_back({u.uid, t.finger, t.flag, t.data});
    records = EncodeTemplateTable(entries);
  } else {
    return std::nullopt;
  }
  return WithLengthPrefix(records);
}

bool TerminalEmulator::Connection::PrepareBuffer(TerminalState& s) {
  const Bytes& d = request_.data;
  // One byte, command (u16), table (u32) and extra (u32) make 11 bytes; the first byte and the
  // extra value are not used.
  if (d.size() < 11) return Error();
  const std::uint16_t command = GetU16(&d[1]);
  auto table = TableOf(s, command, GetU32(&d[3]));
  if (!table) return Reply(cmd::kAckUnknown);
  table_ = std::move(*table);
  tableIsPunches_ = command == cmd::kAttLogRrq;
  // The limit includes the four-byte length: 25 punches of 40 bytes make 1004 bytes and go out at
  // once, 26 make 1044 and are fetched in chunks. The drop fault forces the chunked way, because
  // the break happens inside ReplyData.
  if (table_.size() <= kDirectTableLimit && !(tableIsPunches_ && s.faults.dropDuringLogRead))
    return Reply(cmd::kData, table_);
  return Ok(EncodeBufferInfo({static_cast<std::uint32_t>(table_.size()), BufferChecksum(table_)}));
}

bool TerminalEmulator::Connection::ReadTableAtOnce(TerminalState& s) {
  // Older clients ask for a whole table with its own command: the punch log and
  // the operation log with no data, the users with the table code in one byte.
  const Bytes& d = request_.data;
  const std::uint32_t code = d.empty() ? 0 : d[0];
  auto table = TableOf(s, request_.command, code);
  if (!table) return Error();
  return ReplyData(*table, request_.command == cmd::kAttLogRrq && s.faults.dropDuringLogRead);
}

bool TerminalEmulator::Connection::ReadBuffer() {
  const Bytes& d = request_.data;
  if (d.size() < 8) return Error();
  const std::uint32_t offset = GetU32(&d[0]);
  const std::uint32_t size = GetU32(&d[4]);
  // Offset is tested first so that the subtraction cannot wrap. Of a table of 100 bytes, offset 90
  // allows at most 10; offset 100 with size 0 passes and gives an empty chunk.
  if (offset > table_.size() || size > table_.size() - offset || size > kMaxChunk) return Error();
  const Bytes chunk(table_.begin() + offset, table_.begin() + offset + size);
  return ReplyData(chunk, tableIsPunches_ && owner_.state_.faults.dropDuringLogRead);
}

// 2500 bytes travel as an announcement of 2500, frames of 1008, 1008 and 484 bytes numbered 0 to
// 2, and the acknowledgement. The client counts the frames against the announced size, so an empty
// answer also goes through, as one empty frame.
bool TerminalEmulator::Connection::ReplyData(const Bytes& data, bool dropMidway) {
  if (!Reply(cmd::kPrepareData, EncodeAnnouncement(static_cast<std::uint32_t>(data.size())))) return false;
  const auto frames = SplitIntoFrames(data);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Terminals number the data frames of an answer in the session field.
    const Bytes frame = WireBytes(link_, {cmd::kData, static_cast<std::uint16_t>(i), request_.reply, frames[i]});
    if (dropMidway) {
      // Half a frame, then the line goes dead.
      link_.SendAll(frame.data(), frame.size() / 2);
      return false;
    }
    if (!link_.SendAll(frame)) return false;
  }
  return Ok();
}

bool TerminalEmulator::Connection::WriteUser(TerminalState& s) {
  // With the fault at 2, two writes are handled and the third ends the link before anything is
  // stored; a negative value turns the fault off. Refused writes count too.
  if (s.faults.dropAfterUserWrites >= 0 && s.userWrites >= s.faults.dropAfterUserWrites) return false;
  ++s.userWrites;
  const std::size_t size = s.colour ? kUserSizeColour : kUserSizeMono;
  if (request_.data.size() < size) return Error();
  const auto user = DecodeUser(request_.data.data(), size);
  return Answer(user && StoreUser(s, *user));
}

// A user is identified by internal number: a known one is overwritten, even on a full terminal,
// and an unknown one is added only below userCapacity. Number 0 is refused.
bool TerminalEmulator::Connection::StoreUser(TerminalState& s, const UserRecord& user) {
  if (user.uid == 0) return false;
  auto existing = std::find_if(s.users.begin(), s.users.end(), [&](const auto& u) { return u.uid == user.uid; });
  if (existing == s.users.end()) {
    if (static_cast<int>(s.users.size()) >= s.userCapacity) return false;
    s.users.push_back({});
    existing = std::prev(s.users.end());
  }
  // Only the UserRecord part is assigned, so the zone settings that EmulatedUser adds survive a
  // rewrite of the user.
  static_cast<UserRecord&>(*existing) = user;
  return true;
}

bool TerminalEmulator::Connection::SaveUsersAndTemplates(TerminalState& s) {
  const auto bulk = data_.size() == expectedData_ ? DecodeBulkUpload(data_, s.colour) : std::nullopt;
  if (!bulk) return Error();
  // Users come first because the templates name them by internal number, possibly that of a user
  // stored by this same upload. The first refusal stops the work, and what was stored before it
  // stays.
  for (const auto& user : bulk->users)
    if (!StoreUser(s, user)) return Error();
  for (const auto& t : bulk->templates) {
    const EmulatedUser* user = UserByUid(s, t.uid);
    if (!user || t.finger > 9 || t.data.empty()) return Error();
    // Erasing first keeps one template per user and finger.
    std::erase_if(s.templates, [&](const auto& x) { return x.enrollNumber == user->enrollNumber && x.finger == t.finger; });
    s.templates.push_back({user->enrollNumber, t.finger, t.flag, t.data});
  }
  data_.clear();
  return Ok();
}

bool TerminalEmulator::Connection::DeleteUser(TerminalState& s) {
  if (request_.data.size() < 2) return Error();
  EmulatedUser* user = UserByUid(s, GetU16(request_.data.data()));
  if (!user) return Error();
  // Copied because erasing from s.users invalidates the pointer while the number is still being
  // compared. The templates go with the user; punches are kept.
  const std::string id = user->enrollNumber;
  std::erase_if(s.templates, [&](const auto& t) { return t.enrollNumber == id; });
  std::erase_if(s.users, [&](const auto& u) { return u.enrollNumber == id; });
  return Ok();
}

bool TerminalEmulator::Connection::WriteTemplate(TerminalState& s) {
  const Bytes& d = request_.data;
  // Internal number (2), finger (1), flag (1) and size (2); the template itself was uploaded
  // before with kPrepareData and kData.
  if (d.size() < 6) return Error();
  EmulatedUser* user = UserByUid(s, GetU16(&d[0]));
  const int finger = d[2];
  const std::size_t size = GetU16(&d[4]);
  const bool face = finger == 50;
  // Fingers 0 to 9 are accepted, and 50 for a face where faceCapacity is not 0. The stated size
  // must equal the uploaded bytes, so a command without its upload is refused.
  if (!user || (finger > 9 && !face) || (face && s.faceCapacity == 0) || size != data_.size() || size == 0)
    return Error();
  std::erase_if(s.templates, [&](const auto& t) { return t.enrollNumber == user->enrollNumber && t.finger == finger; });
  s.templates.push_back({user->enrollNumber, finger, d[3], data_});
  data_.clear();
  return Ok();
}

bool TerminalEmulator::Connection::DeleteTemplate(TerminalState& s) {
  const Bytes& d = request_.data;
  if (d.size() < 3) return Error();
  EmulatedUser* user = UserByUid(s, GetU16(&d[0]));
  if (!user) return Error();
  return Answer(EraseTemplate(s, user->enrollNumber, d[2]));
}

bool TerminalEmulator::Connection::DeleteTemplateById(TerminalState& s) {
  const Bytes& d = request_.data;
  if (!s.deleteFingerById) return Reply(cmd::kAckUnknown);
  if (d.size() < 25) return Error();
  return Answer(EraseTemplate(s, GetText(d.data(), 24), d[24]));
}

bool TerminalEmulator::Connection::EraseTemplate(TerminalState& s, const std::string& enrollNumber, int finger) {
  return std::erase_if(s.templates, [&](const auto& t) { return t.enrollNumber == enrollNumber && t.finger == finger; }) > 0;
}

bool TerminalEmulator::Connection::UserGroup(TerminalState& s, bool write) {
  const Bytes& d = request_.data;
  if (d.size() < (write ? 3u : 2u)) return Error();
  EmulatedUser* user = UserByUid(s, GetU16(&d[0]));
  if (!user || s.acFun == 0) return Error();
  if (!write) return Ok(Bytes{static_cast<std::uint8_t>(user->group)});
  user->group = d[2];
  return Ok();
}

bool TerminalEmulator::Connection::UserZones(TerminalState& s, bool write) {
  const Bytes& d = request_.data;
  if (d.size() < 2 || s.acFun == 0) return Error();
  EmulatedUser* user = UserByUid(s, GetU16(&d[0]));
  if (!user) return Error();
  if (!write) return Ok(EncodeUserZones({user->uid, user->ownZones, user->tz1, user->tz2, user->tz3}));
  const auto zones = DecodeUserZones(d);
  if (!zones) return Error();
  user->ownZones = zones->own;
  user->tz1 = zones->tz1, user->tz2 = zones->tz2, user->tz3 = zones->tz3;
  return Ok();
}

bool TerminalEmulator::Connection::TimeZone(TerminalState& s, bool write) {
  const Bytes& d = request_.data;
  if (d.size() < 4 || s.acFun == 0) return Error();
  // A u32 too large for int turns negative, 0xFFFFFFFF into -1, and fails the range test below as
  // 0 does.
  const int index = static_cast<int>(GetU32(d.data()));
  if (index < 1 || index > kMaxTimeZone) return Error();
  if (write) {
    const auto text = DecodeTimeZone(d);
    if (!text) return Error();
    s.timeZones[index] = *text;
    return Ok();
  }
  const auto found = s.timeZones.find(index);
  // A zone absent from the map reads as 56 zeros. The result is dereferenced unchecked, so texts
  // in s.timeZones have to be in the form EncodeTimeZone accepts.
  return Ok(*EncodeTimeZone(index, found == s.timeZones.end() ? std::string(56, '0') : found->second));
}

bool TerminalEmulator::Connection::GroupZonesOf(TerminalState& s, bool write) {
  const Bytes& d = request_.data;
  if (d.size() < 4 || s.acFun == 0) return Error();
  const int group = static_cast<int>(GetU32(d.data()));
  if (group < 1 || group > kMaxGroup) return Error();
  if (write) {
    const auto zones = DecodeGroupZones(d);
    if (!zones) return Error();
    s.groups[group] = *zones;
    return Ok();
  }
  const auto found = s.groups.find(group);
  return Ok(EncodeGroupZones(found == s.groups.end() ? GroupZones{group, 0, 0, 0, 0, 0} : found->second));
}

bool TerminalEmulator::Connection::StartEnroll(TerminalState& s) {
  const Bytes& d = request_.data;
  if (d.size() < 26) return Error();
  const std::string id = GetText(d.data(), 24);
  const int finger = d[24];
  const bool known = std::any_of(s.users.begin(), s.users.end(), [&](const auto& u) { return u.enrollNumber == id; });
  if (!known || finger > 9) return Error();
  // The command is acknowledged before the first event, so the client's exchange is finished when
  // the capture reports begin.
  if (!Ok()) return false;
  // The person places the finger three times: each placement, then its score.
  for (int score : s.enrollScores) {
    if ((eventMask_ & event::kFinger) && !SendEvent(event::kFinger, {})) return false;
    if (!(eventMask_ & event::kFingerFeature)) continue;
    Bytes data;
    PutU16(data, static_cast<std::uint16_t>(score));
    if (!SendEvent(event::kFingerFeature, data)) return false;
  }
  const Bytes captured = SampleTemplate(id, finger);
  // A failed capture keeps size 0 and an empty enrol number; a successful one fills in both, with
  // the 96 bytes of SampleTemplate as its size.
  EnrollEvent result{s.enrollResult, 0, "", finger};
  // The template is stored whether or not the client asked for the result event.
  if (s.enrollResult == 0) {
    std::erase_if(s.templates, [&](const auto& t) { return t.enrollNumber == id && t.finger == finger; });
    s.templates.push_back({id, finger, 1, captured});
    result.templateSize = static_cast<int>(captured.size());
    result.enrollNumber = id;
  }
  if (!(eventMask_ & event::kEnrollFinger)) return true;
  return SendEvent(event::kEnrollFinger, EncodeEnrollEvent(result));
}

TerminalEmulator::TerminalEmulator(TerminalState state) : state_(std::move(state)) {}

TerminalEmulator::~TerminalEmulator() { Stop(); }

void TerminalEmulator::Start() {
  address_ = state_.address;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<std::uint16_t>(state_.port));
  if (inet_pton(AF_INET, address_.c_str(), &local.sin_addr) != 1)
    throw std::runtime_error("not an IPv4 address: " + address_);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // A UDP-only terminal keeps its TCP port bound but closed, so connecting there is refused.
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      (!state_.udpOnly && ::listen(listenFd_, 16) != 0)) {
    // Taken before close, which may overwrite errno.
    const std::string reason = std::strerror(errno);
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    throw std::runtime_error("cannot listen on " + address_ + ":" + std::to_string(state_.port) + ": " + reason);
  }
  socklen_t length = sizeof local;
  // Port 0 lets the system choose; the chosen port is read back here, and the UDP socket then
  // binds to the same number.
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&local), &length);
  port_ = ntohs(local.sin_port);
  // The same port answers over UDP, as older terminals do.
  udpFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (udpFd_ < 0 || ::bind(udpFd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    const std::string reason = std::strerror(errno);
    if (udpFd_ >= 0) ::close(udpFd_);
    udpFd_ = -1;
    ::close(listenFd_);
    listenFd_ = -1;
    throw std::runtime_error("cannot bind UDP " + address_ + ":" + std::to_string(port_) + ": " + reason);
  }
  // Reset before the threads start, or their loops would end at once after an earlier Stop. The
  // threads come last, so a throw above leaves none running.
  stopping_ = false;
  if (!state_.udpOnly) acceptThread_ = std::thread([this] { AcceptLoop(); });
  udpThread_ = std::thread([this] { DatagramLoop(); });
}

// UDP has no connections, so each sender's address and port stand for one; its Connection lives
// until a request returns false or the loop ends.
void TerminalEmulator::DatagramLoop() {
  struct Peer {
    TcpLink link;
    std::unique_ptr<Connection> connection;
  };
  std::map<std::uint64_t, std::unique_ptr<Peer>> peers;
  Bytes buffer(65536);
  while (!stopping_) {
    pollfd p{udpFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) != 1) continue;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got =
        ::recvfrom(udpFd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (got <= 0) continue;
    bool checksumOk = false;
    const auto packet = DecodePacket(Bytes(buffer.begin(), buffer.begin() + got), &checksumOk);
    if (!packet || !checksumOk) continue;  // a bad datagram is dropped; the client times out
    // The port takes the low 16 bits and the IPv4 address the 32 above, so two senders never share
    // a key. Byte order does not matter for a map key.
    const std::uint64_t key = (std::uint64_t{from.sin_addr.s_addr} << 16) | from.sin_port;
    auto& peer = peers[key];
    if (!peer) {
      // Connection holds a reference to the link, so the Peer is put on the heap first and stays
      // at that address.
      peer = std::make_unique<Peer>(Peer{TcpLink::DatagramPeer(udpFd_, from), nullptr});
      peer->connection = std::make_unique<Connection>(*this, peer->link);
    }
    // peer refers into the map and is not used after the erase. A later datagram from the same
    // sender starts with a fresh Connection.
    if (!peer->connection->Handle(*packet)) peers.erase(key);
  }
}

void TerminalEmulator::Stop() {
  if (listenFd_ < 0) return;
  stopping_ = true;
  // The accept thread ends first, so no connection is added while the rest are shut down.
  if (acceptThread_.joinable()) acceptThread_.join();
  if (udpThread_.joinable()) udpThread_.join();
  if (udpFd_ >= 0) ::close(udpFd_);
  udpFd_ = -1;
  ::close(listenFd_);
  listenFd_ = -1;
  {
    std::lock_guard lock(connectionsMutex_);
    // Wakes threads waiting in a receive, which Serve otherwise allows 5 s.
    for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
  }
  // Joined without connectionsMutex_, since Serve takes it on its way out and would otherwise wait
  // forever.
  for (auto& connection : connectionThreads_) connection.thread.join();
  connectionThreads_.clear();
}

// Called with connectionsMutex_ held. done is set after Serve has returned and let go of that
// mutex, so the join cannot block on it.
void TerminalEmulator::ReapFinished() {
  for (auto it = connectionThreads_.begin(); it != connectionThreads_.end();) {
    if (*it->done) {
      it->thread.join();
      it = connectionThreads_.erase(it);
    } else {
      ++it;
    }
  }
}

void TerminalEmulator::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) != 1) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;
    // Replies go out as several small packets; without this each waits for the client's delayed ACK.
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(connectionsMutex_);
    ReapFinished();
    // Added before the thread exists and under the lock, so the erase at the end of Serve cannot
    // come first.
    openFds_.insert(fd);
    auto done = std::make_shared<std::atomic<bool>>(false);
    connectionThreads_.push_back({std::thread([this, fd, done] {
                                    Serve(fd);
                                    *done = true;
                                  }),
                                  done});
  }
}

void TerminalEmulator::Serve(int fd) {
  TcpLink link(fd);
  Connection connection(*this, link);
  while (!stopping_) {
    // Waits in steps of 100 ms so that cards are reported and stopping_ is seen while the client
    // is silent.
    if (!link.WaitReadable(100ms)) {
      if (!connection.DeliverCards()) break;
      continue;
    }
    bool checksumOk = false;
    const auto packet = ReceivePacket(link, 5s, &checksumOk);
    // A broken frame or checksum ends the conversation, as on a terminal.
    if (!packet || !checksumOk || !connection.Handle(*packet)) break;
  }
  std::lock_guard lock(connectionsMutex_);
  // Erased before the descriptor is closed, so Stop cannot shut down a number the system has since
  // given to another socket. The lock is declared last and is therefore released before link is
  // destroyed.
  openFds_.erase(fd);
  ::shutdown(fd, SHUT_RDWR);
  // The link closes the descriptor when it goes out of scope, after the erase.
}

}  // namespace marvek::zkem::emulator
