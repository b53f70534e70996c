#include "Bitacora.h"

#include "AppPath.h"
#include "Clock.h"
#include "LineFile.h"
#include "Text.h"

namespace marvek {
namespace {

bool Append(const char* fileName, const std::string& line) {
  return AppendLine(AppPath() + "Bitacora", fileName, Utf8ToCp1252(BitacoraUnaLinea(line)), "\r\n");
}

}  // namespace

void EscribeBitacora(const std::string& line) {
  if (!Append("Bitacora.txt", line)) EscribeBitacoraLog(line);
}

void EscribeBitacoraLog(const std::string& line) { Append("Bitacora.log", line); }

std::string BitacoraStamp() { return Now().Format("yyyy/MM/dd HH:mm:ss"); }

std::string BitacoraError(std::string_view module, std::string_view message, std::string_view error) {
  std::string line = BitacoraStamp() + "|" + std::string(module);
  // Some operations name only their module before the error.
  if (!message.empty()) line += "|" + std::string(message);
  return line + "|Error: |" + std::string(error);
}

std::string BitacoraEvento(std::initializer_list<std::string_view> parts) {
  std::string line = BitacoraStamp();
  for (std::string_view part : parts) {
    line += '|';
    line += part;
  }
  return line;
}

void RegistraError(std::string_view module, std::string_view message, std::string_view error) {
  EscribeBitacora(BitacoraError(module, message, error));
}

}  // namespace marvek
