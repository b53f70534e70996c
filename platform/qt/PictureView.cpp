#include "PictureView.h"

#include <QPainter>

#include "Icons.h"

namespace marvek::ui::qt {

namespace {
constexpr int kIconSize = 20;
}

QPixmap DecodePicture(const std::vector<std::uint8_t>& data) {
  QPixmap pixmap;
  if (!data.empty()) pixmap.loadFromData(data.data(), static_cast<uint>(data.size()));
  return pixmap;
}

PictureView::PictureView() = default;

void PictureView::Show(const Image& image) {
  if (image.Data() != data_) {
    data_ = image.Data();
    picture_ = DecodePicture(data_);
  }
  const QIcon icon = IconOf(image.ImageIndex());
  icon_ = icon.isNull() ? QPixmap() : icon.pixmap(kIconSize, kIconSize);
  caption_ = QString::fromStdString(image.Caption());
  modes_ = image.Modes();
  // Automatic size: the box takes the picture's size as long as the window has room.
  const QSizePolicy::Policy policy = modes_.autoSize && !picture_.isNull() ? QSizePolicy::Maximum : QSizePolicy::Preferred;
  setSizePolicy(policy, policy);
  updateGeometry();
  update();
}

QRect PictureView::PictureArea() const {
  if (picture_.isNull()) {
    if (icon_.isNull()) return {};
    // An icon stands in at its own size, centred.
    return QRect(QPoint((width() - icon_.width()) / 2, (height() - icon_.height()) / 2), icon_.size());
  }
  const PictureRect r = FitPicture(picture_.width(), picture_.height(), width(), height(), modes_);
  return {r.x, r.y, r.width, r.height};
}

QSize PictureView::sizeHint() const {
  if (!picture_.isNull()) return picture_.size();
  if (!icon_.isNull()) return icon_.size();
  return fontMetrics().size(0, caption_).expandedTo(QSize(kIconSize, kIconSize));
}

QSize PictureView::minimumSizeHint() const { return {kIconSize, kIconSize}; }

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.isNull() && icon_.isNull()) {
    painter.drawText(rect(), Qt::AlignCenter, caption_);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(PictureArea(), Drawn());
}

}  // namespace marvek::ui::qt
