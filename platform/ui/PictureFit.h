// How a picture sits in its box: natural size at the top left, stretched
// to the box, scaled keeping its proportions (a picture larger than the
// box always shrinks to fit; with stretching a smaller one grows too),
// centred; with automatic size the box takes the picture's size.
#pragma once

namespace marvek::ui {

struct PictureModes {
  bool stretch = false;
  bool centre = false;
  bool proportional = false;
  bool autoSize = false;
  bool operator==(const PictureModes&) const = default;
};

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// Where a picture of that size is drawn inside a box of that size.
PictureRect FitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, const PictureModes& modes);

}  // namespace marvek::ui
