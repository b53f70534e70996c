#include "TCZKEM.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "Base64Codec.h"
#include "DateTime.h"
#include "DeviceOptions.h"
#include "ShortKeys.h"
#include "ZkErrors.h"

namespace marvek::zkem {

namespace {

constexpr int kFaceIndex = 50;
// Backup number 12 of DeleteEnrollData: the whole user.
constexpr int kWholeUser = 12;

std::optional<std::uint32_t> CardNumber(const std::string& text) {
  if (text.empty()) return 0u;
  std::uint32_t value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

Bytes U32Data(std::uint32_t value) {
  Bytes out;
  PutU32(out, value);
  return out;
}

Bytes UidFinger(std::uint16_t uid, int finger) {
  Bytes out;
  PutU16(out, uid);
  out.push_back(static_cast<std::uint8_t>(finger));
  return out;
}

bool IsFinger(int finger) { return finger >= 0 && finger <= 9; }

}  // namespace

std::string TemplateText(const Bytes& data) {
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<Bytes> TemplateBytes(const std::string& text) {
  try {
    const std::string raw = Base64Decode(text);
    if (raw.empty()) return std::nullopt;
    return Bytes(raw.begin(), raw.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

TCZKEM::~TCZKEM() { Disconnect(); }

bool TCZKEM::Fail(int code) {
  lastError_ = code;
  return false;
}

bool TCZKEM::Succeed() {
  lastError_ = kErrNone;
  return true;
}

bool TCZKEM::RequireConnection() {
  if (session_.IsOpen()) return true;
  return Fail(kErrIo);
}

std::optional<Packet> TCZKEM::Ask(std::uint16_t command, const Bytes& data) {
  if (!RequireConnection()) return std::nullopt;
  auto reply = session_.Exchange(command, data);
  if (!reply) {
    Fail(kErrIo);
    return std::nullopt;
  }
  if (reply->command == cmd::kAckUnauth) {
    Fail(kErrKeyRefused);
    return std::nullopt;
  }
  if (reply->command == cmd::kAckUnknown || reply->command == cmd::kAckErrorCmd) {
    Fail(kErrUnsupported);
    return std::nullopt;
  }
  if (reply->command != cmd::kAckOk && reply->command != cmd::kData && reply->command != cmd::kAckData) {
    Fail(kErrCommand);
    return std::nullopt;
  }
  lastError_ = kErrNone;
  return reply;
}

bool TCZKEM::Simple(std::uint16_t command, const Bytes& data) { return Ask(command, data).has_value(); }

void TCZKEM::ForgetCaches() {
  colour_.reset();
  users_.reset();
  templates_.reset();
  punches_.clear();
  opLog_.clear();
  punchCursor_ = opLogCursor_ = userCursor_ = 0;
  enrolling_ = {};
}

// Connection.

bool TCZKEM::SetCommPassword(int commKey) {
  commKey_ = static_cast<std::uint32_t>(commKey < 0 ? 0 : commKey);
  return Succeed();
}

bool TCZKEM::Connect_Net(const std::string& ipAddress, int port) {
  ForgetCaches();
  const int result = session_.Open(ipAddress, port, commKey_, timeouts_);
  if (result != kErrNone) return Fail(result);
  return Succeed();
}

// How the terminals' protocol travels over a USB cable is not described
// anywhere we can build from: terminals are reached over the network only.
bool TCZKEM::Connect_USB(int) { return Fail(kErrUnsupported); }

void TCZKEM::Disconnect() {
  session_.Close();
  ForgetCaches();
}

bool TCZKEM::EnableDevice(int, bool enabled) {
  return Simple(enabled ? cmd::kEnableDevice : cmd::kDisableDevice);
}

bool TCZKEM::RefreshData(int) { return Simple(cmd::kRefreshData); }

bool TCZKEM::RestartDevice(int) {
  if (!RequireConnection()) return false;
  // The terminal drops the connection to restart; nothing more is sent or awaited.
  const bool sent = session_.SendOnly(cmd::kRestart);
  session_.Close();
  ForgetCaches();
  return sent ? Succeed() : Fail(kErrIo);
}

bool TCZKEM::RegEvent(int, int eventMask) { return Simple(cmd::kRegEvent, U32Data(static_cast<std::uint32_t>(eventMask))); }

bool TCZKEM::CancelOperation() { return Simple(cmd::kCancelCapture); }

bool TCZKEM::StartIdentify() { return Simple(cmd::kStartVerify); }

// Identity and settings.

std::optional<std::string> TCZKEM::ReadOption(const std::string& name) {
  Bytes request(name.begin(), name.end());
  request.push_back(0);
  auto reply = Ask(cmd::kOptionsRrq, request);
  if (!reply) return std::nullopt;
  const std::string text = GetText(reply->data.data(), reply->data.size());
  const auto equals = text.find('=');
  if (equals == std::string::npos || text.compare(0, equals, name) != 0) {
    Fail(kErrUnsupported);
    return std::nullopt;
  }
  return text.substr(equals + 1);
}

bool TCZKEM::WriteOption(const std::string& name, const std::string& value) {
  const std::string text = name + "=" + value;
  Bytes request(text.begin(), text.end());
  request.push_back(0);
  return Simple(cmd::kOptionsWrq, request);
}

bool TCZKEM::GetProductCode(int, std::string& productCode) {
  const auto value = ReadOption(option::kProductCode);
  if (!value) return false;
  productCode = *value;
  return true;
}

bool TCZKEM::GetSerialNumber(int, std::string& serialNumber) {
  const auto value = ReadOption(option::kSerialNumber);
  if (!value) return false;
  serialNumber = *value;
  return true;
}

bool TCZKEM::GetFirmwareVersion(int, std::string& version) {
  auto reply = Ask(cmd::kGetVersion);
  if (!reply) return false;
  version = GetText(reply->data.data(), reply->data.size());
  return true;
}

bool TCZKEM::GetSDKVersion(std::string& version) {
  version = "Marvek zkem 1.0";
  return Succeed();
}

bool TCZKEM::GetSysOption(int, const std::string& name, std::string& value) {
  const auto read = ReadOption(name);
  if (!read) return false;
  value = *read;
  return true;
}

std::optional<bool> TCZKEM::Colour() {
  if (!colour_) {
    const auto platform = ReadOption(option::kPlatform);
    if (!platform) return std::nullopt;
    colour_ = platform->find("TFT") != std::string::npos;
  }
  return colour_;
}

bool TCZKEM::IsTFTMachine(int) { return Colour().value_or(false); }

std::optional<std::vector<std::int32_t>> TCZKEM::ReadCounters() {
  auto reply = Ask(cmd::kGetFreeSizes);
  if (!reply) return std::nullopt;
  std::vector<std::int32_t> counters;
  for (std::size_t at = 0; at + 4 <= reply->data.size(); at += 4)
    counters.push_back(static_cast<std::int32_t>(GetU32(&reply->data[at])));
  return counters;
}

bool TCZKEM::GetDeviceStatus(int, int status, int& value) {
  const auto slot = SlotOfStatus(status);
  if (!slot) return Fail(kErrUnsupported);
  const auto counters = ReadCounters();
  if (!counters) return false;
  if (*slot >= counters->size()) return Fail(kErrUnsupported);
  value = (*counters)[*slot];
  return true;
}

bool TCZKEM::GetDeviceInfo(int, int info, int& value) {
  const auto name = option::OfDeviceInfo(info);
  if (!name) return Fail(kErrUnsupported);
  const auto text = ReadOption(*name);
  if (!text) return false;
  const auto number = WholeNumber(*text);
  if (!number) return Fail(kErrData);
  value = *number;
  return true;
}

bool TCZKEM::GetCardFun(int, int& cardFun) {
  const auto reader = ReadOption(option::kCardReader);
  if (!reader) return false;
  if (WholeNumber(*reader).value_or(0) == 0) {
    cardFun = 0;
    return true;
  }
  const auto only = ReadOption(option::kCardOnly);
  cardFun = only && WholeNumber(*only).value_or(0) != 0 ? 1 : 2;
  return Succeed();
}

bool TCZKEM::GetACFun(int& acFun) {
  const auto text = ReadOption(option::kAccessControl);
  if (!text) return false;
  const auto number = WholeNumber(*text);
  if (!number) return Fail(kErrData);
  acFun = *number;
  return true;
}

bool TCZKEM::SetDeviceCommPwd(int, int commKey) {
  // -1 removes the key: the terminal then takes connections without one.
  if (commKey < -1) return Fail(kErrData);
  return WriteOption(option::kCommKey, std::to_string(commKey < 0 ? 0 : commKey));
}

bool TCZKEM::SetDeviceIP(int, const std::string& ipAddress) {
  int parts = 0;
  for (std::size_t start = 0; start <= ipAddress.size(); ++parts) {
    const auto dot = std::min(ipAddress.find('.', start), ipAddress.size());
    const auto octet = WholeNumber(ipAddress.substr(start, dot - start));
    if (!octet || *octet < 0 || *octet > 255) return Fail(kErrData);
    start = dot + 1;
  }
  if (parts != 4) return Fail(kErrData);
  return WriteOption(option::kIpAddress, ipAddress);
}

bool TCZKEM::GetDeviceTime(int, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  auto reply = Ask(cmd::kGetTime);
  if (!reply) return false;
  if (reply->data.size() < 4) return Fail(kErrData);
  const TimeParts t = UnpackTime(GetU32(reply->data.data()));
  year = t.year, month = t.month, day = t.day, hour = t.hour, minute = t.minute, second = t.second;
  return true;
}

bool TCZKEM::SetDeviceTime2(int, int year, int month, int day, int hour, int minute, int second) {
  if (year < 2000 || year > 2099 || !DateTime::TryFromParts(year, month, day, hour, minute, second))
    return Fail(kErrData);
  return Simple(cmd::kSetTime, U32Data(PackTime(year, month, day, hour, minute, second)));
}

// Punches.

bool TCZKEM::ReadGeneralLogData(int machineNumber) {
  punches_.clear();
  punchCursor_ = 0;
  skippedRecords_ = 0;
  if (!RequireConnection()) return false;
  int count = 0;
  if (!GetDeviceStatus(machineNumber, 6, count)) return false;
  int error = kErrNone;
  const auto table = session_.ReadBuffered(cmd::kAttLogRrq, 0, 0, &error);
  if (!table) return Fail(error);
  const auto records = table->empty() ? std::optional<Bytes>(Bytes{}) : RecordsOfTable(*table);
  if (!records) return Fail(kErrData);
  const auto size = AttRecordSize(records->size(), static_cast<std::size_t>(std::max(count, 0)));
  if (!size) return Fail(kErrData);
  std::vector<AttRecord> read;
  read.reserve(records->size() / *size);
  // A record that cannot be a punch is skipped and counted; the others are still good.
  for (std::size_t at = 0; at + *size <= records->size(); at += *size) {
    if (auto punch = DecodeAttRecord(records->data() + at, *size))
      read.push_back(std::move(*punch));
    else
      ++skippedRecords_;
  }
  if (records->empty()) return Fail(kErrNone);
  if (*size == kAttSizeShort && !read.empty() && !MapInternalNumbers(read)) return false;
  if (read.empty()) return Fail(kErrData);
  punches_ = std::move(read);
  return Succeed();
}

bool TCZKEM::SSR_GetGeneralLogData(int, std::string& enrollNumber, int& verifyMode, int& inOutMode, int& year,
                                   int& month, int& day, int& hour, int& minute, int& second, int& workCode) {
  if (punchCursor_ >= punches_.size()) return Fail(kErrNone);
  const AttRecord& r = punches_[punchCursor_++];
  enrollNumber = r.enrollNumber;
  verifyMode = r.verifyMode, inOutMode = r.inOutMode, workCode = r.workCode;
  year = r.time.year, month = r.time.month, day = r.time.day;
  hour = r.time.hour, minute = r.time.minute, second = r.time.second;
  return Succeed();
}

bool TCZKEM::GetGeneralLogData(int, int& tMachineNumber, int& enrollNumber, int& eMachineNumber,
                               int& verifyMode, int& inOutMode, int& year, int& month, int& day, int& hour,
                               int& minute) {
  if (punchCursor_ >= punches_.size()) return Fail(kErrNone);
  const AttRecord& r = punches_[punchCursor_++];
  tMachineNumber = eMachineNumber = 1;
  enrollNumber = WholeNumber(r.enrollNumber).value_or(0);
  verifyMode = r.verifyMode, inOutMode = r.inOutMode;
  year = r.time.year, month = r.time.month, day = r.time.day, hour = r.time.hour, minute = r.time.minute;
  return Succeed();
}

bool TCZKEM::MapInternalNumbers(std::vector<AttRecord>& punches) {
  if (!LoadUsers()) return false;
  std::unordered_map<std::uint16_t, const std::string*> byUid;
  for (const auto& user : *users_) byUid.emplace(user.uid, &user.enrollNumber);
  // A number the user table lacks stays as it came.
  for (auto& punch : punches)
    if (const auto found = byUid.find(punch.uid); found != byUid.end()) punch.enrollNumber = *found->second;
  return true;
}

bool TCZKEM::ClearGLog(int) { return Simple(cmd::kClearAttLog); }

// Operation log.

bool TCZKEM::ReadSuperLogData(int) {
  opLog_.clear();
  opLogCursor_ = 0;
  skippedRecords_ = 0;
  if (!RequireConnection()) return false;
  int error = kErrNone;
  const auto table = session_.ReadBuffered(cmd::kOpLogRrq, 0, 0, &error);
  if (!table) return Fail(error);
  const auto records = table->empty() ? std::optional<Bytes>(Bytes{}) : RecordsOfTable(*table);
  if (!records || records->size() % kOpLogSize != 0) return Fail(kErrData);
  std::vector<OpLogRecord> read;
  for (std::size_t at = 0; at < records->size(); at += kOpLogSize) {
    if (auto record = DecodeOpLogRecord(records->data() + at))
      read.push_back(*record);
    else
      ++skippedRecords_;
  }
  if (records->empty()) return Fail(kErrNone);
  if (read.empty()) return Fail(kErrData);
  opLog_ = std::move(read);
  return Succeed();
}

bool TCZKEM::GetAllSLogData(int, int& tMachineNumber, int& sEnrollNumber, int& params4, int& params1,
                            int& params2, int& manipulation, int& params3, int& year, int& month, int& day,
                            int& hour, int& minute) {
  if (opLogCursor_ >= opLog_.size()) return Fail(kErrNone);
  const OpLogRecord& r = opLog_[opLogCursor_++];
  tMachineNumber = 1;
  sEnrollNumber = r.admin, manipulation = r.operation;
  params1 = r.params1, params2 = r.params2, params3 = r.params3, params4 = r.params4;
  year = r.time.year, month = r.time.month, day = r.time.day, hour = r.time.hour, minute = r.time.minute;
  return Succeed();
}

bool TCZKEM::ClearSLog(int) { return Simple(cmd::kClearOpLog); }

// Users.

bool TCZKEM::LoadUsers() {
  if (users_) return true;
  if (!RequireConnection()) return false;
  const auto colour = Colour();
  if (!colour) return false;
  int error = kErrNone;
  const auto table = session_.ReadBuffered(cmd::kUserTempRrq, table::kUsers, 0, &error);
  if (!table) return Fail(error);
  const auto records = table->empty() ? std::optional<Bytes>(Bytes{}) : RecordsOfTable(*table);
  const std::size_t size = *colour ? kUserSizeColour : kUserSizeMono;
  if (!records || records->size() % size != 0) return Fail(kErrData);
  std::vector<UserRecord> users;
  for (std::size_t at = 0; at < records->size(); at += size)
    if (auto user = DecodeUser(records->data() + at, size)) users.push_back(std::move(*user));
  users_ = std::move(users);
  return Succeed();
}

const UserRecord* TCZKEM::FindUser(const std::string& enrollNumber) {
  // The user table read earlier does not stand for a terminal that has gone since.
  if (!RequireConnection() || !LoadUsers()) return nullptr;
  for (const auto& user : *users_)
    if (user.enrollNumber == enrollNumber) return &user;
  Fail(kErrNone);
  return nullptr;
}

bool TCZKEM::ReadAllUserID(int) {
  users_.reset();
  userCursor_ = 0;
  return LoadUsers();
}

bool TCZKEM::NextUser(std::string& enrollNumber, std::string& name, std::string& password, int& privilege,
                      bool& enabled) {
  if (!users_ || userCursor_ >= users_->size()) return Fail(kErrNone);
  const UserRecord& u = (*users_)[userCursor_++];
  enrollNumber = u.enrollNumber, name = u.name, password = u.password;
  privilege = u.privilege, enabled = u.enabled;
  lastCard_ = u.card == 0 ? "" : std::to_string(u.card);
  return Succeed();
}

bool TCZKEM::GetAllUserInfo(int, int& enrollNumber, std::string& name, std::string& password, int& privilege,
                            bool& enabled) {
  std::string text;
  if (!NextUser(text, name, password, privilege, enabled)) return false;
  enrollNumber = WholeNumber(text).value_or(0);
  return true;
}

bool TCZKEM::SSR_GetAllUserInfo(int, std::string& enrollNumber, std::string& name, std::string& password,
                                int& privilege, bool& enabled) {
  return NextUser(enrollNumber, name, password, privilege, enabled);
}

bool TCZKEM::GetUser(const std::string& enrollNumber, std::string& name, std::string& password, int& privilege,
                     bool& enabled) {
  const UserRecord* user = FindUser(enrollNumber);
  if (!user) return false;
  name = user->name, password = user->password, privilege = user->privilege, enabled = user->enabled;
  lastCard_ = user->card == 0 ? "" : std::to_string(user->card);
  return Succeed();
}

bool TCZKEM::GetUserInfo(int, int enrollNumber, std::string& name, std::string& password, int& privilege,
                         bool& enabled) {
  return GetUser(std::to_string(enrollNumber), name, password, privilege, enabled);
}

bool TCZKEM::SSR_GetUserInfo(int, const std::string& enrollNumber, std::string& name, std::string& password,
                             int& privilege, bool& enabled) {
  return GetUser(enrollNumber, name, password, privilege, enabled);
}

bool TCZKEM::SetUser(const std::string& enrollNumber, const std::string& name, const std::string& password,
                     int privilege, bool enabled) {
  if (!LoadUsers()) return false;
  const bool colour = Colour().value_or(false);
  if (enrollNumber.empty() || enrollNumber.size() > 23 || (!colour && !WholeNumber(enrollNumber)) ||
      privilege < 0 || privilege > 3)
    return Fail(kErrData);
  UserRecord user;
  std::uint16_t highest = 0;
  for (const auto& existing : *users_) {
    highest = std::max(highest, existing.uid);
    if (existing.enrollNumber == enrollNumber) user = existing;
  }
  if (user.uid == 0) {
    if (highest == 0xFFFF) return Fail(kErrCommand);
    user.uid = static_cast<std::uint16_t>(highest + 1);
    user.enrollNumber = enrollNumber;
  }
  user.name = name.substr(0, (colour ? kNameSizeColour : kNameSizeMono) - 1);
  user.password = password.substr(0, colour ? 8 : 5);
  user.privilege = privilege;
  user.enabled = enabled;
  if (cardForNextWrite_) user.card = *cardForNextWrite_;
  cardForNextWrite_.reset();
  if (!Simple(cmd::kUserWrq, EncodeUser(user, colour))) return false;
  users_.reset();
  return true;
}

bool TCZKEM::SetUserInfo(int, int enrollNumber, const std::string& name, const std::string& password,
                         int privilege, bool enabled) {
  return SetUser(std::to_string(enrollNumber), name, password, privilege, enabled);
}

bool TCZKEM::SSR_SetUserInfo(int, const std::string& enrollNumber, const std::string& name,
                             const std::string& password, int privilege, bool enabled) {
  return SetUser(enrollNumber, name, password, privilege, enabled);
}

bool TCZKEM::DeleteUser(const std::string& enrollNumber) {
  const UserRecord* user = FindUser(enrollNumber);
  if (!user) return false;
  Bytes data;
  PutU16(data, user->uid);
  if (!Simple(cmd::kDeleteUser, data)) return false;
  users_.reset();
  templates_.reset();
  return true;
}

bool TCZKEM::DeleteEnrollData(int, int enrollNumber, int, int backupNumber) {
  if (backupNumber != kWholeUser) return Fail(kErrUnsupported);
  return DeleteUser(std::to_string(enrollNumber));
}

bool TCZKEM::SSR_DeleteEnrollData(int, const std::string& enrollNumber, int backupNumber) {
  if (backupNumber != kWholeUser) return Fail(kErrUnsupported);
  return DeleteUser(enrollNumber);
}

bool TCZKEM::GetUserGroup(int, int enrollNumber, int& group) {
  const UserRecord* user = FindUser(std::to_string(enrollNumber));
  if (!user) return false;
  Bytes data;
  PutU16(data, user->uid);
  auto reply = Ask(cmd::kUserGrpRrq, data);
  if (!reply) return false;
  if (reply->data.empty()) return Fail(kErrData);
  group = reply->data[0];
  return true;
}

bool TCZKEM::SetUserGroup(int, int enrollNumber, int group) {
  if (group < 0 || group > 255) return Fail(kErrData);
  const UserRecord* user = FindUser(std::to_string(enrollNumber));
  if (!user) return false;
  Bytes data;
  PutU16(data, user->uid);
  data.push_back(static_cast<std::uint8_t>(group));
  if (!Simple(cmd::kUserGrpWrq, data)) return false;
  users_.reset();
  return true;
}

bool TCZKEM::SetUserTZStr(int, int enrollNumber, const std::string& zones) {
  const auto parsed = ParseZones(zones);
  if (!parsed) return Fail(kErrData);
  const UserRecord* user = FindUser(std::to_string(enrollNumber));
  if (!user) return false;
  return Simple(cmd::kUserTzWrq, EncodeUserZones({user->uid, true, (*parsed)[0], (*parsed)[1], (*parsed)[2]}));
}

bool TCZKEM::GetStrCardNumber(std::string& cardNumber) {
  cardNumber = lastCard_;
  return Succeed();
}

bool TCZKEM::SetStrCardNumber(const std::string& cardNumber) {
  const auto card = CardNumber(cardNumber);
  if (!card) return Fail(kErrData);
  cardForNextWrite_ = *card;
  return Succeed();
}

// Templates and faces.

bool TCZKEM::LoadTemplates() {
  if (templates_) return true;
  if (!RequireConnection()) return false;
  int error = kErrNone;
  const auto table = session_.ReadBuffered(cmd::kDbRrq, table::kFingerTemplates, 0, &error);
  if (!table) return Fail(error);
  const auto records = table->empty() ? std::optional<Bytes>(Bytes{}) : RecordsOfTable(*table);
  if (!records) return Fail(kErrData);
  auto entries = DecodeTemplateTable(*records);
  if (!entries) return Fail(kErrData);
  templates_ = std::move(*entries);
  return Succeed();
}

bool TCZKEM::ReadAllTemplate(int) {
  templates_.reset();
  return LoadTemplates();
}

bool TCZKEM::GetTemplate(const std::string& enrollNumber, int finger, int* flag, std::string& tmpData,
                         int& tmpLength) {
  const UserRecord* user = FindUser(enrollNumber);
  if (!user) return false;
  const auto entry = templates_ ? CachedTemplate(user->uid, finger) : ReadTemplate(user->uid, finger);
  if (!entry) return false;
  tmpData = TemplateText(entry->data);
  tmpLength = static_cast<int>(entry->data.size());
  if (flag) *flag = entry->flag;
  return Succeed();
}

std::optional<TemplateEntry> TCZKEM::CachedTemplate(std::uint16_t uid, int finger) {
  for (const auto& entry : *templates_)
    if (entry.uid == uid && entry.finger == finger) return entry;
  Fail(kErrNone);
  return std::nullopt;
}

std::optional<TemplateEntry> TCZKEM::ReadTemplate(std::uint16_t uid, int finger) {
  const auto reply = Ask(cmd::kGetUserTemp, UidFinger(uid, finger));
  if (!reply) {
    // The terminal refuses the read of a finger it does not hold.
    if (lastError_ == kErrCommand) Fail(kErrNone);
    return std::nullopt;
  }
  auto entry = reply->command == cmd::kData ? DecodeSingleTemplate(reply->data) : std::nullopt;
  if (!entry) {
    Fail(kErrData);
    return std::nullopt;
  }
  entry->uid = uid;
  entry->finger = finger;
  return entry;
}

bool TCZKEM::SetTemplate(const std::string& enrollNumber, int finger, int flag, const std::string& tmpData) {
  const auto data = TemplateBytes(tmpData);
  if (!data || data->size() > 0xFFFF - 6) return Fail(kErrData);
  const UserRecord* user = FindUser(enrollNumber);
  if (!user) return false;
  Bytes header = UidFinger(user->uid, finger);
  header.push_back(static_cast<std::uint8_t>(flag));
  PutU16(header, static_cast<std::uint16_t>(data->size()));
  if (!RequireConnection()) return false;
  if (!session_.SendLargeData(*data)) return Fail(session_.IsOpen() ? kErrCommand : kErrIo);
  const bool written = Simple(cmd::kTmpWrite, header);
  // The terminal keeps the uploaded data until it is released.
  if (session_.IsOpen()) session_.Exchange(cmd::kFreeData);
  if (!written) return false;
  templates_.reset();
  return true;
}

bool TCZKEM::DeleteTemplate(const std::string& enrollNumber, int finger) {
  const UserRecord* user = FindUser(enrollNumber);
  if (!user) return false;
  // One finger goes by the enrol number as text; the internal-number command
  // may take away every finger of the user, so it serves only terminals that
  // lack the first.
  Bytes byId;
  PutText(byId, enrollNumber, 24);
  byId.push_back(static_cast<std::uint8_t>(finger));
  const bool deleted = Simple(cmd::kDeleteFingerById, byId) ||
                       (lastError_ == kErrUnsupported && Simple(cmd::kDeleteUserTemp, UidFinger(user->uid, finger)));
  if (!deleted) return false;
  templates_.reset();
  return true;
}

bool TCZKEM::GetUserTmpStr(int, int enrollNumber, int finger, std::string& tmpData, int& tmpLength) {
  if (!IsFinger(finger)) return Fail(kErrData);
  return GetTemplate(std::to_string(enrollNumber), finger, nullptr, tmpData, tmpLength);
}

bool TCZKEM::SetUserTmpStr(int, int enrollNumber, int finger, const std::string& tmpData) {
  if (!IsFinger(finger)) return Fail(kErrData);
  return SetTemplate(std::to_string(enrollNumber), finger, 1, tmpData);
}

bool TCZKEM::SSR_GetUserTmpStr(int, const std::string& enrollNumber, int finger, std::string& tmpData,
                               int& tmpLength) {
  if (!IsFinger(finger)) return Fail(kErrData);
  return GetTemplate(enrollNumber, finger, nullptr, tmpData, tmpLength);
}

bool TCZKEM::SSR_SetUserTmpStr(int, const std::string& enrollNumber, int finger, const std::string& tmpData) {
  if (!IsFinger(finger)) return Fail(kErrData);
  return SetTemplate(enrollNumber, finger, 1, tmpData);
}

bool TCZKEM::GetUserTmpExStr(int, const std::string& enrollNumber, int finger, int& flag, std::string& tmpData,
                             int& tmpLength) {
  if (!IsFinger(finger)) return Fail(kErrData);
  return GetTemplate(enrollNumber, finger, &flag, tmpData, tmpLength);
}

bool TCZKEM::SetUserTmpExStr(int, const std::string& enrollNumber, int finger, int flag,
                             const std::string& tmpData) {
  if (!IsFinger(finger) || flag < 0 || flag > 255) return Fail(kErrData);
  return SetTemplate(enrollNumber, finger, flag, tmpData);
}

bool TCZKEM::DelUserTmp(int, int enrollNumber, int finger) {
  if (!IsFinger(finger)) return Fail(kErrData);
  return DeleteTemplate(std::to_string(enrollNumber), finger);
}

bool TCZKEM::SSR_DelUserTmpExt(int, const std::string& enrollNumber, int finger) {
  if (!IsFinger(finger)) return Fail(kErrData);
  return DeleteTemplate(enrollNumber, finger);
}

bool TCZKEM::GetUserFaceStr(int, const std::string& enrollNumber, int faceIndex, std::string& tmpData,
                            int& tmpLength) {
  if (faceIndex != kFaceIndex) return Fail(kErrData);
  return GetTemplate(enrollNumber, kFaceIndex, nullptr, tmpData, tmpLength);
}

bool TCZKEM::SetUserFaceStr(int, const std::string& enrollNumber, int faceIndex, const std::string& tmpData,
                            int) {
  if (faceIndex != kFaceIndex) return Fail(kErrData);
  return SetTemplate(enrollNumber, kFaceIndex, 1, tmpData);
}

bool TCZKEM::DelUserFace(int, const std::string& enrollNumber, int faceIndex) {
  if (faceIndex != kFaceIndex) return Fail(kErrData);
  return DeleteTemplate(enrollNumber, kFaceIndex);
}

// Access control.

bool TCZKEM::GetTZInfo(int, int tzIndex, std::string& tz) {
  if (tzIndex <= 0) return Fail(kErrData);
  auto reply = Ask(cmd::kTzRrq, U32Data(static_cast<std::uint32_t>(tzIndex)));
  if (!reply) return false;
  const auto text = DecodeTimeZone(reply->data);
  if (!text) return Fail(kErrData);
  tz = *text;
  return true;
}

bool TCZKEM::SetTZInfo(int, int tzIndex, const std::string& tz) {
  if (tzIndex <= 0) return Fail(kErrData);
  const auto data = EncodeTimeZone(tzIndex, tz);
  if (!data) return Fail(kErrData);
  return Simple(cmd::kTzWrq, *data);
}

std::optional<GroupZones> TCZKEM::ReadGroup(int group) {
  if (group <= 0 || group > 255) {
    Fail(kErrData);
    return std::nullopt;
  }
  auto reply = Ask(cmd::kGrpTzRrq, U32Data(static_cast<std::uint32_t>(group)));
  if (!reply) return std::nullopt;
  auto zones = DecodeGroupZones(reply->data);
  if (!zones) Fail(kErrData);
  return zones;
}

bool TCZKEM::GetGroupTZStr(int, int group, std::string& zones) {
  const auto read = ReadGroup(group);
  if (!read) return false;
  zones = JoinZones(read->tz1, read->tz2, read->tz3);
  return true;
}

bool TCZKEM::SSR_GetGroupTZ(int, int group, int& tz1, int& tz2, int& tz3, int& holidays, int& verifyStyle) {
  const auto read = ReadGroup(group);
  if (!read) return false;
  tz1 = read->tz1, tz2 = read->tz2, tz3 = read->tz3, holidays = read->holidays, verifyStyle = read->verifyStyle;
  return true;
}

bool TCZKEM::SSR_SetGroupTZ(int, int group, int tz1, int tz2, int tz3, int holidays, int verifyStyle) {
  if (group <= 0 || group > 255) return Fail(kErrData);
  return Simple(cmd::kGrpTzWrq, EncodeGroupZones({group, tz1, tz2, tz3, holidays, verifyStyle}));
}

bool TCZKEM::SetGroupTZStr(int machineNumber, int group, const std::string& zones) {
  const auto parsed = ParseZones(zones);
  if (!parsed) return Fail(kErrData);
  // The plain call carries only the zones: the group keeps its other settings.
  const auto current = ReadGroup(group);
  if (!current) return false;
  return SSR_SetGroupTZ(machineNumber, group, (*parsed)[0], (*parsed)[1], (*parsed)[2], current->holidays,
                        current->verifyStyle);
}

bool TCZKEM::ACUnlock(int, int delay) {
  if (delay < 0) return Fail(kErrData);
  return Simple(cmd::kUnlock, U32Data(static_cast<std::uint32_t>(delay)));
}

bool TCZKEM::SSR_SetShortkey(int shortKeyId, int shortKeyFun, int stateCode, const std::string& stateName,
                             int stateAutoChange, const std::string& stateAutoChangeTime) {
  if (shortKeyId < 1 || shortKeyId > kMaxShortKeys || stateName.find('\0') != std::string::npos ||
      stateAutoChangeTime.find(',') != std::string::npos)
    return Fail(kErrData);
  return WriteOption(ShortKeyOptionName(shortKeyId),
                     EncodeShortKey({shortKeyFun, stateCode, stateName, stateAutoChange, stateAutoChangeTime}));
}

bool TCZKEM::SSR_GetShortkey(int shortKeyId, int& shortKeyFun, int& stateCode, std::string& stateName,
                             int& stateAutoChange, std::string& stateAutoChangeTime) {
  if (shortKeyId < 1 || shortKeyId > kMaxShortKeys) return Fail(kErrData);
  const auto text = ReadOption(ShortKeyOptionName(shortKeyId));
  if (!text) return false;
  const auto key = DecodeShortKey(*text);
  if (!key) return Fail(kErrData);
  shortKeyFun = key->function;
  stateCode = key->stateCode;
  stateName = key->stateName;
  stateAutoChange = key->autoChange;
  stateAutoChangeTime = key->autoChangeTime;
  return Succeed();
}

// Enrolment.

bool TCZKEM::StartEnrollEx(const std::string& enrollNumber, int finger, int flag) {
  if (!IsFinger(finger) || enrollNumber.empty() || enrollNumber.size() > 23) return Fail(kErrData);
  Bytes data;
  PutText(data, enrollNumber, 24);
  data.push_back(static_cast<std::uint8_t>(finger));
  data.push_back(static_cast<std::uint8_t>(flag));
  if (!Simple(cmd::kStartEnroll, data)) return false;
  templates_.reset();
  enrolling_ = {0, 0, enrollNumber, finger};
  return true;
}

bool TCZKEM::StartEnroll(int enrollNumber, int finger) {
  return StartEnrollEx(std::to_string(enrollNumber), finger, 0);
}

void TCZKEM::DispatchEnrollment(const Bytes& data) {
  auto event = DecodeEnrollEvent(data);
  if (!event) return;
  // A failure carries only its result, and the event's number field is
  // shorter than a colour terminal's: the enrolment asked for names them.
  const bool ours = event->enrollNumber.empty() ||
                    enrolling_.enrollNumber.compare(0, event->enrollNumber.size(), event->enrollNumber) == 0;
  if (ours && !enrolling_.enrollNumber.empty()) {
    event->enrollNumber = enrolling_.enrollNumber;
    if (event->finger < 0) event->finger = enrolling_.finger;
  }
  templates_.reset();
  const std::string& id = event->enrollNumber;
  if (OnEnrollFingerEx) OnEnrollFingerEx(id, event->finger, event->result, event->templateSize);
  if (OnEnrollFinger) OnEnrollFinger(WholeNumber(id).value_or(0), event->finger, event->result, event->templateSize);
}

void TCZKEM::Dispatch(const Packet& event) {
  const Bytes& d = event.data;
  switch (event.session) {
    case event::kFingerFeature:
      // The score comes as one byte on some terminals, as a 16-bit number on others.
      if (!d.empty() && OnFingerFeature) OnFingerFeature(d.size() == 1 ? d[0] : GetU16(d.data()));
      break;
    case event::kEnrollFinger:
      DispatchEnrollment(d);
      break;
    case event::kHidNum:
      if (d.size() >= 4 && OnHIDNum) OnHIDNum(static_cast<int>(GetU32(d.data())));
      break;
    default:
      break;
  }
}

int TCZKEM::PollEvents(int timeoutMs) {
  int delivered = 0;
  auto wait = std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  // Bounded: a burst of events is delivered, then control returns to the window.
  while (delivered < 100) {
    auto event = session_.NextEvent(wait);
    if (!event) break;
    Dispatch(*event);
    ++delivered;
    wait = std::chrono::milliseconds(0);
  }
  return delivered;
}

}  // namespace marvek::zkem
