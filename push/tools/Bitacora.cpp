#include "tools/Bitacora.h"

#include <filesystem>
#include <iostream>
#include <mutex>

#include "Clock.h"
#include "LineFile.h"
#include "tools/Recorte.h"

namespace marvek::push {
namespace {
// The file writer takes an exclusive lock without waiting, so two entries of
// this process at the same moment would lose one; they take turns instead.
std::mutex gLogMutex;
}  // namespace

std::string BitacoraLine(std::string_view text) {
  // Texts carry what terminals and callers sent; no entry grows without bound.
  // Database messages run over several lines; an entry stays one line.
  return BitacoraUnaLinea(Now().Format("yyyy/MM/dd HH:mm:ss") + "|" + kServerVersion + "|" +
                          Recorta(text, kLargoMaximoDeEntrada));
}

void Bitacora(std::string_view text) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) {
    std::cout << "Bitacora: " << ec.message() << std::endl;
    return;
  }
  const std::filesystem::path logFolder = folder / "Bitacora";
  const std::string line = BitacoraLine(text);
  bool written = false;
  {
    std::lock_guard<std::mutex> lock(gLogMutex);
    written = AppendLine(logFolder.string(), "Bitacora.txt", line, "\n");
  }
  if (!written) std::cout << "Bitacora: no se pudo escribir en " << (logFolder / "Bitacora.txt").string() << std::endl;
}

void Error(std::string_view message, std::string_view error) {
  if (error.empty()) return;
  Bitacora(std::string(kServerVersion) + "|" + std::string(message) + std::string(error));
}

}  // namespace marvek::push
