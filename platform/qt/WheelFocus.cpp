#include "WheelFocus.h"

#include <QEvent>
#include <QWidget>

namespace marvek::ui::qt {

namespace {

class WheelFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus()) return false;
    // Ignored and filtered out, the event travels on to the parents: the scroll area scrolls.
    event->ignore();
    return true;
  }
};

}  // namespace

void WheelOnlyWhenFocused(QWidget* box) {
  box->setFocusPolicy(Qt::StrongFocus);
  box->installEventFilter(new WheelFilter(box));
}

}  // namespace marvek::ui::qt
