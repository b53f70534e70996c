// Names of the terminal options the SDK calls read and write, shared by the
// client and the emulator.
#pragma once

#include <optional>
#include <string>

namespace marvek::zkem::option {

inline const std::string kSerialNumber = "~SerialNumber";
inline const std::string kProductCode = "~DeviceName";
inline const std::string kAlgorithm = "~ZKFPVersion";
// Colour-screen platforms carry "TFT" in their platform name.
inline const std::string kPlatform = "~Platform";
inline const std::string kAccessControl = "~LockFunOn";
inline const std::string kCardReader = "~RFCardOn";
inline const std::string kCardOnly = "~IsOnlyRFMachine";
inline const std::string kCommKey = "COMKey";
inline const std::string kIpAddress = "IPAddress";
// Further options clients ask every terminal for.
inline const std::string kMac = "MAC";
inline const std::string kPinWidth = "~PIN2Width";
inline const std::string kFaceOn = "FaceFunOn";
inline const std::string kExtendedPunches = "~ExtendFmt";
inline const std::string kExtendedUsers = "~UserExtFmt";

// The option behind a GetDeviceInfo code; empty for a code without one.
std::optional<std::string> OfDeviceInfo(int code);

}  // namespace marvek::zkem::option
