#include "PictureFit.h"

#include <algorithm>

namespace marvek::ui {

PictureRect FitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, const PictureModes& modes) {
  int w = std::max(pictureWidth, 0), h = std::max(pictureHeight, 0);
  const bool larger = w > boxWidth || h > boxHeight;
  if (w > 0 && h > 0 && (modes.stretch || (modes.proportional && larger))) {
    if (modes.proportional) {
      const double scale = std::min(boxWidth / double(w), boxHeight / double(h));
      w = std::max(1, static_cast<int>(w * scale));
      h = std::max(1, static_cast<int>(h * scale));
    } else {
      w = boxWidth;
      h = boxHeight;
    }
  }
  PictureRect rect{0, 0, w, h};
  if (modes.centre) {
    rect.x = (boxWidth - w) / 2;
    rect.y = (boxHeight - h) / 2;
  }
  return rect;
}

}  // namespace marvek::ui
