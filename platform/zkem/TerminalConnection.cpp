/*
 * Runs a session with a terminal through one TCZKEM object and turns outcomes and error codes into
 * Spanish texts. Open and OpenUsb share Opened, which ends the former session before it connects.
 * Identify, HasAccessControl and Lock do not check for a connection, so they belong after a
 * successful open. End enables the terminal again and disconnects, and the destructor calls it for
 * a session still open.
 */
#include "TerminalConnection.h"

#include <charconv>

#include "Bitacora.h"
#include "Text.h"

namespace marvek::zkem {

// Text without a whole number gives 0, and Opened sets a password only for keys above 0.
int CommKeyOf(std::string_view stored) { return WholeNumber(Trim(stored)).value_or(0); }

// Takes the digits on both sides of the first point: "Ver 6.60 Apr" gives 6.6. No point, or no
// digit right before it, gives 0.
double FirmwareLevel(const std::string& firmware) {
  const auto point = firmware.find('.');
  if (point == std::string::npos) return 0;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t from = point;
  while (from > 0 && isDigit(firmware[from - 1])) --from;
  std::size_t to = point + 1;
  while (to < firmware.size() && isDigit(firmware[to])) ++to;
  if (from == point) return 0;
  double value = 0;
  std::from_chars(firmware.data() + from, firmware.data() + to, value);
  return value;
}

std::string OutcomeText(WriteOutcome outcome, NoAccessWording wording) {
  switch (outcome) {
    case WriteOutcome::Done: return "Actualizada";
    case WriteOutcome::Cancelled: return "Proceso inconluso";
    case WriteOutcome::Protected: return "Terminal protegida por password";
    case WriteOutcome::Failed: return "Error, consulte bitácora";
    case WriteOutcome::NoAccessControl:
      return wording == NoAccessWording::TimeZones ? "Esta terminal no soporta Zonas Horarias"
                                                   : "Esta terminal no soporta Control de Marvek";
    case WriteOutcome::DoneWithErrors: return "Actualizada (hubo errores, consulte la bitácora)";
  }
  return {};
}

namespace {
const std::string kProtected = "Terminal protegida por password de seguridad";
const std::string kNoConnection = "No se pudo establecer la conexión con la terminal";
}  // namespace

std::string ReaderFailureText(int code) {
  if (code == kErrKeyRefused) return kProtected;
  return kNoConnection + " Código de Error: " + std::to_string(code);
}

std::string WriterFailureText(int code, const std::string& address) {
  if (code == kErrKeyRefused) return kProtected;
  return kNoConnection + " " + address + " Código de Error: " + std::to_string(code);
}

// The address is a field of its own in the line, so the text leaves it out, unlike
// WriterFailureText.
std::string FailureLogLine(std::string_view moduleWord, int code, int station, const std::string& address) {
  const std::string text = code == kErrKeyRefused ? kProtected : kNoConnection + " Código de Error: " + std::to_string(code);
  return BitacoraEvento({moduleWord, text, std::to_string(station), address});
}

TerminalConnection::TerminalConnection(std::unique_ptr<TCZKEM> sdk) : sdk_(std::move(sdk)) {}

// Counts as nothing written, so a caller that wrote must call End(true) itself to get the refresh.
TerminalConnection::~TerminalConnection() { End(false); }

bool TerminalConnection::Open(const std::string& address, int port, int key) {
  return Opened(key, [&] { return sdk_->Connect_Net(address, port); });
}

bool TerminalConnection::OpenUsb(int key) {
  return Opened(key, [&] { return sdk_->Connect_USB(1); });
}

bool TerminalConnection::Opened(int key, const std::function<bool()>& connect) {
  End(false);
  if (key > 0) sdk_->SetCommPassword(key);
  open_ = connect();
  errorCode_ = 0;
  // Read straight after the failed connect, before another SDK call can replace the code.
  if (!open_) sdk_->GetLastError(errorCode_);
  return open_;
}

// The calls' results are ignored, so one unanswered question does not stop the others.
TerminalIdentity TerminalConnection::Identify(const IdentifySteps& steps) {
  TerminalIdentity id;
  sdk_->GetProductCode(1, id.modelo);
  if (Trim(id.modelo).empty()) id.modelo = "SinModelo";
  sdk_->GetSerialNumber(1, id.serial);
  if (steps.versions) {
    sdk_->GetFirmwareVersion(1, id.productVersion);
    sdk_->GetSDKVersion(id.engineVersion);
  }
  if (steps.cardFunction) {
    id.cardFun = 0;
    sdk_->GetCardFun(1, id.cardFun);
  }
  if (steps.algorithm) {
    sdk_->GetSysOption(1, "~ZKFPVersion", id.algorithmText);
    id.zkAlgoritmo = WholeNumber(id.algorithmText).value_or(0);
  }
  if (steps.faces) {
    // Starts below zero so that a read which leaves it untouched counts as no faces.
    int faces = -1;
    sdk_->GetDeviceStatus(1, 22, faces);
    id.isIFace = faces > 0;
  }
  if (steps.firmwareNumber) {
    // Asked again here because the number may be wanted without the versions step.
    sdk_->GetFirmwareVersion(1, id.productVersion);
    id.firmwareVersion = FirmwareLevel(id.productVersion);
  }
  if (steps.colourScreen) id.isTFTMachine = sdk_->IsTFTMachine(1);
  return id;
}

bool TerminalConnection::HasAccessControl() {
  int acFun = -1;
  sdk_->GetACFun(acFun);
  // Only an explicit 0 denies it; a value left at -1 counts as having access control.
  return acFun != 0;
}

bool TerminalConnection::Lock() { return sdk_->EnableDevice(1, false); }

void TerminalConnection::End(bool wrote) {
  if (!open_) return;
  // Cleared first, so a later End, such as the destructor's, returns at once. Refreshing and
  // enabling need the connection, so Disconnect comes last.
  open_ = false;
  if (wrote) sdk_->RefreshData(1);
  sdk_->EnableDevice(1, true);
  sdk_->Disconnect();
}

}  // namespace marvek::zkem
