// The Qt back end's clipboard and sound.
#include <QApplication>
#include <QClipboard>

#include "ChartView.h"
#include "PictureView.h"
#include "QtBackend.h"

namespace marvek::ui::qt {

void PutOnClipboard(const QPixmap& picture) { QGuiApplication::clipboard()->setPixmap(picture); }

void QtBackend::CopyText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

// An image's own picture at its own size, not the box it is drawn in; a
// chart as shown; any other control as it looks.
bool QtBackend::CopyPicture(const Control& shown) {
  QPixmap picture;
  if (const auto* image = dynamic_cast<const Image*>(&shown)) picture = DecodePicture(image->Data());
  else if (const auto* chart = dynamic_cast<const Chart*>(&shown)) picture = ChartPixmap(*chart, WidgetOf(*chart));
  else if (QWidget* widget = WidgetOf(shown)) picture = widget->grab();
  if (picture.isNull()) return false;
  PutOnClipboard(picture);
  return true;
}

void QtBackend::Beep() { QApplication::beep(); }

}  // namespace marvek::ui::qt
