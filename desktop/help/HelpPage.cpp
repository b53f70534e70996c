#include "HelpPage.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace marvek {

extern const char* const kHelpHtml;

const char* HelpPageHtml() { return kHelpHtml; }

bool InstallHelpPage(const std::string& folder) {
  const std::filesystem::path file = std::filesystem::path(folder) / "Ayuda" / "Ayuda.html";
  if (std::filesystem::exists(file)) return false;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << kHelpHtml;
  if (!out.flush()) throw std::runtime_error("No se pudo escribir " + file.string());
  return true;
}

}  // namespace marvek
