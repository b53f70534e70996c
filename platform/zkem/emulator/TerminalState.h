// Everything an emulated terminal holds: identity, functions, key, clock,
// users, templates and faces, logs, time zones and groups, settings, the
// faults to inject, and what clients did to it (for tests to check). It can
// be saved to and loaded from a text file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZkRecords.h"

namespace marvek::zkem::emulator {

struct EmulatedUser : UserRecord {
  bool ownZones = false;
  int tz1 = 0, tz2 = 0, tz3 = 0;
};

// Finger 0-9, or 50 for the face.
struct EmulatedTemplate {
  std::string enrollNumber;
  int finger = 0;
  int flag = 1;
  Bytes data;
};

struct Faults {
  // Close the connection in the middle of the punch table's transfer.
  bool dropDuringLogRead = false;
  // Hand out the punch at this position with an impossible date (-1: none).
  int badRecord = -1;
  // Close the connection when a client asks for one template (a terminal switched off mid-enrolment).
  bool dropOnTemplateRead = false;
  // Close the connection at each user write once this many users were written (a terminal switched off in the
  // middle of a synchronisation); -1: never.
  int dropAfterUserWrites = -1;
  // Commands answered with an error, and settings whose writes are refused.
  std::set<std::uint16_t> refusedCommands;
  std::set<std::string> refusedOptions;
};

// One door opening a client asked for: the seconds and the terminal's time.
struct UnlockRecord {
  int delay = 0;
  TimeParts time;
};

struct TerminalState {
  std::string address = "127.0.0.1";
  int port = 4370;
  std::string serial = "EMU0000001";
  std::string productCode = "EMU-BW";
  std::string firmware = "Ver 6.60 Apr 28 2017";
  bool colour = false;
  // An older black-and-white terminal that answers over UDP only.
  bool udpOnly = false;
  int algorithm = 10;
  int cardFun = 2;  // 0 none, 1 cards only, 2 cards and fingerprints
  int acFun = 15;   // 0 no access control
  std::uint32_t commKey = 0;
  std::string ipAddress = "127.0.0.1";
  std::string mac = "00:17:61:00:00:01";
  int pinWidth = 9;  // digits of an enrol number
  // Older firmware lacks the one-finger delete by enrol number.
  bool deleteFingerById = true;
  std::size_t punchRecordSize = kAttSizeNumeric;
  std::int64_t clockOffsetSeconds = 0;
  int faceCapacity = 0;  // above 0: a face terminal
  int userCapacity = 3000, fingerCapacity = 3000, punchCapacity = 100000;
  // Colour-screen terminals keep function keys; the others refuse them.
  bool functionKeys = true;
  std::vector<EmulatedUser> users;
  std::vector<EmulatedTemplate> templates;
  std::vector<AttRecord> punches;
  std::vector<OpLogRecord> opLog;
  std::map<int, std::string> timeZones;
  std::map<int, GroupZones> groups;
  std::map<std::string, std::string> options;
  // Score of each of the three placements of an enrolment (terminals report 100 for a good one).
  std::vector<int> enrollScores{100, 100, 100};
  int enrollResult = 0;
  // Cards held to the reader and not yet reported (EnrolmentSide.h).
  std::vector<std::uint32_t> presentedCards;
  Faults faults;
  // What clients did.
  bool deviceEnabled = true;
  int refreshCount = 0;
  int restartCount = 0;
  int unlockCount = 0;
  int lastUnlockDelay = -1;
  std::vector<UnlockRecord> unlockLog;  // every door opening, in order
  int connectionCount = 0;
  int userWrites = 0;
};

// A terminal ready for demonstrations: colour-screen or black-and-white.
TerminalState ExampleState(bool colour);
// The sample terminal at an address and port, with a serial and a MAC of its
// own made from them, as no two real terminals share theirs.
TerminalState ExampleStateAt(bool colour, const std::string& address, int port);

void SaveState(const TerminalState& state, const std::string& path);
// Throws std::runtime_error naming the line that cannot be read.
TerminalState LoadState(const std::string& path);

}  // namespace marvek::zkem::emulator
