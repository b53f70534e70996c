#include "SectionTyping.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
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

// Tab or Shift+Tab, with no Ctrl or Alt: the keys that leave a field.
bool LeavesField(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

// A separator the operator types between the parts: "/", ":", "-", "." or a blank.
bool IsSeparator(const QKeyEvent& key) {
  return key.text().size() == 1 && (key.text()[0].isPunct() || key.text()[0] == ' ');
}

// Watches the box and its text field (a real click lands on the field). A
// click or a focus change arms it; the first digit after that, with no
// section selected, selects the section under the cursor so that the digit
// replaces it instead of being refused. Keys after that are Qt's own, but
// for three that would put a whole typed date in the wrong sections:
// - Tab and Shift+Tab, which Qt moves between the sections: an operator who
//   tabs to the next field would type a date into the month. They go to the
//   box's parent, which moves the focus on as from any other field; the
//   arrow keys and typed separators still move between the sections.
// - Shift+Tab into the box, which Qt lands on the last section: the box is
//   entered at its first section, as by Tab.
// - A separator right after a digit that filled its section: Qt has moved
//   to the next section already, and would move once more ("5/3/2027"
//   would put the 3 in the year).
class SectionFilter : public QObject {
public:
  SectionFilter(QDateTimeEdit* box, QLineEdit* field) : QObject(box), box_(box), field_(field) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        armed_ = true;
        if (watched == box_ && static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason) {
          QFocusEvent forward(QEvent::FocusIn, Qt::TabFocusReason);
          QCoreApplication::sendEvent(box_, &forward);
          return true;
        }
        break;
      case QEvent::MouseButtonRelease:
        // A click on the box's frame rather than its field: the cursor goes where the click points.
        if (watched == box_) {
          const QPoint at = field_->mapFrom(box_, static_cast<QMouseEvent*>(event)->position().toPoint());
          if (field_->rect().contains(at)) field_->setCursorPosition(field_->cursorPositionAt(at));
        }
        armed_ = true;
        break;
      case QEvent::KeyPress: return KeyPressed(*static_cast<QKeyEvent*>(event));
      default: break;
    }
    return false;
  }

private:
  // True when the key is taken here.
  bool KeyPressed(const QKeyEvent& key) {
    if (LeavesField(key) && box_->parentWidget()) {
      QKeyEvent leave(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
      QCoreApplication::sendEvent(box_->parentWidget(), &leave);
      return true;
    }
    const bool skipped = afterDigit_ && box_->currentSectionIndex() != digitSection_;
    afterDigit_ = false;
    if (IsSeparator(key) && skipped) return true;
    const bool digit = key.text().size() == 1 && key.text()[0].isDigit();
    if (armed_ && digit && !field_->hasSelectedText() && box_->sectionCount() > 0) {
      const int index = SectionIndexAt(field_->text(), field_->cursorPosition(), box_->sectionCount());
      box_->setCurrentSectionIndex(index);
      box_->setSelectedSection(box_->sectionAt(index));
    }
    armed_ = false;
    if (digit) {
      afterDigit_ = true;
      digitSection_ = box_->currentSectionIndex();
    }
    return false;
  }

private:
  QDateTimeEdit* box_;
  QLineEdit* field_;
  bool armed_ = false;
  // The last key was a digit, typed in this section.
  bool afterDigit_ = false;
  int digitSection_ = 0;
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
