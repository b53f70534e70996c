#include "HelpPage.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace marvek {

extern const char* const kHelpHtml;
extern const char* const kSyncGuideHtml;

namespace {

bool InstallPage(const std::filesystem::path& file, const char* text) {
  if (std::filesystem::exists(file)) return false;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("No se pudo escribir " + file.string());
  return true;
}

}  // namespace

const char* HelpPageHtml() { return kHelpHtml; }

bool InstallHelpPage(const std::string& folder) {
  return InstallPage(std::filesystem::path(folder) / "Ayuda" / "Ayuda.html", kHelpHtml);
}

bool InstallSyncGuide(const std::string& folder) {
  return InstallPage(std::filesystem::path(folder) / kSyncGuideName, kSyncGuideHtml);
}

}  // namespace marvek
