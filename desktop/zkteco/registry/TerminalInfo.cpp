/*
 * Builds the lines of the terminal report from a series of SDK reads, in the order they are shown.
 * TerminalInfoLines writes the identity, clock and function lines itself, then passes the same
 * vector to AddCounters for each block of counters and to AddSettings for the settings.
 * AddSettings offers each code first to AddChosen, which words some codes itself, and looks the
 * others up in the Settings table. A counter or setting that cannot be read is taken as 0, so one
 * failed read does not stop the report.
 */
#include "TerminalInfo.h"

#include <utility>

#include "Clock.h"
#include "DateTime.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

// Shared by both clock lines, so the computer's time and the terminal's can be compared digit by
// digit.
constexpr const char* kDateTimeFormat = "dd/MM/yyyy HH:mm:ss";

// An unknown number gives an empty text, which the caller takes as a sign to add no line.
std::string CardFunLine(int value) {
  switch (value) {
    case 0: return "El dispositivo no soporta tarjeta RF";
    case 1: return "El dispositivo soporta solo tarjeta RF";
    case 2: return "El dispositivo soporta tarjeta RF y Huella";
    default: return {};
  }
}

// Unlike CardFunLine this has a text for every number: the gaps between the cases, such as 3 or 7,
// and the -1 of a failed read fall to the default.
std::string AccessControlLine(int value) {
  switch (value) {
    case 0: return "No soporta Control de Marvek";
    case 1: return "Control de Marvek Simple";
    case 2: return "Control de Marvek de Nivel Medio";
    case 6: return "Control de Marvek de Nivel Alto";
    case 14: return "Control de Marvek de Nivel Alto más \"Siempre Abierto\"";
    case 15: return "Control de Marvek Disponible";
    default: return "Control de Marvek sin definir";
  }
}

// The code is a GetDeviceStatus number, a different series from the GetDeviceInfo codes in
// Setting: 1 is the administrators registered here, but the maximum of administrators there.
struct Counter {
  int code;
  const char* label;
  bool facesCap;  // a value above 10000 shows as 0
};

void AddCounters(zkem::TCZKEM& sdk, std::vector<std::string>& lines, std::initializer_list<Counter> counters) {
  for (const Counter& c : counters) {
    int value = 0;
    // Set back to 0 in case the failed call left something in value; the counter's line is still
    // added.
    if (!sdk.GetDeviceStatus(1, c.code, value)) value = 0;
    // In a row with facesCap 10000 is still shown and 10001 becomes 0; the other rows show their
    // number as read.
    if (c.facesCap && value > 10000) value = 0;
    lines.push_back(std::string(c.label) + std::to_string(value));
  }
}

// How a setting's value shows after its label.
enum class Shown { Value, YesNot, EnabledDisabled, NotAt255, NotAt65535 };

// An entry that names no Shown prints its plain number.
struct Setting {
  int code;
  std::vector<const char*> label;  // a label of several lines takes several memo lines, the value on the last
  Shown shown = Shown::Value;
};

// Built once, on the first call, and shared afterwards. The order of entries does not matter to
// the report, since AddSettings walks its own list of codes; a new setting needs an entry here and
// its code in that list.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {1, {"Máximo número de administradores: . . . . . . . "}},
      {2, {"Dispositivo No.:  . . . . . . . . . . . . . . . "}},
      {4, {"Tiempo en minutos en el que la terminal pasará", "a estado de espera o se apagará:  . . . . . . . "}},
      {5, {"Lock duration, namely, driver lock duration:  . "}},
      {6, {"Number of attendance record alarms. That is,", "the device reports an alarm when the number ",
           "of attendance records reaches this value.:  . . "}},
      {7, {"Number of operation record alarms. That is,", "the device reports an alarm when the number",
           "of operation records reaches this value.: . . . "}},
      {8, {"Repeated record time, that is, the minimum", "interval of opening the same attendance",
           "record by the same user.: . . . . . . . . . . . "}},
      {10, {"Parity check: . . . . . . . . . . . . . . . . . "}},
      {11, {"Stop bit: . . . . . . . . . . . . . . . . . . . "}},
      {12, {"Date separator: . . . . . . . . . . . . . . . . "}},
      {13, {"Whether network function: . . . . . . . . . "}, Shown::EnabledDisabled},
      {14, {"RS232:  . . . . . . . . . . . . . . . . . . "}, Shown::EnabledDisabled},
      {15, {"RS485:  . . . . . . . . . . . . . . . . . . "}, Shown::EnabledDisabled},
      {16, {"Whether voice function is supported:  . . . "}, Shown::YesNot},
      {17, {"Whether high-speed comparison is performed: "}, Shown::YesNot},
      {19, {"Automatic power-off time point: . . . . . . "}, Shown::NotAt255},
      {20, {"Automatic power-on time point:  . . . . . . "}, Shown::NotAt255},
      {21, {"Automatic hibernation time point: . . . . . "}, Shown::NotAt255},
      {22, {"Automatic ring time point:  . . . . . . . . "}, Shown::NotAt65535},
      {23, {"1:N match threshold:  . . . . . . . . . . . "}, Shown::YesNot},
      {24, {"Match threshold during registration:  . . . "}, Shown::YesNot},
      {25, {"1:1 match threshold:  . . . . . . . . . . . "}, Shown::YesNot},
      {27, {"Number of concurrent unlock users:  . . . . "}},
      {28, {"Verify only card number:  . . . . . . . . . "}, Shown::YesNot},
      {30, {"Whether the card must be registered:  . . . "}, Shown::YesNot},
      {31, {"Waiting time before the device automatically", "returns when there is temporarily no operation: "}},
      {32, {"Waiting time before the device automatically", "returns when no response is returned after the ",
            "PIN is input: . . . . . . . . . . . . . . . . . "}},
      {33, {"Waiting time before the device automatically", "returns when there is response after",
            "entering the menu:  . . . . . . . . . . . . . . "}},
      {34, {"Time format:  . . . . . . . . . . . . . . . . . "}},
      {35, {"Whether 1:1 match must be used: . . . . . . . . "}, Shown::YesNot},
      {57, {"Wiegand failure ID: . . . . . . . . . . . . . . "}},
      {58, {"Wiegand threaten ID:  . . . . . . . . . . . . . "}},
      {59, {"Wiegand region-position code: . . . . . . . . . "}},
      {60, {"Wiegand output pulse width: . . . . . . . . . . "}},
      {61, {"Wiegand output pulse interval:  . . . . . . . . "}},
      {62, {"Start sector of Mifare card for", "storing fingerprints:  . . . .  . . . . . . . . "}},
      {63, {"Total sectors of Mifare card for", "storing fingerprints:  . . . .  . . . . . . . . "}},
      {64, {"Number of fingerprints stored", "on Mifare card:  . . . . . . .  . . . . . . . . "}},
      {66, {"Whether to display attendance state:  . . . . . "}, Shown::YesNot},
  };
  return settings;
}

// Except for Value, the number itself is not shown. NotAt255 turns 255 into "not" and 254 or 0
// into "yes"; NotAt65535 does the same around 65535.
std::string ShownValue(Shown shown, int value) {
  switch (shown) {
    case Shown::YesNot: return value != 0 ? "yes" : "not";
    case Shown::EnabledDisabled: return value != 0 ? "enabled" : "disabled";
    case Shown::NotAt255: return value == 255 ? "not" : "yes";
    case Shown::NotAt65535: return value == 65535 ? "not" : "yes";
    // Leaves the switch for the plain number below. With no default, a compiler can warn when a
    // new enumerator has no case.
    case Shown::Value: break;
  }
  return std::to_string(value);
}

// Code 6 with the value 99 gives three lines, the first two bare and the third ending in 99. The
// label must have at least one line, as back() on an empty vector is undefined.
void AddLabelled(std::vector<std::string>& lines, const Setting& s, int value) {
  for (std::size_t i = 0; i + 1 < s.label.size(); ++i) lines.emplace_back(s.label[i]);
  lines.push_back(std::string(s.label.back()) + ShownValue(s.shown, value));
}

// The settings whose line is chosen by the value; false for codes that are labelled.
bool AddChosen(std::vector<std::string>& lines, int code, int value) {
  static const char* kBauds[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
  static const char* kLanguages[] = {"Inglés", "Español", "Chino tradicional", "Thai"};
  switch (code) {
    case 3:
      // The range check guards the index into kLanguages. A value outside 0 to 3 adds no line, yet
      // the code still counts as handled.
      if (value >= 0 && value <= 3)
        lines.push_back(std::string("Idioma: . . . . . . . . . . . . . . . . . . . . ") + kLanguages[value]);
      return true;
    case 9:
      // The value is an index into kBauds: 3 gives 9600 and 6, the last one, 57600. Anything
      // outside, negative values included, shows as 115200.
      lines.push_back(std::string("Baud rate in RS232/RS485 communication: . . . . ") +
                      (value >= 0 && value <= 6 ? kBauds[value] : "115200") + " bps");
      return true;
    case 18:
      // The label takes two lines with the value on the second. A failed read arrives as 0 and so
      // shows as "undefined".
      lines.emplace_back("Idle mode, that is, the state that the device");
      lines.push_back(std::string("enters after idle period: . . . . . . . . . ") +
                      (value == 87 ? "power-off" : value == 88 ? "hibernate" : "undefined"));
      return true;
    case 26:
      // The two texts differ only in the trailing blank.
      lines.emplace_back(value != 0 ? "Whether to display match" : "Whether to display match ");
      lines.push_back(std::string("score during verification:  . . . . . . . . ") + (value != 0 ? "yes" : "not"));
      return true;
    case 29:
      // Only 1, 4, 5 and 8 have a name of their own; any other value, including the 0 of a failed
      // read, shows as 10M-H.
      lines.push_back(std::string("Network speed:  . . . . . . . . . . . . . . ") +
                      (value == 1 ? "100M-H" : value == 4 ? "10M-F" : value == 5 ? "100M-F" : value == 8 ? "AUTO" : "10M-H"));
      return true;
    case 36:
      // 0 to 6 print as a number; 7 and above mean that it does not ring.
      lines.push_back(value > 6 ? "Automatic ring time points: . . . . . . . . . . not ring automatically"
                                : "Automatic ring time points: . . . . . . . . . . " + std::to_string(value));
      return true;
    case 41:
      // Only -1 means off here, so a failed read, taken as 0, prints 0.
      lines.push_back(value == -1
                          ? "Automatic state change time points: . . . . . . not change state automatically"
                          : "Automatic state change time points: . . . . . . " + std::to_string(value));
      return true;
    default: return false;
  }
}

// Asks for 46 codes: 1 to 36, 41, 57 to 64 and 66. Their order here is the order of the lines. A
// code known neither to AddChosen nor to Settings would be read but leave no line.
void AddSettings(zkem::TCZKEM& sdk, std::vector<std::string>& lines) {
  std::vector<int> codes;
  for (int code = 1; code <= 36; ++code) codes.push_back(code);
  codes.push_back(41);
  for (int code = 57; code <= 64; ++code) codes.push_back(code);
  codes.push_back(66);
  for (int code : codes) {
    int value = 0;
    if (!sdk.GetDeviceInfo(1, code, value)) value = 0;
    // True means the code is dealt with, even when no line was added, so the table is not searched
    // for it.
    if (AddChosen(lines, code, value)) continue;
    for (const Setting& s : Settings())
      if (s.code == code) AddLabelled(lines, s, value);
  }
}

}  // namespace

// Results of the text reads are not checked: a string left empty shows as a bare label.
std::vector<std::string> TerminalInfoLines(zkem::TCZKEM& sdk, const std::string& address) {
  std::string algorithmText, sdkVersion, firmware, product, serial;
  sdk.GetSysOption(1, "~ZKFPVersion", algorithmText);
  // A version text that is missing or no whole number becomes 0, which is shown below as 9.
  const int algorithm = zkem::WholeNumber(algorithmText).value_or(0);
  sdk.GetSDKVersion(sdkVersion);
  sdk.GetFirmwareVersion(1, firmware);
  sdk.GetProductCode(1, product);
  sdk.GetSerialNumber(1, serial);
  const bool tft = sdk.IsTFTMachine(1);

  std::vector<std::string> lines = {
      "Dirección IP: . . . . . . . . . . . . . . . " + address,
      "Modelo: . . . . . . . . . . . . . . . . . . " + product,
      "Serial: . . . . . . . . . . . . . . . . . . " + serial,
      "Versión de Firmware:  . . . . . . . . . . . " + firmware,
      "Versión SDK:  . . . . . . . . . . . . . . . " + sdkVersion,
      "",
  };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // When the terminal's clock cannot be read the whole block is left out, the computer's time
  // included.
  if (sdk.GetDeviceTime(1, y, mo, d, h, mi, s)) {
    // Now() is taken straight after the terminal's time, so the two lines differ by little more
    // than the real gap between the clocks.
    lines.push_back("Fecha y hora del Sistema: . . . . . . . . . " + Now().Format(kDateTimeFormat));
    // Parts that do not make a valid date leave the label without a time.
    const auto terminal = DateTime::TryFromParts(y, mo, d, h, mi, s);
    lines.push_back("Fecha y hora de la Terminal:. . . . . . . . " + (terminal ? terminal->Format(kDateTimeFormat) : ""));
    lines.push_back("");
  }
  // 10 and above are shown as they are; anything lower becomes 9.
  lines.push_back("Versión Algoritmo (ZKFPVersion):  . . . . . " + std::to_string(algorithm >= 10 ? algorithm : 9));
  lines.push_back(std::string("¿Es TFT? . . . . . . . . . . . . .  . . . . ") + (tft ? "Si" : "No"));
  // A failed read and a number CardFunLine does not know both leave the line out.
  int cardFun = -1;
  if (sdk.GetCardFun(1, cardFun))
    if (std::string line = CardFunLine(cardFun); !line.empty()) lines.push_back(line);
  int acFun = -1;
  // The fallback must not be 0, which would read as a terminal without access control; -1 gives
  // "sin definir".
  if (!sdk.GetACFun(acFun)) acFun = -1;
  lines.push_back("Control de Marvek:");
  lines.push_back(AccessControlLine(acFun));
  lines.push_back("");
  lines.push_back("Registros hechos en la Terminal: ");
  // Rows stand in the order they are shown, not by code, which is why 21 comes between 4 and 5.
  AddCounters(sdk, lines,
              {{1, "Número de Administradores:  . . . . . . . . ", false},
               {2, "Número de usuarios registrados: . . . . . . ", false},
               {3, "Número de Huellas registradas:  . . . . . . ", false},
               {4, "Número de passwords registradas:  . . . . . ", false},
               {21, "Número de rostros registrados:  . . . . . . ", true},
               {5, "Número de configuraciones: . . . . . . . ", false},
               {6, "Número de checadas: . . . . . . . . . . . . ", false}});
  lines.push_back("");
  lines.push_back("Capacidad de la Terminal: ");
  AddCounters(sdk, lines,
              {{7, "Total de Huellas que puede almacenar: . . . ", false},
               {8, "Total de Usuarios que puede almacenar:  . . ", false},
               {22, "Total de Rostros que puede almacenar: . . . ", true},
               {9, "Total de Checadas que puede almacenar:  . . ", false}});
  lines.push_back("");
  lines.push_back("Registros que faltan para saturar la Terminal: ");
  // The free room is read from the terminal's own counters, not worked out from the two blocks
  // above.
  AddCounters(sdk, lines,
              {{10, "Número de Huellas:  . . . . . . . . . . . . ", false},
               {11, "Número de Usuarios: . . . . . . . . . . . . ", false},
               {12, "Número de Checadas: . . . . . . . . . . . . ", false}});
  lines.push_back("");
  lines.push_back("Otra información técnica: ");
  AddSettings(sdk, lines);
  return lines;
}

}  // namespace marvek::zkteco
