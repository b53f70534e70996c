/*
 * Turns a line of text into a punch record or a fault, and a fault into its log text.
 * DecodePunchFileLine checks for an empty line, the field count, the date and the key, in that
 * order, and reports the first check that fails. The helpers split at tabs and read numbers with 0
 * as the fallback.
 */
#include "ArchivoZKLine.h"

#include <vector>

#include "Settings.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Lectura Archivo ZK";

// Empty fields are kept, so positions stay fixed: "a", two tabs and "b" give three fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

int Number(const std::string& text) { return ToIntDef(Trim(text), 0); }

// Characters from1 .. from1+length-1 (1-based) as a number; 0 when absent or not a number.
int At(const std::string& text, std::size_t from1, std::size_t length) {
  // The check keeps substr from throwing on short text: with 16 characters, seconds at position 18
  // give 0.
  return from1 - 1 < text.size() ? ToIntDef(text.substr(from1 - 1, length), 0) : 0;
}

}  // namespace

DecodedLine DecodePunchFileLine(const std::string& line) {
  DecodedLine decoded;
  const std::string trimmed = Trim(line);
  if (trimmed.empty()) {
    decoded.fault = LineFault::Empty;
    return decoded;
  }
  const std::vector<std::string> f = Fields(trimmed);
  if (f.size() < 6) {
    decoded.fault = LineFault::Structure;
    return decoded;
  }
  // Set before the date and key checks, so a line failing those still tells its terminal.
  decoded.estacion = Number(f[2]);
  const std::string t = Trim(f[1]);
  // Separators are skipped unread: "2024-05-07 08:30:15" gives 2024, 5, 7, 8, 30 and 15.
  const auto fecha = DateTime::TryFromParts(At(t, 1, 4), At(t, 6, 2), At(t, 9, 2), At(t, 12, 2), At(t, 15, 2),
                                            At(t, 18, 2), 0);
  if (!fecha) {
    decoded.fault = LineFault::Date;
    return decoded;
  }
  decoded.record = {Number(f[0]), *fecha, *decoded.estacion, Number(f[3]), Number(f[4]), Number(f[5])};
  // No employee has a key below 1: such a record would only reach the procedure to be lost there.
  if (decoded.record.clave < 1) decoded.fault = LineFault::Key;
  return decoded;
}

std::string LineFaultLog(LineFault fault, long long lineNumber) {
  const std::string line = "|Línea: " + std::to_string(lineNumber);
  switch (fault) {
    case LineFault::Empty:
      return std::string("|") + kModule + "|Error en la estructura del archivo (cadena vacía)" + line;
    case LineFault::Structure: return std::string("|") + kModule + "|Error en la estructura del archivo" + line;
    case LineFault::Date: return std::string("|") + kModule + "|Error en la estructura de la fecha" + line;
    case LineFault::Key: return std::string("|") + kModule + "|Clave de empleado no válida" + line;
    case LineFault::None: break;
  }
  return {};
}

}  // namespace marvek::zkteco
