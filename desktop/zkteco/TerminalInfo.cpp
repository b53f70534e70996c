/*
 * Asks a terminal for its identity, clock, features and counters and returns the answers as lines
 * of text in a fixed order. It opens no connection, so the sdk must already be connected.
 * TerminalInfoLines makes the single reads itself and leaves the numbered status figures to
 * AddCounters. A read that fails does not stop the report: depending on the item, its line is left
 * out or shows a fallback.
 */
#include "TerminalInfo.h"

#include <utility>

#include "Clock.h"
#include "DateTime.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kDateTimeFormat = "dd/MM/yyyy HH:mm:ss";

// An unknown value gives an empty text, which makes TerminalInfoLines leave the line out.
std::string CardFunLine(int value) {
  switch (value) {
    case 0: return "El dispositivo no soporta tarjeta RF";
    case 1: return "El dispositivo soporta solo tarjeta RF";
    case 2: return "El dispositivo soporta tarjeta RF y Huella";
    default: return {};
  }
}

// Unlike CardFunLine, this has a text for every value. The default also serves a failed read,
// which arrives as -1.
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

struct Counter {
  int code;
  const char* label;
  bool facesCap;  // a value above 10000 shows as 0
};

// Adds one line per counter in the order given, including those whose read fails, which show 0.
// With facesCap set, 10000 is kept and 10001 becomes 0; without it, a count of 12000 is shown as
// it is.
void AddCounters(zkem::TCZKEM& sdk, std::vector<std::string>& lines, std::initializer_list<Counter> counters) {
  for (const Counter& c : counters) {
    int value = 0;
    // Set back to 0 so that nothing a failed call may have left in value is shown.
    if (!sdk.GetDeviceStatus(1, c.code, value)) value = 0;
    if (c.facesCap && value > 10000) value = 0;
    lines.push_back(std::string(c.label) + std::to_string(value));
  }
}

}  // namespace

std::vector<std::string> TerminalInfoLines(zkem::TCZKEM& sdk, const std::string& address) {
  std::string algorithmText, sdkVersion, firmware, product, serial;
  sdk.GetSysOption(1, "~ZKFPVersion", algorithmText);
  // Text that is not a whole number counts as 0. The algorithm line further down shows anything
  // below 10 as 9, so 0 appears as 9 and 10 as 10.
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
  // Both clock lines and the blank line after them depend on this read; without the terminal's
  // time, the computer's is not shown either.
  if (sdk.GetDeviceTime(1, y, mo, d, h, mi, s)) {
    lines.push_back("Fecha y hora del Sistema: . . . . . . . . . " + Now().Format(kDateTimeFormat));
    // Parts that do not form a valid date give no value, and the line then shows its label alone.
    const auto terminal = DateTime::TryFromParts(y, mo, d, h, mi, s);
    lines.push_back("Fecha y hora de la Terminal:. . . . . . . . " + (terminal ? terminal->Format(kDateTimeFormat) : ""));
    lines.push_back("");
  }
  lines.push_back("Versión Algoritmo (ZKFPVersion):  . . . . . " + std::to_string(algorithm >= 10 ? algorithm : 9));
  lines.push_back(std::string("¿Es TFT? . . . . . . . . . . . . .  . . . . ") + (tft ? "Si" : "No"));
  int cardFun = -1;
  // The line needs both a successful read and a known value.
  if (sdk.GetCardFun(1, cardFun))
    if (std::string line = CardFunLine(cardFun); !line.empty()) lines.push_back(line);
  int acFun = -1;
  if (!sdk.GetACFun(acFun)) acFun = -1;
  lines.push_back("Control de Marvek:");
  lines.push_back(AccessControlLine(acFun));
  lines.push_back("");
  lines.push_back("Registros hechos en la Terminal: ");
  // The three groups below are what is stored, what fits and what is left. Only the two face
  // counters, 21 and 22, set the cap flag.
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
  // The free space is asked of the device, not worked out from the two groups above.
  AddCounters(sdk, lines,
              {{10, "Número de Huellas:  . . . . . . . . . . . . ", false},
               {11, "Número de Usuarios: . . . . . . . . . . . . ", false},
               {12, "Número de Checadas: . . . . . . . . . . . . ", false}});
  return lines;
}

}  // namespace marvek::zkteco
