#include "ImageList.h"

namespace marvek::ui {

namespace {
struct Images {
  std::string theme;
  ImageNames names;
};
Images& Current() {
  static Images images;
  return images;
}
}  // namespace

void SetImageList(std::string theme, ImageNames names) { Current() = {std::move(theme), std::move(names)}; }

const std::string& ImageTheme() { return Current().theme; }

const ImageNames& ImageList() { return Current().names; }

std::string ImageName(int index) {
  const auto it = Current().names.find(index);
  return it == Current().names.end() ? std::string() : it->second;
}

}  // namespace marvek::ui
