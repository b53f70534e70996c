// The terminal SDK as the windows use it: one object per connection, machine
// number 1, calls that answer true on success and leave a code for
// GetLastError otherwise (ZkErrors.h). Colour-screen (TFT) terminals take user
// ids as text through the SSR_ calls; black-and-white terminals take them as
// numbers through the plain calls. Templates and faces travel as Base64 text.
// Calls the network protocol does not carry answer false with kErrUnsupported.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ZkErrors.h"
#include "ZkRecords.h"
#include "ZkSession.h"

namespace marvek::zkem {

class TCZKEM {
public:
  TCZKEM() = default;
  ~TCZKEM();
  TCZKEM(const TCZKEM&) = delete;
  TCZKEM& operator=(const TCZKEM&) = delete;

  // Connect and read time-outs of this object's connections.
  void SetTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }

  // Connection.
  bool SetCommPassword(int commKey);
  bool Connect_Net(const std::string& ipAddress, int port);
  bool Connect_USB(int machineNumber);
  void Disconnect();
  bool EnableDevice(int machineNumber, bool enabled);
  bool RefreshData(int machineNumber);
  bool RestartDevice(int machineNumber);
  bool RegEvent(int machineNumber, int eventMask);
  void GetLastError(int& errorCode) const { errorCode = lastError_; }
  bool CancelOperation();
  bool StartIdentify();

  // Identity and settings.
  bool GetProductCode(int machineNumber, std::string& productCode);
  bool GetSerialNumber(int machineNumber, std::string& serialNumber);
  bool GetFirmwareVersion(int machineNumber, std::string& version);
  bool GetSDKVersion(std::string& version);
  bool GetSysOption(int machineNumber, const std::string& option, std::string& value);
  bool IsTFTMachine(int machineNumber);
  bool GetDeviceStatus(int machineNumber, int status, int& value);
  bool GetDeviceInfo(int machineNumber, int info, int& value);
  bool GetCardFun(int machineNumber, int& cardFun);
  bool GetACFun(int& acFun);
  bool SetDeviceCommPwd(int machineNumber, int commKey);
  bool SetDeviceIP(int machineNumber, const std::string& ipAddress);
  bool GetDeviceTime(int machineNumber, int& year, int& month, int& day, int& hour, int& minute, int& second);
  bool SetDeviceTime2(int machineNumber, int year, int month, int day, int hour, int minute, int second);

  // Punches: ReadGeneralLogData loads them all; the Get calls hand them out one by one.
  bool ReadGeneralLogData(int machineNumber);
  bool SSR_GetGeneralLogData(int machineNumber, std::string& enrollNumber, int& verifyMode, int& inOutMode,
                             int& year, int& month, int& day, int& hour, int& minute, int& second,
                             int& workCode);
  bool GetGeneralLogData(int machineNumber, int& tMachineNumber, int& enrollNumber, int& eMachineNumber,
                         int& verifyMode, int& inOutMode, int& year, int& month, int& day, int& hour,
                         int& minute);
  bool ClearGLog(int machineNumber);
  // The records the last punch or operation-log read could not decode and left out.
  int SkippedLogRecords() const { return skippedRecords_; }

  // Operation log.
  bool ReadSuperLogData(int machineNumber);
  bool GetAllSLogData(int machineNumber, int& tMachineNumber, int& sEnrollNumber, int& params4, int& params1,
                      int& params2, int& manipulation, int& params3, int& year, int& month, int& day,
                      int& hour, int& minute);
  bool ClearSLog(int machineNumber);

  // Users.
  bool ReadAllUserID(int machineNumber);
  bool GetAllUserInfo(int machineNumber, int& enrollNumber, std::string& name, std::string& password,
                      int& privilege, bool& enabled);
  bool SSR_GetAllUserInfo(int machineNumber, std::string& enrollNumber, std::string& name,
                          std::string& password, int& privilege, bool& enabled);
  bool GetUserInfo(int machineNumber, int enrollNumber, std::string& name, std::string& password,
                   int& privilege, bool& enabled);
  bool SSR_GetUserInfo(int machineNumber, const std::string& enrollNumber, std::string& name,
                       std::string& password, int& privilege, bool& enabled);
  bool SetUserInfo(int machineNumber, int enrollNumber, const std::string& name, const std::string& password,
                   int privilege, bool enabled);
  bool SSR_SetUserInfo(int machineNumber, const std::string& enrollNumber, const std::string& name,
                       const std::string& password, int privilege, bool enabled);
  bool DeleteEnrollData(int machineNumber, int enrollNumber, int eMachineNumber, int backupNumber);
  bool SSR_DeleteEnrollData(int machineNumber, const std::string& enrollNumber, int backupNumber);
  bool GetUserGroup(int machineNumber, int enrollNumber, int& group);
  bool SetUserGroup(int machineNumber, int enrollNumber, int group);
  bool SetUserTZStr(int machineNumber, int enrollNumber, const std::string& zones);
  // The card of the last user read; the card for the next user write.
  bool GetStrCardNumber(std::string& cardNumber);
  bool SetStrCardNumber(const std::string& cardNumber);

  // Fingerprint templates, fingers 0-9.
  bool ReadAllTemplate(int machineNumber);
  bool GetUserTmpStr(int machineNumber, int enrollNumber, int finger, std::string& tmpData, int& tmpLength);
  bool SetUserTmpStr(int machineNumber, int enrollNumber, int finger, const std::string& tmpData);
  bool SSR_GetUserTmpStr(int machineNumber, const std::string& enrollNumber, int finger, std::string& tmpData,
                         int& tmpLength);
  bool SSR_SetUserTmpStr(int machineNumber, const std::string& enrollNumber, int finger,
                         const std::string& tmpData);
  bool GetUserTmpExStr(int machineNumber, const std::string& enrollNumber, int finger, int& flag,
                       std::string& tmpData, int& tmpLength);
  bool SetUserTmpExStr(int machineNumber, const std::string& enrollNumber, int finger, int flag,
                       const std::string& tmpData);
  bool DelUserTmp(int machineNumber, int enrollNumber, int finger);
  bool SSR_DelUserTmpExt(int machineNumber, const std::string& enrollNumber, int finger);

  // Faces, index 50.
  bool GetUserFaceStr(int machineNumber, const std::string& enrollNumber, int faceIndex, std::string& tmpData,
                      int& tmpLength);
  bool SetUserFaceStr(int machineNumber, const std::string& enrollNumber, int faceIndex,
                      const std::string& tmpData, int tmpLength);
  bool DelUserFace(int machineNumber, const std::string& enrollNumber, int faceIndex);

  // Access control.
  bool GetTZInfo(int machineNumber, int tzIndex, std::string& tz);
  bool SetTZInfo(int machineNumber, int tzIndex, const std::string& tz);
  bool GetGroupTZStr(int machineNumber, int group, std::string& zones);
  bool SetGroupTZStr(int machineNumber, int group, const std::string& zones);
  bool SSR_GetGroupTZ(int machineNumber, int group, int& tz1, int& tz2, int& tz3, int& holidays,
                      int& verifyStyle);
  bool SSR_SetGroupTZ(int machineNumber, int group, int tz1, int tz2, int tz3, int holidays, int verifyStyle);
  bool ACUnlock(int machineNumber, int delay);

  // Function keys (state keys) 1 to 50, as settings of the terminal (ShortKeys.h).
  bool SSR_SetShortkey(int shortKeyId, int shortKeyFun, int stateCode, const std::string& stateName,
                       int stateAutoChange, const std::string& stateAutoChangeTime);
  bool SSR_GetShortkey(int shortKeyId, int& shortKeyFun, int& stateCode, std::string& stateName,
                       int& stateAutoChange, std::string& stateAutoChangeTime);

  // Enrolment on the terminal and its events.
  bool StartEnroll(int enrollNumber, int finger);
  bool StartEnrollEx(const std::string& enrollNumber, int finger, int flag);
  std::function<void(int score)> OnFingerFeature;
  std::function<void(int enrollNumber, int finger, int actionResult, int templateLength)> OnEnrollFinger;
  std::function<void(const std::string& enrollNumber, int finger, int actionResult, int templateLength)>
      OnEnrollFingerEx;
  std::function<void(int cardNumber)> OnHIDNum;
  // Delivers the events that arrived, waiting up to timeoutMs for the first;
  // the window calls it while it pumps its messages. Returns how many it delivered.
  int PollEvents(int timeoutMs);

private:
  bool Fail(int code);
  bool Succeed();
  bool RequireConnection();
  // Whether the terminal is colour-screen, read once per connection; empty when the read fails.
  std::optional<bool> Colour();
  // A command whose answer is a plain acknowledgement.
  bool Simple(std::uint16_t command, const Bytes& data = {});
  std::optional<Packet> Ask(std::uint16_t command, const Bytes& data = {});
  std::optional<std::string> ReadOption(const std::string& name);
  bool WriteOption(const std::string& name, const std::string& value);
  std::optional<std::vector<std::int32_t>> ReadCounters();
  bool LoadUsers();
  const UserRecord* FindUser(const std::string& enrollNumber);
  bool GetUser(const std::string& enrollNumber, std::string& name, std::string& password, int& privilege,
               bool& enabled);
  bool SetUser(const std::string& enrollNumber, const std::string& name, const std::string& password,
               int privilege, bool enabled);
  bool DeleteUser(const std::string& enrollNumber);
  bool NextUser(std::string& enrollNumber, std::string& name, std::string& password, int& privilege,
                bool& enabled);
  bool LoadTemplates();
  bool GetTemplate(const std::string& enrollNumber, int finger, int* flag, std::string& tmpData, int& tmpLength);
  // From the table ReadAllTemplate loaded, else with the terminal's single-template read.
  std::optional<TemplateEntry> CachedTemplate(std::uint16_t uid, int finger);
  std::optional<TemplateEntry> ReadTemplate(std::uint16_t uid, int finger);
  // 8-byte punches name the internal user number: the user table gives the enrol number.
  bool MapInternalNumbers(std::vector<AttRecord>& punches);
  bool SetTemplate(const std::string& enrollNumber, int finger, int flag, const std::string& tmpData);
  bool DeleteTemplate(const std::string& enrollNumber, int finger);
  std::optional<GroupZones> ReadGroup(int group);
  void ForgetCaches();
  void Dispatch(const Packet& event);
  void DispatchEnrollment(const Bytes& data);

  ZkSession session_;
  Timeouts timeouts_;
  std::uint32_t commKey_ = 0;
  int lastError_ = kErrNone;
  std::optional<bool> colour_;
  std::optional<std::vector<UserRecord>> users_;
  std::size_t userCursor_ = 0;
  std::optional<std::vector<TemplateEntry>> templates_;
  std::vector<AttRecord> punches_;
  std::size_t punchCursor_ = 0;
  std::vector<OpLogRecord> opLog_;
  std::size_t opLogCursor_ = 0;
  int skippedRecords_ = 0;
  std::optional<std::uint32_t> cardForNextWrite_;
  EnrollEvent enrolling_;  // the enrolment last started
  std::string lastCard_;
};

// The Base64 text of a template and back; empty when the text is not Base64.
std::string TemplateText(const Bytes& data);
std::optional<Bytes> TemplateBytes(const std::string& text);

}  // namespace marvek::zkem
