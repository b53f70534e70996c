// Record layouts the terminals exchange: attendance punches (8, 16 and 40
// bytes, by firmware), operation-log records, users (28 bytes on
// black-and-white terminals, 72 on colour-screen ones), the fingerprint
// template table, time zones, group and user zone settings and the counters
// answer. Encoders serve the emulator, decoders the client; both sides share
// the one description.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZkProtocol.h"

namespace marvek::zkem {

// The whole decimal number a text is, nothing else around it; empty otherwise.
std::optional<int> WholeNumber(std::string_view text);

// A buffered table travels as its length (u32) followed by its records.
Bytes WithLengthPrefix(const Bytes& records);
// The records of a buffered table; empty when the stated length disagrees with what came.
std::optional<Bytes> RecordsOfTable(const Bytes& table);

struct AttRecord {
  std::string enrollNumber;
  int verifyMode = 0;
  int inOutMode = 0;
  TimeParts time{2000, 1, 1, 0, 0, 0};
  int workCode = 0;
  // The terminal's internal user number, where the record carries one.
  std::uint16_t uid = 0;
};

// Sizes of one punch: 8 (old firmware: the internal user number, which the
// user table maps to the enrol number), 16 (enrol number as a number, work
// code), 40 (colour screen: internal number and enrol number as text, work code).
constexpr std::size_t kAttSizeShort = 8;
constexpr std::size_t kAttSizeNumeric = 16;
constexpr std::size_t kAttSizeText = 40;
bool IsAttRecordSize(std::size_t size);
Bytes EncodeAttRecord(const AttRecord& record, std::size_t size, std::uint16_t uid);
// Empty for a record that cannot be a punch (impossible date, empty user).
// An 8-byte record comes back with the internal number as its enrol number.
std::optional<AttRecord> DecodeAttRecord(const std::uint8_t* at, std::size_t size);
// The record size of a table of `bytes` holding `count` punches; when the
// count is unknown (0) the size is inferred from the divisibility of the table.
std::optional<std::size_t> AttRecordSize(std::size_t bytes, std::size_t count);

struct OpLogRecord {
  int admin = 0;
  int operation = 0;
  int params1 = 0, params2 = 0, params3 = 0, params4 = 0;
  TimeParts time{2000, 1, 1, 0, 0, 0};
};
constexpr std::size_t kOpLogSize = 16;
Bytes EncodeOpLogRecord(const OpLogRecord& record);
std::optional<OpLogRecord> DecodeOpLogRecord(const std::uint8_t* at);

// Privilege as the SDK counts it: 0 user, 1 enroller, 2 administrator, 3 supervisor.
struct UserRecord {
  std::uint16_t uid = 0;  // the terminal's internal position
  std::string enrollNumber;
  std::string name;
  std::string password;
  int privilege = 0;
  bool enabled = true;
  std::uint32_t card = 0;
  int group = 1;
};
// Colour layout: uid (2), privilege (1), password (8), name (24), card (4),
// group (1), 8 zero bytes, enrol number as text (24).
constexpr std::size_t kUserSizeMono = 28;
constexpr std::size_t kUserSizeColour = 72;
constexpr std::size_t kNameSizeMono = 8;
constexpr std::size_t kNameSizeColour = 24;
Bytes EncodeUser(const UserRecord& user, bool colour);
std::optional<UserRecord> DecodeUser(const std::uint8_t* at, std::size_t size);

struct TemplateEntry {
  std::uint16_t uid = 0;
  int finger = 0;
  int flag = 1;
  Bytes data;
};
Bytes EncodeTemplateTable(const std::vector<TemplateEntry>& entries);
std::optional<std::vector<TemplateEntry>> DecodeTemplateTable(const Bytes& records);

// One user's template as the single-template read (kGetUserTemp) answers it:
// the template followed by its flag byte.
Bytes EncodeSingleTemplate(const Bytes& data, int flag);
// Template and flag; empty when nothing but the flag (or nothing) came.
std::optional<TemplateEntry> DecodeSingleTemplate(const Bytes& answer);

// Users and templates written at once (kSaveUserTemps after an upload): the
// sizes of the three parts (u32 each); the users, each marked by a byte 2; the
// template entries (byte 2, uid u16, 0x10 + finger, u32 offset into the third
// part); the templates, each its size (u16) and its bytes.
struct BulkUpload {
  std::vector<UserRecord> users;
  std::vector<TemplateEntry> templates;
};
// Empty when a part overruns the data or an entry points outside the templates.
std::optional<BulkUpload> DecodeBulkUpload(const Bytes& data, bool colour);

// The enrolment-result event: result (2), template size (2), enrol number as
// text (9), finger (1). A failed enrolment carries the result alone.
constexpr std::size_t kEnrollEventSize = 14;
struct EnrollEvent {
  int result = 0;
  int templateSize = 0;
  std::string enrollNumber;  // empty when the event carried only the result
  int finger = -1;
};
Bytes EncodeEnrollEvent(const EnrollEvent& event);
std::optional<EnrollEvent> DecodeEnrollEvent(const Bytes& data);

// Time zone: index (u32) and, Sunday first, start hour, start minute, end
// hour, end minute of each day.
constexpr std::size_t kTimeZoneSize = 32;
// From the 56-character text (HHMMHHMM per day); empty when it is not that.
std::optional<Bytes> EncodeTimeZone(int index, const std::string& text);
std::optional<std::string> DecodeTimeZone(const Bytes& data);

struct GroupZones {
  int group = 0;
  int tz1 = 0, tz2 = 0, tz3 = 0;
  int holidays = 0;
  int verifyStyle = 0;
};
constexpr std::size_t kGroupZonesSize = 12;
Bytes EncodeGroupZones(const GroupZones& zones);
std::optional<GroupZones> DecodeGroupZones(const Bytes& data);

// A user's own zones: uid, whether the user's own zones apply (else its group's), three zones.
struct UserZones {
  std::uint16_t uid = 0;
  bool own = false;
  int tz1 = 0, tz2 = 0, tz3 = 0;
};
constexpr std::size_t kUserZonesSize = 12;
Bytes EncodeUserZones(const UserZones& zones);
std::optional<UserZones> DecodeUserZones(const Bytes& data);

// "a:b:c" into three zone numbers; empty when it is not three whole numbers.
std::optional<std::array<int, 3>> ParseZones(const std::string& text);
std::string JoinZones(int tz1, int tz2, int tz3);

// The counters answer: 23 little-endian integers (20 on terminals without
// faces). SlotOfStatus gives the slot of a GetDeviceStatus code (1-12, 21, 22),
// empty for other codes; the slots no code names are zero on terminals.
constexpr std::size_t kFreeSizesCount = 23;
std::optional<std::size_t> SlotOfStatus(int code);

}  // namespace marvek::zkem
