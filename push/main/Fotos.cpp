#include "main/Fotos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/Bitacora.h"
#include "tools/WorkFiles.h"

namespace marvek::push {
namespace {
// The name line and the zero byte are looked for within this many bytes.
constexpr std::size_t kCabecera = 1000;
}  // namespace

std::string NombreDeFoto(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return {};
  return std::string(name);
}

std::string saveFilePhoto(const std::string& name, std::string_view bytes, bool verbose) {
  if (verbose) Bitacora("saveFilePhoto");
  const std::string base = NombreDeFoto(name);
  if (base.empty()) {
    const std::string error = "nombre de archivo no válido: " + name;
    Bitacora("saveFilePhoto: " + error);
    return error;
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec) / kFotosDeChecada;
  if (ec) {
    Bitacora("saveFilePhoto: " + ec.message());
    return ec.message();
  }
  std::filesystem::create_directories(folder, ec);
  const std::string path = (folder / base).string();
  // O_NOFOLLOW: a link planted under that name must not redirect the write.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const std::string error = std::strerror(errno);
    Bitacora("saveFilePhoto: " + error);
    return error;
  }
  std::string error;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(errno);
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error.empty() && ::fsync(fd) != 0) error = std::strerror(errno);
  ::close(fd);
  if (!error.empty()) Bitacora("saveFilePhoto: " + error);
  return error;
}

FotoSubida LeeFotoSubida(std::string_view body) {
  FotoSubida upload;
  const std::string_view head = body.substr(0, kCabecera);
  const auto lineEnd = head.find('\n');
  if (lineEnd != std::string_view::npos && lineEnd > 4) upload.nombre = std::string(body.substr(4, lineEnd - 4));
  const auto zero = head.find('\0');
  upload.foto = zero == std::string_view::npos ? body : body.substr(zero + 1);
  return upload;
}

}  // namespace marvek::push
