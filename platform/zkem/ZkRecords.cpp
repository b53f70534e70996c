#include "ZkRecords.h"

#include <charconv>

#include "DateTime.h"

namespace marvek::zkem {

namespace {

bool IsRealTime(const TimeParts& t) {
  return DateTime::TryFromParts(t.year, t.month, t.day, t.hour, t.minute, t.second).has_value();
}

std::uint32_t NumericId(const std::string& text) {
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The privilege byte: the SDK level as bit pattern, bit 0 set for a disabled user.
constexpr std::uint8_t kPrivilegeBits[4] = {0, 2, 6, 14};

std::uint8_t PrivilegeByte(int privilege, bool enabled) {
  const int level = privilege < 0 || privilege > 3 ? 0 : privilege;
  return static_cast<std::uint8_t>(kPrivilegeBits[level] | (enabled ? 0 : 1));
}

int PrivilegeLevel(std::uint8_t byte) {
  const std::uint8_t bits = byte & 0xFE;
  for (int level = 3; level > 0; --level)
    if (bits == kPrivilegeBits[level]) return level;
  return 0;
}

}  // namespace

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

Bytes WithLengthPrefix(const Bytes& records) {
  Bytes out;
  out.reserve(records.size() + 4);
  PutU32(out, static_cast<std::uint32_t>(records.size()));
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

std::optional<Bytes> RecordsOfTable(const Bytes& table) {
  if (table.size() < 4) return std::nullopt;
  if (GetU32(table.data()) != table.size() - 4) return std::nullopt;
  return Bytes(table.begin() + 4, table.end());
}

bool IsAttRecordSize(std::size_t size) {
  return size == kAttSizeShort || size == kAttSizeNumeric || size == kAttSizeText;
}

Bytes EncodeAttRecord(const AttRecord& r, std::size_t size, std::uint16_t uid) {
  Bytes out;
  const std::uint32_t time =
      PackTime(r.time.year, r.time.month, r.time.day, r.time.hour, r.time.minute, r.time.second);
  if (size == kAttSizeShort) {
    PutU16(out, uid);
    out.push_back(static_cast<std::uint8_t>(r.verifyMode));
    PutU32(out, time);
    out.push_back(static_cast<std::uint8_t>(r.inOutMode));
  } else if (size == kAttSizeNumeric) {
    PutU32(out, NumericId(r.enrollNumber));
    PutU32(out, time);
    out.push_back(static_cast<std::uint8_t>(r.verifyMode));
    out.push_back(static_cast<std::uint8_t>(r.inOutMode));
    PutU16(out, 0);
    PutU32(out, static_cast<std::uint32_t>(r.workCode));
  } else {
    PutU16(out, uid);
    PutText(out, r.enrollNumber, 24);
    out.push_back(static_cast<std::uint8_t>(r.verifyMode));
    PutU32(out, time);
    out.push_back(static_cast<std::uint8_t>(r.inOutMode));
    PutU32(out, static_cast<std::uint32_t>(r.workCode));
    PutU32(out, 0);
  }
  return out;
}

std::optional<AttRecord> DecodeAttRecord(const std::uint8_t* at, std::size_t size) {
  AttRecord r;
  std::uint32_t time = 0;
  if (size == kAttSizeShort) {
    r.uid = GetU16(at);
    r.enrollNumber = std::to_string(r.uid);
    r.verifyMode = at[2];
    time = GetU32(at + 3);
    r.inOutMode = at[7];
  } else if (size == kAttSizeNumeric) {
    r.enrollNumber = std::to_string(GetU32(at));
    time = GetU32(at + 4);
    r.verifyMode = at[8];
    r.inOutMode = at[9];
    r.workCode = static_cast<int>(GetU32(at + 12));
  } else if (size == kAttSizeText) {
    r.uid = GetU16(at);
    r.enrollNumber = GetText(at + 2, 24);
    r.verifyMode = at[26];
    time = GetU32(at + 27);
    r.inOutMode = at[31];
    r.workCode = static_cast<int>(GetU32(at + 32));
  } else {
    return std::nullopt;
  }
  r.time = UnpackTime(time);
  if (r.enrollNumber.empty() || !IsRealTime(r.time)) return std::nullopt;
  return r;
}

std::optional<std::size_t> AttRecordSize(std::size_t bytes, std::size_t count) {
  if (bytes == 0) return kAttSizeText;
  if (count > 0) {
    if (bytes % count != 0 || !IsAttRecordSize(bytes / count)) return std::nullopt;
    return bytes / count;
  }
  for (std::size_t size : {kAttSizeText, kAttSizeNumeric, kAttSizeShort})
    if (bytes % size == 0) return size;
  return std::nullopt;
}

Bytes EncodeOpLogRecord(const OpLogRecord& r) {
  Bytes out;
  PutU16(out, static_cast<std::uint16_t>(r.admin));
  out.push_back(static_cast<std::uint8_t>(r.operation));
  out.push_back(0);
  PutU32(out, PackTime(r.time.year, r.time.month, r.time.day, r.time.hour, r.time.minute, r.time.second));
  PutU16(out, static_cast<std::uint16_t>(r.params1));
  PutU16(out, static_cast<std::uint16_t>(r.params2));
  PutU16(out, static_cast<std::uint16_t>(r.params3));
  PutU16(out, static_cast<std::uint16_t>(r.params4));
  return out;
}

std::optional<OpLogRecord> DecodeOpLogRecord(const std::uint8_t* at) {
  OpLogRecord r;
  r.admin = GetU16(at);
  r.operation = at[2];
  r.time = UnpackTime(GetU32(at + 4));
  r.params1 = GetU16(at + 8);
  r.params2 = GetU16(at + 10);
  r.params3 = GetU16(at + 12);
  r.params4 = GetU16(at + 14);
  if (!IsRealTime(r.time)) return std::nullopt;
  return r;
}

Bytes EncodeUser(const UserRecord& u, bool colour) {
  Bytes out;
  PutU16(out, u.uid);
  out.push_back(PrivilegeByte(u.privilege, u.enabled));
  if (colour) {
    PutText(out, u.password, 8);
    PutText(out, u.name, kNameSizeColour);
    PutU32(out, u.card);
    out.push_back(static_cast<std::uint8_t>(u.group));
    out.insert(out.end(), 8, 0);
    PutText(out, u.enrollNumber, 24);
  } else {
    PutText(out, u.password, 5);
    PutText(out, u.name, kNameSizeMono);
    PutU32(out, u.card);
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(u.group));
    PutU16(out, 0);
    PutU32(out, NumericId(u.enrollNumber));
  }
  return out;
}

std::optional<UserRecord> DecodeUser(const std::uint8_t* at, std::size_t size) {
  UserRecord u;
  u.uid = GetU16(at);
  u.privilege = PrivilegeLevel(at[2]);
  u.enabled = (at[2] & 1) == 0;
  if (size == kUserSizeColour) {
    u.password = GetText(at + 3, 8);
    u.name = GetText(at + 11, kNameSizeColour);
    u.card = GetU32(at + 35);
    u.group = at[39];
    u.enrollNumber = GetText(at + 48, 24);
  } else if (size == kUserSizeMono) {
    u.password = GetText(at + 3, 5);
    u.name = GetText(at + 8, kNameSizeMono);
    u.card = GetU32(at + 16);
    u.group = at[21];
    u.enrollNumber = std::to_string(GetU32(at + 24));
  } else {
    return std::nullopt;
  }
  if (u.enrollNumber.empty()) return std::nullopt;
  return u;
}

Bytes EncodeTemplateTable(const std::vector<TemplateEntry>& entries) {
  Bytes out;
  for (const auto& e : entries) {
    PutU16(out, static_cast<std::uint16_t>(e.data.size() + 6));
    PutU16(out, e.uid);
    out.push_back(static_cast<std::uint8_t>(e.finger));
    out.push_back(static_cast<std::uint8_t>(e.flag));
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  return out;
}

std::optional<std::vector<TemplateEntry>> DecodeTemplateTable(const Bytes& records) {
  std::vector<TemplateEntry> entries;
  std::size_t at = 0;
  while (at < records.size()) {
    if (records.size() - at < 6) return std::nullopt;
    const std::size_t size = GetU16(&records[at]);
    if (size < 6 || records.size() - at < size) return std::nullopt;
    TemplateEntry e;
    e.uid = GetU16(&records[at + 2]);
    e.finger = records[at + 4];
    e.flag = records[at + 5];
    e.data.assign(records.begin() + static_cast<std::ptrdiff_t>(at + 6),
                  records.begin() + static_cast<std::ptrdiff_t>(at + size));
    entries.push_back(std::move(e));
    at += size;
  }
  return entries;
}

Bytes EncodeSingleTemplate(const Bytes& data, int flag) {
  Bytes out = data;
  out.push_back(static_cast<std::uint8_t>(flag));
  return out;
}

std::optional<TemplateEntry> DecodeSingleTemplate(const Bytes& answer) {
  if (answer.size() < 2) return std::nullopt;
  TemplateEntry entry;
  entry.flag = answer.back();
  entry.data.assign(answer.begin(), answer.end() - 1);
  return entry;
}

namespace {

constexpr std::uint8_t kBulkMark = 2;
constexpr std::size_t kBulkEntrySize = 8;
constexpr std::uint8_t kBulkFingerBase = 0x10;

bool ReadBulkUsers(const std::uint8_t* at, std::size_t size, bool colour, BulkUpload& out) {
  const std::size_t record = 1 + (colour ? kUserSizeColour : kUserSizeMono);
  if (size % record != 0) return false;
  for (std::size_t i = 0; i < size; i += record) {
    if (at[i] != kBulkMark) return false;
    auto user = DecodeUser(at + i + 1, record - 1);
    if (!user) return false;
    out.users.push_back(std::move(*user));
  }
  return true;
}

bool ReadBulkTemplates(const std::uint8_t* table, std::size_t tableSize, const std::uint8_t* data,
                       std::size_t dataSize, BulkUpload& out) {
  if (tableSize % kBulkEntrySize != 0) return false;
  for (std::size_t i = 0; i < tableSize; i += kBulkEntrySize) {
    const std::uint8_t* entry = table + i;
    const std::size_t offset = GetU32(entry + 4);
    if (entry[0] != kBulkMark || entry[3] < kBulkFingerBase || offset > dataSize || dataSize - offset < 2) return false;
    const std::size_t size = GetU16(data + offset);
    if (dataSize - offset - 2 < size) return false;
    TemplateEntry t;
    t.uid = GetU16(entry + 1);
    t.finger = entry[3] - kBulkFingerBase;
    t.data.assign(data + offset + 2, data + offset + 2 + size);
    out.templates.push_back(std::move(t));
  }
  return true;
}

}  // namespace

std::optional<BulkUpload> DecodeBulkUpload(const Bytes& data, bool colour) {
  if (data.size() < 12) return std::nullopt;
  const std::size_t users = GetU32(data.data()), table = GetU32(data.data() + 4), templates = GetU32(data.data() + 8);
  if (users > data.size() - 12 || table > data.size() - 12 - users || templates != data.size() - 12 - users - table)
    return std::nullopt;
  BulkUpload out;
  const std::uint8_t* at = data.data() + 12;
  if (!ReadBulkUsers(at, users, colour, out) ||
      !ReadBulkTemplates(at + users, table, at + users + table, templates, out))
    return std::nullopt;
  return out;
}

Bytes EncodeEnrollEvent(const EnrollEvent& e) {
  Bytes out;
  PutU16(out, static_cast<std::uint16_t>(e.result));
  if (e.enrollNumber.empty()) return out;
  PutU16(out, static_cast<std::uint16_t>(e.templateSize));
  PutText(out, e.enrollNumber, 9);
  out.push_back(static_cast<std::uint8_t>(e.finger));
  return out;
}

std::optional<EnrollEvent> DecodeEnrollEvent(const Bytes& d) {
  if (d.size() < 2) return std::nullopt;
  EnrollEvent e;
  e.result = GetU16(d.data());
  if (d.size() < kEnrollEventSize) return e;
  e.templateSize = GetU16(d.data() + 2);
  e.enrollNumber = GetText(d.data() + 4, 9);
  e.finger = d[13];
  return e;
}

std::optional<Bytes> EncodeTimeZone(int index, const std::string& text) {
  if (text.size() < 56) return std::nullopt;
  Bytes out;
  PutU32(out, static_cast<std::uint32_t>(index));
  for (std::size_t i = 0; i < 56; i += 2) {
    const auto value = WholeNumber(text.substr(i, 2));
    if (!value || *value < 0 || *value > 99) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(*value));
  }
  return out;
}

std::optional<std::string> DecodeTimeZone(const Bytes& data) {
  if (data.size() < kTimeZoneSize) return std::nullopt;
  std::string text;
  for (std::size_t i = 4; i < kTimeZoneSize; ++i) {
    const int value = data[i] % 100;
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
  }
  return text;
}

Bytes EncodeGroupZones(const GroupZones& z) {
  Bytes out;
  PutU32(out, static_cast<std::uint32_t>(z.group));
  PutU16(out, static_cast<std::uint16_t>(z.tz1));
  PutU16(out, static_cast<std::uint16_t>(z.tz2));
  PutU16(out, static_cast<std::uint16_t>(z.tz3));
  out.push_back(static_cast<std::uint8_t>(z.holidays));
  out.push_back(static_cast<std::uint8_t>(z.verifyStyle));
  return out;
}

std::optional<GroupZones> DecodeGroupZones(const Bytes& d) {
  if (d.size() < kGroupZonesSize) return std::nullopt;
  return GroupZones{static_cast<int>(GetU32(&d[0])), GetU16(&d[4]), GetU16(&d[6]), GetU16(&d[8]), d[10], d[11]};
}

Bytes EncodeUserZones(const UserZones& z) {
  Bytes out;
  PutU16(out, z.uid);
  PutU16(out, z.own ? 1 : 0);
  PutU16(out, static_cast<std::uint16_t>(z.tz1));
  PutU16(out, static_cast<std::uint16_t>(z.tz2));
  PutU16(out, static_cast<std::uint16_t>(z.tz3));
  PutU16(out, 0);
  return out;
}

std::optional<UserZones> DecodeUserZones(const Bytes& d) {
  if (d.size() < kUserZonesSize) return std::nullopt;
  return UserZones{GetU16(&d[0]), GetU16(&d[2]) != 0, GetU16(&d[4]), GetU16(&d[6]), GetU16(&d[8])};
}

std::optional<std::array<int, 3>> ParseZones(const std::string& text) {
  std::array<int, 3> zones{};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = text.find(':', start);
    if ((i < 2) != (colon != std::string::npos)) return std::nullopt;
    const auto value = WholeNumber(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
    zones[static_cast<std::size_t>(i)] = *value;
    start = colon + 1;
  }
  return zones;
}

std::string JoinZones(int tz1, int tz2, int tz3) {
  return std::to_string(tz1) + ":" + std::to_string(tz2) + ":" + std::to_string(tz3);
}

std::optional<std::size_t> SlotOfStatus(int code) {
  switch (code) {
    case 1: return 12;   // administrators
    case 2: return 4;    // users
    case 3: return 6;    // fingerprints
    case 4: return 13;   // passwords
    case 5: return 10;   // operation-log records
    case 6: return 8;    // punches
    case 7: return 14;   // fingerprint capacity
    case 8: return 15;   // user capacity
    case 9: return 16;   // punch capacity
    case 10: return 17;  // fingerprints left
    case 11: return 18;  // users left
    case 12: return 19;  // punches left
    case 21: return 20;  // faces
    case 22: return 22;  // face capacity
    default: return std::nullopt;
  }
}

}  // namespace marvek::zkem
