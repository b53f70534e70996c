#include "tools/WorkFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace marvek::push {
namespace {

namespace fs = std::filesystem;

void SaveInFolder(const char* folderName, const std::string& name, std::string_view content, mode_t mode) {
  std::error_code ec;
  const fs::path work = fs::current_path(ec);
  if (ec) {
    std::cout << "SaveFile error: " << ec.message() << std::endl;
    return;
  }
  if (!IsPlainFileName(name)) {
    std::cout << "SaveFile: nombre de archivo no válido: " << name << std::endl;
    return;
  }
  const fs::path folder = work / folderName;
  fs::create_directories(folder, ec);
  const std::string path = (folder / name).string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) {
    std::cout << "SaveFile: " << std::strerror(errno) << std::endl;
    return;
  }
  // Also a file an older run left with wider rights.
  if (::fchmod(fd, mode) != 0) std::cout << "SaveFile: " << std::strerror(errno) << std::endl;
  if (const std::string error = WriteWhole(fd, content); !error.empty()) std::cout << "SaveFile: " << error << std::endl;
  ::close(fd);
}

}  // namespace

std::string WriteWhole(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) return "escritura incompleta";
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Work files hold users' templates and pictures: for the server's user only.
void SaveFile(const std::string& name, std::string_view content) { SaveInFolder("tmp", name, content, 0600); }

void SaveUserPicture(const std::string& name, std::string_view content) {
  SaveInFolder(kFotosDeUsuario, name, content, 0600);
}

void SaveFileInfo(const std::string& name, std::string_view content) { SaveInFolder("info", name, content, 0644); }

std::string ReadFile(const std::string& name) {
  std::error_code ec;
  const fs::path work = fs::current_path(ec);
  if (ec) {
    std::cout << "ReadFile error: " << ec.message() << std::endl;
    return {};
  }
  if (!IsPlainFileName(name)) {
    std::cout << "ReadFile: nombre de archivo no válido: " << name << std::endl;
    return {};
  }
  std::ifstream in(work / "test" / name, std::ios::binary);
  if (!in) {
    std::cout << "ReadFile: " << std::strerror(errno) << std::endl;
    return {};
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  const fs::path work = fs::current_path(ec);
  if (ec) {
    std::cout << "Bitacora: " << ec.message() << std::endl;
    return false;
  }
  // Serials come from terminals: a path that climbs out names nothing of ours.
  for (const auto& part : fs::path(path))
    if (part == "..") return false;
  struct stat st {};
  if (::stat((work.string() + path).c_str(), &st) == 0) return true;
  return errno != ENOENT;
}

}  // namespace marvek::push
