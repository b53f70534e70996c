// The help pages of the program folders: Ayuda/Ayuda.html, the short guide
// that the help window shows, and SincInfo.html beside the executable, the
// synchronisation window's guide.
#pragma once

#include <string>

namespace marvek {

// The page's text (HTML, UTF-8).
const char* HelpPageHtml();
// Writes FOLDER/Ayuda/Ayuda.html when the folder has none; true when it wrote it.
// Throws std::runtime_error when it cannot be written.
bool InstallHelpPage(const std::string& folder);

inline constexpr const char* kSyncGuideName = "SincInfo.html";
// Writes FOLDER/SincInfo.html when the folder has none; true when it wrote it; throws as above.
bool InstallSyncGuide(const std::string& folder);

}  // namespace marvek
