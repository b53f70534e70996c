// How every window opens, identifies, locks, releases and ends a connection
// to a terminal: the key rule, the identification reads in their order, the
// firmware number, the failure texts and log lines, and the outcomes a writer
// reports with their texts. Reading the key from the registry is the caller's
// (it needs the database); everything here works on the SDK object alone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "TCZKEM.h"

namespace marvek::zkem {

// A stored key text as the terminal takes it: trimmed, a whole number, else 0.
int CommKeyOf(std::string_view stored);
// The firmware number that every reading and call choice rests on: the whole
// number that ends at the first "." with the digits after it, so "Ver 10.2"
// is 10.2 and "Ver 6.60" 6.6. 0 when there is no such number.
double FirmwareLevel(const std::string& firmware);
// Colour terminals from this firmware on take templates with their flag (SetUserTmpExStr).
inline constexpr double kExtendedTemplatesFirmware = 6.6;

struct TerminalIdentity {
  std::string modelo;          // product code, "SinModelo" when blank
  std::string serial;
  std::string productVersion;  // firmware text
  std::string engineVersion;   // SDK version text
  std::string algorithmText;   // the "~ZKFPVersion" answer as it came
  int zkAlgoritmo = 0;
  int cardFun = 0;
  bool isIFace = false;
  double firmwareVersion = 0;  // FirmwareLevel of the firmware text
  bool isTFTMachine = false;
};

// Which identification reads a window makes after the product code and serial.
struct IdentifySteps {
  bool versions = true;        // firmware and SDK version texts
  bool cardFunction = true;
  bool algorithm = true;
  bool faces = true;
  bool firmwareNumber = true;
  bool colourScreen = true;
};

enum class WriteOutcome { Done, Cancelled, Protected, Failed, NoAccessControl, DoneWithErrors };
enum class NoAccessWording { TimeZones, AccessControl };
// The text a writer's caller puts in the terminal's status column.
std::string OutcomeText(WriteOutcome outcome, NoAccessWording wording = NoAccessWording::TimeZones);

// Status texts of a failed connection; the writer's "other code" text names the address.
std::string ReaderFailureText(int code);
std::string WriterFailureText(int code, const std::string& address);
// stamp|module|text|station|address, as both connection shapes log a failure.
std::string FailureLogLine(std::string_view moduleWord, int code, int station, const std::string& address);

// One connection: opened with the key when above 0, ended on every way out
// (RefreshData when something was written, then release and disconnect).
class TerminalConnection {
public:
  explicit TerminalConnection(std::unique_ptr<TCZKEM> sdk = std::make_unique<TCZKEM>());
  ~TerminalConnection();
  TerminalConnection(const TerminalConnection&) = delete;
  TerminalConnection& operator=(const TerminalConnection&) = delete;

  TCZKEM& Sdk() { return *sdk_; }
  // False with ErrorCode() set when the terminal cannot be reached or refuses the key.
  bool Open(const std::string& address, int port, int key);
  // The USB cable road of the windows that offer it; terminals are reached
  // over the network only, so it fails with the SDK's unsupported code.
  bool OpenUsb(int key);
  bool IsOpen() const { return open_; }
  int ErrorCode() const { return errorCode_; }
  bool KeyRefused() const { return errorCode_ == kErrKeyRefused; }

  TerminalIdentity Identify(const IdentifySteps& steps = {});
  // GetACFun with the answer preset to -1: false only when the terminal says 0.
  bool HasAccessControl();
  bool Lock();
  // The end steps; a second call does nothing.
  void End(bool wrote);

private:
  bool Opened(int key, const std::function<bool()>& connect);

  std::unique_ptr<TCZKEM> sdk_;
  bool open_ = false;
  int errorCode_ = 0;
};

}  // namespace marvek::zkem
