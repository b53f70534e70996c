// An image control on screen: its picture (the decoded bytes, else the icon
// of its image index, else its caption) drawn where its display modes put
// it in the box; with automatic size the box asks for the picture's size.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "ui/Controls.h"

namespace marvek::ui::qt {

class PictureView : public QWidget {
public:
  PictureView();
  void Show(const Image& image);
  // The decoded picture; null when the image shows none.
  const QPixmap& Picture() const { return picture_; }
  // What is drawn: the picture, else the icon; null when only the caption shows.
  const QPixmap& Drawn() const { return picture_.isNull() ? icon_ : picture_; }
  // Where the picture is drawn now.
  QRect PictureArea() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  std::vector<std::uint8_t> data_;
  QPixmap picture_, icon_;
  QString caption_;
  PictureModes modes_;
};

// The picture of encoded bytes; null when they are not a picture.
QPixmap DecodePicture(const std::vector<std::uint8_t>& data);

}  // namespace marvek::ui::qt
