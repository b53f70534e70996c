/*
 * Builds ready-made states for an emulated terminal and keeps states in a tab-separated text file,
 * one record per line with the kind of record in the first field. SaveState flattens a state into
 * such lines; LoadState splits them again and passes each to ReadLine, which picks the target by
 * kind. The two sides share no table, so a kind or field added, moved or renamed on one side needs
 * the same change on the other. ExampleStateAt starts from ExampleState and replaces only the
 * address, port and identity.
 */
#include "TerminalState.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "DateTime.h"
#include "TCZKEM.h"
#include "Text.h"

namespace marvek::zkem::emulator {

namespace {

// Fields are tab-separated; texts lose any tab or line break they carried.
std::string Clean(const std::string& text) {
  // Each separator becomes one space, so the length stays the same. Left in, a tab in a user's
  // name would shift every later field of that line, and a line break would split the record in
  // two. The change is lasting: loading does not bring the tab back.
  std::string out = text;
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

std::string TimeText(const TimeParts& t) {
  return DateTime::FromParts(t.year, t.month, t.day, t.hour, t.minute, t.second).Format("yyyy/MM/dd HH:mm:ss");
}

TimeParts ParseTime(const std::string& text) {
  // The file holds dates with slashes, while the parser is given dashes: "2026/12/01 08:02:15" is
  // passed on as "2026-12-01 08:02:15".
  std::string iso = text;
  for (char& c : iso)
    if (c == '/') c = '-';
  const DateTime d = DateTime::Parse(iso);
  return {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second()};
}

long long Number(const std::vector<std::string>& fields, std::size_t index) {
  if (index >= fields.size()) throw std::invalid_argument("missing field");
  // std::stoll stops quietly at the first character that is no digit, so "12x" would give 12 with
  // used at 2. Comparing used with the length of 3 refuses it. An empty field makes std::stoll
  // itself throw.
  std::size_t used = 0;
  const long long value = std::stoll(fields[index], &used);
  if (used != fields[index].size()) throw std::invalid_argument("not a number");
  return value;
}

// The reference points into fields and lives no longer than that vector.
const std::string& Field(const std::vector<std::string>& fields, std::size_t index) {
  if (index >= fields.size()) throw std::invalid_argument("missing field");
  return fields[index];
}

// Needs at least one field; LoadState skips empty lines before calling. Surplus fields are
// ignored, while a missing one throws.
void ReadLine(TerminalState& s, const std::vector<std::string>& f) {
  const std::string& kind = f[0];
  auto text = [&](std::size_t i) { return Field(f, i); };
  auto num = [&](std::size_t i) { return Number(f, i); };
  // Single settings are overwritten, so the last line of a kind wins; users, templates, punches
  // and log entries are appended, duplicates included.
  if (kind == "address") s.address = text(1);
  else if (kind == "port") s.port = static_cast<int>(num(1));
  else if (kind == "serial") s.serial = text(1);
  else if (kind == "product") s.productCode = text(1);
  else if (kind == "firmware") s.firmware = text(1);
  else if (kind == "colour") s.colour = num(1) != 0;
  else if (kind == "udponly") s.udpOnly = num(1) != 0;
  else if (kind == "functionkeys") s.functionKeys = num(1) != 0;
  else if (kind == "algorithm") s.algorithm = static_cast<int>(num(1));
  else if (kind == "cardfun") s.cardFun = static_cast<int>(num(1));
  else if (kind == "acfun") s.acFun = static_cast<int>(num(1));
  else if (kind == "commkey") s.commKey = static_cast<std::uint32_t>(num(1));
  else if (kind == "ip") s.ipAddress = text(1);
  else if (kind == "mac") s.mac = text(1);
  else if (kind == "pinwidth") s.pinWidth = static_cast<int>(num(1));
  else if (kind == "deletebyid") s.deleteFingerById = num(1) != 0;
  else if (kind == "punchsize") s.punchRecordSize = static_cast<std::size_t>(num(1));
  else if (kind == "clockoffset") s.clockOffsetSeconds = num(1);
  else if (kind == "facecapacity") s.faceCapacity = static_cast<int>(num(1));
  else if (kind == "unlock") s.unlockLog.push_back({static_cast<int>(num(1)), ParseTime(text(2))});
  else if (kind == "user") {
    // Filled locally and appended only once all twelve values have parsed, so a bad line adds no
    // half-read user.
    EmulatedUser u;
    u.uid = static_cast<std::uint16_t>(num(1));
    u.enrollNumber = text(2), u.name = text(3), u.password = text(4);
    u.privilege = static_cast<int>(num(5)), u.enabled = num(6) != 0;
    u.card = static_cast<std::uint32_t>(num(7)), u.group = static_cast<int>(num(8));
    u.ownZones = num(9) != 0;
    u.tz1 = static_cast<int>(num(10)), u.tz2 = static_cast<int>(num(11)), u.tz3 = static_cast<int>(num(12));
    s.users.push_back(u);
  } else if (kind == "template") {
    const auto data = TemplateBytes(text(4));
    if (!data) throw std::invalid_argument("template is not Base64");
    s.templates.push_back({text(1), static_cast<int>(num(2)), static_cast<int>(num(3)), *data});
  } else if (kind == "punch") {
    s.punches.push_back({text(1), static_cast<int>(num(2)), static_cast<int>(num(3)), ParseTime(text(4)),
                         static_cast<int>(num(5))});
  } else if (kind == "oplog") {
    s.opLog.push_back({static_cast<int>(num(1)), static_cast<int>(num(2)), static_cast<int>(num(3)),
                       static_cast<int>(num(4)), static_cast<int>(num(5)), static_cast<int>(num(6)),
                       ParseTime(text(7))});
  } else if (kind == "timezone") {
    s.timeZones[static_cast<int>(num(1))] = text(2);
  } else if (kind == "group") {
    // The group number serves both as the map key and as the first member of the value, and a
    // repeated number replaces the earlier group.
    const int g = static_cast<int>(num(1));
    s.groups[g] = {g, static_cast<int>(num(2)), static_cast<int>(num(3)), static_cast<int>(num(4)),
                   static_cast<int>(num(5)), static_cast<int>(num(6))};
  } else if (kind == "option") {
    // A line with just the name is accepted and stores an empty value, where other kinds would
    // throw for the missing field.
    s.options[text(1)] = f.size() > 2 ? f[2] : "";
  } else if (kind == "fault-drop") {
    s.faults.dropDuringLogRead = num(1) != 0;
  } else if (kind == "fault-badrecord") {
    s.faults.badRecord = static_cast<int>(num(1));
  } else {
    throw std::invalid_argument("unknown line kind");
  }
}

}  // namespace

// The serial and MAC come from the port passed in, so port 0 yields the suffix "P0" whichever port
// is bound later.
TerminalState ExampleStateAt(bool colour, const std::string& address, int port) {
  TerminalState s = ExampleState(colour);
  s.address = address;
  s.ipAddress = address;  // the terminal reports the address it is served on
  s.port = port;
  // The address's last three bytes (a name counts by its hash) and the port.
  in_addr parsed{};
  const std::uint32_t host = ::inet_pton(AF_INET, address.c_str(), &parsed) == 1
                                 ? ntohl(parsed.s_addr)
                                 : static_cast<std::uint32_t>(std::hash<std::string>{}(address));
  const int b = (host >> 16) & 0xff, c = (host >> 8) & 0xff, d = host & 0xff;
  char serial[32], mac[32];
  std::snprintf(serial, sizeof serial, "%03d%03d%03d", b, c, d);
  s.serial = (colour ? "EMUTFT" : "EMUBW") + std::string(serial) + (port == 4370 ? "" : "P" + std::to_string(port));
  // A locally administered address: never one a maker gave out.
  std::snprintf(mac, sizeof mac, "02:%02X:%02X:%02X:%02X:%02X", b, c, d, (port >> 8) & 0xff, port & 0xff);
  s.mac = mac;
  return s;
}

TerminalState ExampleState(bool colour) {
  TerminalState s;
  s.colour = colour;
  s.serial = colour ? "EMUTFT0001" : "EMUBW00001";
  s.productCode = colour ? "EMU-TFT" : "EMU-BW";
  s.punchRecordSize = colour ? kAttSizeText : kAttSizeNumeric;
  s.faceCapacity = colour ? 400 : 0;
  s.functionKeys = colour;
  s.timeZones[1] = "00002359000023590000235900002359000023590000235900002359";
  // Group 1 uses time zone 1, set just above, and both example users belong to this group.
  s.groups[1] = {1, 1, 0, 0, 0, 0};
  s.options = {{"DeviceID", "1"},  {"Language", "1"},  {"IdleMinute", "0"},
               {"LockOn", "5"},    {"NetMask", "255.255.255.0"}, {"GATEIPAddress", "0.0.0.0"},
               {"~OS", "1"}};
  s.users.push_back({{1, "1", "Administrador", "", 3, true, 0, 1}, false, 0, 0, 0});
  s.users.push_back({{2, "25", "Ana Torres", "", 0, true, 12345, 1}, false, 0, 0, 0});
  // Punches refer to a user by enroll number, "25" here, not by the uid, which is 2.
  s.punches.push_back({"25", 1, 0, {2026, 12, 1, 8, 2, 15}, 0});
  s.punches.push_back({"25", 1, 1, {2026, 12, 1, 17, 31, 40}, 0});
  s.opLog.push_back({1, 0, 0, 0, 0, 0, {2026, 12, 1, 7, 0, 0}});
  return s;
}

// The whole text is composed in memory first, because opening the file erases its former content.
void SaveState(const TerminalState& s, const std::string& path) {
  std::ostringstream out;
  out << "address\t" << Clean(s.address) << "\nport\t" << s.port << "\nserial\t" << Clean(s.serial)
      << "\nproduct\t" << Clean(s.productCode) << "\nfirmware\t" << Clean(s.firmware) << "\ncolour\t"
      << (s.colour ? 1 : 0) << "\nudponly\t" << (s.udpOnly ? 1 : 0) << "\nfunctionkeys\t" << (s.functionKeys ? 1 : 0) << "\nalgorithm\t" << s.algorithm << "\ncardfun\t" << s.cardFun << "\nacfun\t"
      << s.acFun << "\ncommkey\t" << s.commKey << "\nip\t" << Clean(s.ipAddress) << "\nmac\t" << Clean(s.mac) << "\npinwidth\t" << s.pinWidth << "\ndeletebyid\t" << (s.deleteFingerById ? 1 : 0) << "\npunchsize\t"
      << s.punchRecordSize << "\nclockoffset\t" << s.clockOffsetSeconds << "\nfacecapacity\t" << s.faceCapacity
      << "\nfault-drop\t" << (s.faults.dropDuringLogRead ? 1 : 0) << "\nfault-badrecord\t" << s.faults.badRecord
      << "\n";
  for (const auto& u : s.users)
    out << "user\t" << u.uid << '\t' << Clean(u.enrollNumber) << '\t' << Clean(u.name) << '\t'
        << Clean(u.password) << '\t' << u.privilege << '\t' << (u.enabled ? 1 : 0) << '\t' << u.card << '\t'
        << u.group << '\t' << (u.ownZones ? 1 : 0) << '\t' << u.tz1 << '\t' << u.tz2 << '\t' << u.tz3 << '\n';
  // The template goes out as Base64 text, which ReadLine decodes with TemplateBytes.
  for (const auto& t : s.templates)
    out << "template\t" << Clean(t.enrollNumber) << '\t' << t.finger << '\t' << t.flag << '\t'
        << TemplateText(t.data) << '\n';
  for (const auto& p : s.punches)
    out << "punch\t" << Clean(p.enrollNumber) << '\t' << p.verifyMode << '\t' << p.inOutMode << '\t'
        << TimeText(p.time) << '\t' << p.workCode << '\n';
  for (const auto& o : s.opLog)
    out << "oplog\t" << o.admin << '\t' << o.operation << '\t' << o.params1 << '\t' << o.params2 << '\t'
        << o.params3 << '\t' << o.params4 << '\t' << TimeText(o.time) << '\n';
  for (const auto& u : s.unlockLog) out << "unlock\t" << u.delay << '\t' << TimeText(u.time) << '\n';
  for (const auto& [index, text] : s.timeZones) out << "timezone\t" << index << '\t' << Clean(text) << '\n';
  for (const auto& [index, g] : s.groups)
    out << "group\t" << index << '\t' << g.tz1 << '\t' << g.tz2 << '\t' << g.tz3 << '\t' << g.holidays << '\t'
        << g.verifyStyle << '\n';
  for (const auto& [name, value] : s.options) out << "option\t" << Clean(name) << '\t' << Clean(value) << '\n';
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  // Also catches a failed open, since writing to an unopened stream sets its fail state.
  if (!file) throw std::runtime_error("cannot write " + path);
}

TerminalState LoadState(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  TerminalState s;
  // Drops any default options, so only those named in the file remain. Other settings the file
  // leaves out keep their defaults.
  s.options.clear();
  std::string line;
  // Skipped lines are counted too, so the number in an error message matches the one an editor
  // shows.
  for (int number = 1; std::getline(file, line); ++number) {
    // Binary mode keeps the carriage return of files with Windows line ends; left on, it would
    // turn a last field into "4370\r", which Number refuses.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    try {
      ReadLine(s, Split(line, '\t'));
    } catch (const std::exception& e) {
      // Puts path and line number before the cause, as in "state.txt:3: not a number". One bad
      // line ends the load, and the partly filled state is discarded.
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return s;
}

}  // namespace marvek::zkem::emulator
