// A terminal user moved between the database's record and one connected
// terminal: user data with card, fingerprints, face and access profile
// written; user data, fingerprints and face read back; the user, one finger
// or the face deleted. Which SDK call serves depends on the terminal (colour
// screen or not, algorithm, firmware), told by its identity. Nothing here
// locks the terminal or touches the database: callers bracket and store.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TerminalConnection.h"
#include "TerminalUserRecord.h"

namespace marvek::zkteco {

inline constexpr int kFaceIndex = 50;
inline constexpr std::size_t kTerminalNameLength = 23;

struct TerminalUserInfo {
  std::string name;  // cut to what the terminal keeps
  std::string password;
  int privilege = 0;
  std::string card;  // written only on a terminal that reads cards
};

// The column family (9 or 10) that a terminal's fingers are stored in.
int StoredAlgorithm(const zkem::TerminalIdentity& terminal);
// The template of a stored finger to send: the fifth line of a five-line
// text of the terminal's algorithm column; empty when there is none.
std::string TemplateToWrite(const StoredFingers& fingers, int finger, int algorithm);
// A template the terminal gave, stored with the device lines of the terminal.
std::string StoredTextOf(const zkem::TerminalIdentity& terminal, const std::string& templateText);

// The user's name, password, privilege and (card terminals) card.
bool WriteUserInfo(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, const TerminalUserInfo& user);
// Deletes the user's ten fingers on the terminal, then writes each stored
// finger; onFailure is told each finger whose write failed, and the rest go on.
void WriteFingers(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, const StoredFingers& fingers,
                  const std::function<void(int finger)>& onFailure);
bool WriteFace(zkem::TCZKEM& sdk, int id, const std::string& templateText);
// Group mode: the group (1 when 0); else the three zones (each 1 when 0).
// Nothing on a terminal without access control. Results are not reported.
void WriteAccessProfile(zkem::TCZKEM& sdk, int id, bool byGroup, int group, const std::array<int, 3>& zones);

// A synchronised user's own access, on colour-screen terminals with access
// control only: the group when both the group mode and the group are above 0,
// the three zones as stored (0:0:0 too) when the mode is 0, else nothing.
enum class UserAccessWrite { Skipped, Written, GroupRefused, ZonesRefused };
UserAccessWrite WriteUserAccess(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id,
                                int marvekPorGrupo, int group, const std::array<int, 3>& zones);
// The line for a finger the terminal refused, naming the terminal kind, the
// firmware as shown and the algorithm.
std::string TemplateRefusedText(const zkem::TerminalIdentity& terminal);
// The user numbers the terminal holds; none when they cannot be read.
std::optional<std::vector<int>> ReadTerminalUserIds(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal);

struct TerminalUserRead {
  std::string name, password;
  int privilege = 0;
  bool enabled = true;
};
std::optional<TerminalUserRead> ReadUserInfo(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id);
int ReadUserGroup(zkem::TCZKEM& sdk, int id);
// One finger's template by the terminal's algorithm; none when the terminal has no such finger.
std::optional<std::string> ReadFingerTemplate(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id,
                                              int finger);
// The user's ten fingers as the terminal holds them, empty for a finger it
// does not hold; none when a read failed, so that the stored set is kept.
std::optional<std::array<std::string, kFingerCount>> ReadFingerSet(zkem::TCZKEM& sdk,
                                                                   const zkem::TerminalIdentity& terminal, int id);
// Whether the terminal's fingers can be read back into the record: not
// algorithm 12, whose templates the record has no columns for.
bool CanReadFingers(const zkem::TerminalIdentity& terminal);
std::optional<std::string> ReadFace(zkem::TCZKEM& sdk, int id);

struct ListedTerminalUser {
  int id = 0;  // 0 for an enrol number that is not a whole number
  std::string name, password;
  int privilege = 0;
  bool enabled = true;
  std::string card;
};
// Every user the terminal holds, in the terminal's order; the cards too when withCards.
std::vector<ListedTerminalUser> ReadAllUsers(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal,
                                             bool withCards);
// The user's name (cut), password, privilege and enabled state; the card stays as the terminal has it.
bool WriteUserState(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, const TerminalUserInfo& user,
                    bool enabled);
// After a read that answered false: whether the terminal just does not hold
// the item (no data), rather than having failed.
bool NothingHeld(zkem::TCZKEM& sdk);

bool DeleteUser(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id);
bool DeleteFinger(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, int finger);
bool DeleteFace(zkem::TCZKEM& sdk, int id);

}  // namespace marvek::zkteco
