/*
 * Carries users to and from a connected terminal by way of the SDK object the caller passes in.
 * The terminal's identity picks the call: colour-screen models mostly take the user number as text
 * through the SSR_ calls, the others as an integer. Failures come back as false, an empty optional
 * or a result value, and nothing is retried. The SDK keeps only its last error, so NothingHeld, or
 * a caller wanting the code, must ask right after the call that failed.
 */
#include "TerminalUserTransfer.h"

#include <sstream>

#include "Text.h"
#include "ZkErrors.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr int kMachine = 1;
constexpr int kWholeUser = 12;  // backup number of DeleteEnrollData: the user with everything

// Zones below 1 are sent as 1: {3, 0, 5} becomes "3:1:5". WriteUserAccess does not use this, since
// it sends the zones as stored.
std::string Zones(const std::array<int, 3>& zones) {
  std::string text;
  for (int z : zones) text += (text.empty() ? "" : ":") + std::to_string(z > 0 ? z : 1);
  return text;
}

}  // namespace

// Any algorithm other than 10 falls to the columns of 9.
int StoredAlgorithm(const zkem::TerminalIdentity& terminal) { return terminal.zkAlgoritmo == 10 ? 10 : 9; }

std::string TemplateToWrite(const StoredFingers& fingers, int finger, int algorithm) {
  // Guards the array index below; a number that is no finger counts as having no template.
  if (!IsFingerNumber(finger)) return {};
  const std::string& stored = algorithm == 10 ? fingers.template10[finger] : fingers.template9[finger];
  const auto read = ReadStoredTemplate(stored);
  // A stored text that cannot be parsed gives an empty template, which WriteFingers skips.
  return read ? read->templateText : std::string();
}

std::string StoredTextOf(const zkem::TerminalIdentity& terminal, const std::string& templateText) {
  // This result only decides whether there is anything to store; the text put in the record is
  // templateText as given.
  const std::string bare = TemplateToStore(templateText);
  if (bare.empty()) return {};
  return StoredTemplateText(
      {{terminal.modelo, terminal.productVersion, terminal.serial, terminal.engineVersion}, templateText});
}

bool WriteUserInfo(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, const TerminalUserInfo& user) {
  // Trimming comes before the cut, so that leading spaces do not use up the characters the
  // terminal keeps.
  const std::string name = FirstCharacters(Trim(user.name), kTerminalNameLength);
  // The card has to be set before the user is written: the SDK holds it and sends it with the next
  // user info call.
  if (terminal.cardFun == 1 || terminal.cardFun == 2) sdk.SetStrCardNumber(user.card);
  if (terminal.isTFTMachine)
    return sdk.SSR_SetUserInfo(kMachine, std::to_string(id), name, user.password, user.privilege, true);
  return sdk.SetUserInfo(kMachine, id, name, user.password, user.privilege, true);
}

void WriteFingers(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, const StoredFingers& fingers,
                  const std::function<void(int finger)>& onFailure) {
  const std::string text = std::to_string(id);
  // Deletion results are ignored, so a finger that could not be deleted does not stop the rest.
  // Fingers without a usable stored template are not written again, so the terminal ends up
  // following the record.
  for (int f = 0; f < kFingerCount; ++f) {
    if (terminal.isTFTMachine) sdk.SSR_DelUserTmpExt(kMachine, text, f);
    else sdk.DelUserTmp(kMachine, id, f);
  }
  const int algorithm = StoredAlgorithm(terminal);
  for (int f = 0; f < kFingerCount; ++f) {
    const std::string templ = TemplateToWrite(fingers, f, algorithm);
    if (templ.empty()) continue;
    bool ok = false;
    // On a colour-screen terminal the firmware version decides between the extended and the plain
    // call; on the others the algorithm does. A non-colour terminal with algorithm 9 therefore
    // gets SetUserTmpStr with the integer id.
    if (terminal.isTFTMachine) {
      ok = terminal.firmwareVersion >= zkem::kExtendedTemplatesFirmware ? sdk.SetUserTmpExStr(kMachine, text, f, 1, templ)
                                                          : sdk.SSR_SetUserTmpStr(kMachine, text, f, templ);
    } else {
      ok = algorithm == 10 ? sdk.SetUserTmpExStr(kMachine, text, f, 1, templ) : sdk.SetUserTmpStr(kMachine, id, f, templ);
    }
    // The callback may be empty, and calling an empty std::function would throw.
    if (!ok && onFailure) onFailure(f);
  }
}

bool WriteFace(zkem::TCZKEM& sdk, int id, const std::string& templateText) {
  const std::string templ = Trim(templateText);
  // The length sent must be that of the trimmed text, not of the argument.
  return sdk.SetUserFaceStr(kMachine, std::to_string(id), kFaceIndex, templ, static_cast<int>(templ.size()));
}

void WriteAccessProfile(zkem::TCZKEM& sdk, int id, bool byGroup, int group, const std::array<int, 3>& zones) {
  // Starting at -1 keeps an unanswered query apart from a reported 0. Only 0 stops the write here,
  // whereas WriteUserAccess also skips on -1.
  int acFun = -1;
  sdk.GetACFun(acFun);
  if (acFun == 0) return;
  if (byGroup) sdk.SetUserGroup(kMachine, id, group > 0 ? group : 1);
  else sdk.SetUserTZStr(kMachine, id, Zones(zones));
}

UserAccessWrite WriteUserAccess(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id,
                                int marvekPorGrupo, int group, const std::array<int, 3>& zones) {
  if (!terminal.isTFTMachine) return UserAccessWrite::Skipped;
  int acFun = -1;
  sdk.GetACFun(acFun);
  if (acFun <= 0) return UserAccessWrite::Skipped;
  UserAccessWrite result = UserAccessWrite::Skipped;
  // Mode 1 with group 2 writes the group; mode 1 with group 0 writes nothing, and the result stays
  // Skipped. The zones go out only when the mode is exactly 0.
  if (group > 0 && marvekPorGrupo > 0) {
    result = sdk.SetUserGroup(kMachine, id, group) ? UserAccessWrite::Written : UserAccessWrite::GroupRefused;
  } else if (marvekPorGrupo == 0) {
    result = sdk.SetUserTZStr(kMachine, id, zkem::JoinZones(zones[0], zones[1], zones[2])) ? UserAccessWrite::Written
                                                                                         : UserAccessWrite::ZonesRefused;
  }
  // Runs after a refused write too; only Skipped leaves the terminal without a refresh.
  if (result != UserAccessWrite::Skipped) sdk.RefreshData(kMachine);
  return result;
}

std::string TemplateRefusedText(const zkem::TerminalIdentity& terminal) {
  std::ostringstream firmware;
  firmware << zkem::FirmwareLevel(terminal.productVersion);
  return std::string("Error al actualizar el template, TFT: ") + (terminal.isTFTMachine ? "Si" : "No") +
         ", Firmware: " + firmware.str() + ", Algoritmo: " + (StoredAlgorithm(terminal) == 10 ? "10" : "9");
}

std::optional<std::vector<int>> ReadTerminalUserIds(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal) {
  // Loads the user list into the SDK, which the loops below then step through. When it fails,
  // error 0 means a terminal without users, and any other code returns no value, so that a failed
  // read is not taken for an empty terminal.
  if (!sdk.ReadAllUserID(kMachine)) {
    int error = 0;
    sdk.GetLastError(error);
    if (error != 0) return std::nullopt;
    return std::vector<int>{};  // a terminal without users
  }
  std::vector<int> ids;
  std::string name, password, text;
  int privilege = 0, number = 0;
  bool enabled = true;
  if (terminal.isTFTMachine) {
    // A user number that is not a whole number is dropped here, while ReadAllUsers keeps that user
    // with id 0.
    while (sdk.SSR_GetAllUserInfo(kMachine, text, name, password, privilege, enabled))
      if (const auto id = zkem::WholeNumber(Trim(text))) ids.push_back(*id);
  } else {
    while (sdk.GetAllUserInfo(kMachine, number, name, password, privilege, enabled)) ids.push_back(number);
  }
  return ids;
}

std::optional<TerminalUserRead> ReadUserInfo(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id) {
  TerminalUserRead user;
  const bool ok = terminal.isTFTMachine
                      ? sdk.SSR_GetUserInfo(kMachine, std::to_string(id), user.name, user.password, user.privilege,
                                            user.enabled)
                      : sdk.GetUserInfo(kMachine, id, user.name, user.password, user.privilege, user.enabled);
  if (!ok) return std::nullopt;
  return user;
}

// Returns 0 both when the terminal refuses the read and when it reports group 0.
int ReadUserGroup(zkem::TCZKEM& sdk, int id) {
  int group = 0;
  if (!sdk.GetUserGroup(kMachine, id, group)) return 0;
  return group;
}

bool CanReadFingers(const zkem::TerminalIdentity& terminal) { return terminal.zkAlgoritmo != 12; }

std::optional<std::string> ReadFingerTemplate(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id,
                                              int finger) {
  std::string templ;
  int length = 0;
  bool ok = false;
  // Algorithm 10 uses the extended call on either kind of screen. The SSR_ call serves colour
  // screens with algorithm 9, and everything else goes to the call with the integer id.
  if (terminal.zkAlgoritmo == 10) {
    int flag = 0;
    ok = sdk.GetUserTmpExStr(kMachine, std::to_string(id), finger, flag, templ, length);
  } else if (terminal.isTFTMachine && terminal.zkAlgoritmo == 9) {
    ok = sdk.SSR_GetUserTmpStr(kMachine, std::to_string(id), finger, templ, length);
  } else {
    ok = sdk.GetUserTmpStr(kMachine, id, finger, templ, length);
  }
  if (!ok) return std::nullopt;
  return templ;
}

std::optional<std::string> ReadFace(zkem::TCZKEM& sdk, int id) {
  std::string templ;
  int length = 0;
  if (!sdk.GetUserFaceStr(kMachine, std::to_string(id), kFaceIndex, templ, length)) return std::nullopt;
  return templ;
}

std::vector<ListedTerminalUser> ReadAllUsers(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal,
                                             bool withCards) {
  std::vector<ListedTerminalUser> users;
  // A failed listing gives an empty vector, the same as a terminal without users;
  // ReadTerminalUserIds is the one that tells them apart.
  if (!sdk.ReadAllUserID(kMachine)) return users;
  for (;;) {
    ListedTerminalUser user;
    if (terminal.isTFTMachine) {
      std::string number;
      if (!sdk.SSR_GetAllUserInfo(kMachine, number, user.name, user.password, user.privilege, user.enabled)) break;
      user.id = zkem::WholeNumber(Trim(number)).value_or(0);
    } else if (!sdk.GetAllUserInfo(kMachine, user.id, user.name, user.password, user.privilege, user.enabled)) {
      break;
    }
    // Must follow the user's own read at once, because the SDK returns the card of the user it
    // fetched last.
    if (withCards && (terminal.cardFun == 1 || terminal.cardFun == 2)) sdk.GetStrCardNumber(user.card);
    users.push_back(std::move(user));
  }
  return users;
}

// Sends the enabled flag it is given, where WriteUserInfo enables the user every time, and does
// not use user.card.
bool WriteUserState(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, const TerminalUserInfo& user,
                    bool enabled) {
  const std::string name = FirstCharacters(Trim(user.name), kTerminalNameLength);
  if (terminal.isTFTMachine)
    return sdk.SSR_SetUserInfo(kMachine, std::to_string(id), name, user.password, user.privilege, enabled);
  return sdk.SetUserInfo(kMachine, id, name, user.password, user.privilege, enabled);
}

std::optional<std::array<std::string, kFingerCount>> ReadFingerSet(zkem::TCZKEM& sdk,
                                                                   const zkem::TerminalIdentity& terminal, int id) {
  std::array<std::string, kFingerCount> texts;
  for (int f = 0; f < kFingerCount; ++f) {
    const auto templ = ReadFingerTemplate(sdk, terminal, id, f);
    if (templ) texts[f] = *templ;
    else if (!NothingHeld(sdk)) return std::nullopt;
  }
  return texts;
}

bool NothingHeld(zkem::TCZKEM& sdk) {
  int code = 0;
  sdk.GetLastError(code);
  return code == zkem::kErrNone;
}

bool DeleteUser(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id) {
  if (terminal.isTFTMachine) return sdk.SSR_DeleteEnrollData(kMachine, std::to_string(id), kWholeUser);
  // The older call takes a second machine number, the one the user was enrolled on; the same
  // machine is given for both.
  return sdk.DeleteEnrollData(kMachine, id, kMachine, kWholeUser);
}

bool DeleteFinger(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& terminal, int id, int finger) {
  if (terminal.isTFTMachine) return sdk.SSR_DelUserTmpExt(kMachine, std::to_string(id), finger);
  return sdk.DelUserTmp(kMachine, id, finger);
}

bool DeleteFace(zkem::TCZKEM& sdk, int id) { return sdk.DelUserFace(kMachine, std::to_string(id), kFaceIndex); }

}  // namespace marvek::zkteco
