#include "LineFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace marvek {

bool AppendLine(const std::string& folder, const std::string& fileName, const std::string& bytes,
                const char* lineEnd) {
  try {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Another writer holding the file counts as a locked file.
    bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (ok) {
      const std::string line = bytes + lineEnd;
      ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
      ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return ok;
  } catch (...) {
    return false;
  }
}

std::string BitacoraUnaLinea(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') line += ' ';
    else if ((byte < 0x20 && c != '\t') || byte == 0x7F) line += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    else line += c;
  }
  return line;
}

}  // namespace marvek
