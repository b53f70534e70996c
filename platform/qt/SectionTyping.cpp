#include "SectionTyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace marvek::ui::qt {

namespace {

// The section a cursor position falls in: the sections are the runs of
// digits between the format's one-character separators.
int SectionIndexAt(const QString& text, int position, int sections) {
  int index = 0;
  for (int i = 0; i < position && i < text.size(); ++i)
    if (!text[i].isDigit()) ++index;
  return std::clamp(index, 0, sections - 1);
}

// Watches the box and its text field (a real click lands on the field). A
// click or a focus change arms it; the first digit after that, with no
// section selected, selects the section under the cursor so that the digit
// replaces it instead of being refused. Keys after that are Qt's own.
class SectionFilter : public QObject {
public:
  SectionFilter(QDateTimeEdit* box, QLineEdit* field) : QObject(box), box_(box), field_(field) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn: armed_ = true; break;
      case QEvent::MouseButtonRelease:
        // A click on the box's frame rather than its field: the cursor goes where the click points.
        if (watched == box_) {
          const QPoint at = field_->mapFrom(box_, static_cast<QMouseEvent*>(event)->position().toPoint());
          if (field_->rect().contains(at)) field_->setCursorPosition(field_->cursorPositionAt(at));
        }
        armed_ = true;
        break;
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool digit = key->text().size() == 1 && key->text()[0].isDigit();
        if (armed_ && digit && !field_->hasSelectedText() && box_->sectionCount() > 0) {
          const int index = SectionIndexAt(field_->text(), field_->cursorPosition(), box_->sectionCount());
          box_->setCurrentSectionIndex(index);
          box_->setSelectedSection(box_->sectionAt(index));
        }
        armed_ = false;
        break;
      }
      default: break;
    }
    return false;
  }

private:
  QDateTimeEdit* box_;
  QLineEdit* field_;
  bool armed_ = false;
};

}  // namespace

void TypeBySections(QDateTimeEdit* box) {
  auto* field = box->findChild<QLineEdit*>();
  if (!field) return;
  auto* filter = new SectionFilter(box, field);
  box->installEventFilter(filter);
  field->installEventFilter(filter);
}

}  // namespace marvek::ui::qt
