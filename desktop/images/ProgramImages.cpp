/*
 * Parses the tab-separated picture list on first use into a map from number to icon name, which
 * UseProgramImages gives to the toolkit with the theme's name.
 */
#include "ProgramImages.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace marvek {

extern const char* const kImagesTsv;

namespace {

// Lines "number TAB icon TAB description"; '#' starts a comment line.
ui::ImageNames ParseImages(const std::string& text) {
  ui::ImageNames names;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string number, icon;
    // Number and icon are required; the description is not read, so a line may end after the icon.
    if (!std::getline(fields, number, '\t') || !std::getline(fields, icon, '\t') || icon.empty())
      throw std::logic_error("línea mal formada en la lista de imágenes: " + line);
    if (!names.emplace(std::stoi(number), icon).second)
      throw std::logic_error("número repetido en la lista de imágenes: " + number);
  }
  return names;
}

}  // namespace

const ui::ImageNames& ProgramImages() {
  // Built once and shared afterwards; if parsing throws, the next call tries again.
  static const ui::ImageNames names = ParseImages(kImagesTsv);
  return names;
}

void UseProgramImages() { ui::SetImageList(kIconTheme, ProgramImages()); }

}  // namespace marvek
