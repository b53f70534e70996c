// Driving the real Qt widgets as a person does, for the working-day test:
// clicks, typed text, Enter, ribbon tabs, grid cells and the message boxes
// that answer each step (offscreen platform; every wait is bounded).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace marvek::test {

// The widget of that object name, in the modal window when one shows, else
// anywhere visible.
template <class W>
W* Find(const char* name) {
  if (QWidget* modal = QApplication::activeModalWidget())
    for (W* found : modal->findChildren<W*>(name))
      if (found->isVisible()) return found;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (W* found : top->findChildren<W*>(name))
      if (found->isVisible()) return found;
  return nullptr;
}

inline QTableView* GridView(const char* grid) {
  QWidget* holder = Find<QWidget>(grid);
  if (!holder) return nullptr;
  if (auto* view = qobject_cast<QTableView*>(holder)) return view;
  return holder->findChild<QTableView*>();
}

// Answers every message box as it shows (its default button, as Enter does)
// and keeps their texts in order.
class MessageAnswers {
 public:
  MessageAnswers() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      texts.push_back(box->text().toStdString());
      QAbstractButton* answer = box->defaultButton();
      if (!answer && !box->buttons().isEmpty()) answer = box->buttons().front();
      if (answer) answer->click();
      else box->close();
    });
    timer_.start(20);
  }
  std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;

 private:
  QTimer timer_;
};

inline bool Click(const char* button) {
  auto* b = Find<QAbstractButton>(button);
  if (!b) return false;
  QTest::mouseClick(b, Qt::LeftButton);
  QApplication::processEvents();
  return true;
}

// Selects what the field holds and types TEXT over it, as a person does.
inline bool Type(const char* field, const QString& text) {
  auto* w = Find<QWidget>(field);
  if (!w) return false;
  w->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(w, Qt::LeftButton);
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_Backspace);
  QTest::keyClicks(w, text);
  QApplication::processEvents();
  return true;
}

// A time or date typed section by section from the first one, as a person
// types "09:00" or "01/03/2026" into the box.
inline bool TypeSections(const char* field, const QString& text) {
  auto* w = Find<QWidget>(field);
  if (!w) return false;
  // A double click selects the first section; what is typed replaces it and moves on.
  QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  QTest::keyClicks(w, text);
  QApplication::processEvents();
  return true;
}

// The first section of a time or date box moved STEPS up (down when
// negative) with the arrow keys.
inline bool StepFirstSection(const char* field, int steps) {
  auto* w = Find<QWidget>(field);
  if (!w) return false;
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  QTest::keyClick(w, Qt::Key_Home);
  for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(w, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
  QApplication::processEvents();
  return true;
}

inline bool PressEnter(const char* field) {
  auto* w = Find<QWidget>(field);
  if (!w) return false;
  QTest::keyClick(w, Qt::Key_Return);
  QApplication::processEvents();
  return true;
}

// Clicks the tab of that caption in the tab widget.
inline bool ClickTab(const char* tabs, const QString& caption) {
  auto* widget = Find<QTabWidget>(tabs);
  if (!widget) return false;
  QTabBar* bar = widget->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabText(i).remove('&') == caption) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      QApplication::processEvents();
      return true;
    }
  return false;
}

// The cell's centre in the grid's view.
inline QPoint CellCentre(QTableView* view, int row, int column) {
  return view->visualRect(view->model()->index(row, column)).center();
}

// The column of that title, or -1; a title wrapped onto two lines reads as one.
inline int ColumnOf(QTableView* view, const QString& title) {
  for (int c = 0; c < view->model()->columnCount(); ++c)
    if (view->model()->headerData(c, Qt::Horizontal).toString().simplified() == title.simplified()) return c;
  return -1;
}

// The row whose cell in COLUMN shows TEXT, or -1.
inline int RowOf(QTableView* view, int column, const QString& text) {
  for (int r = 0; r < view->model()->rowCount(); ++r)
    if (view->model()->index(r, column).data().toString().trimmed() == text) return r;
  return -1;
}

inline QString CellText(QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

inline void DoubleClickCell(QTableView* view, int row, int column) {
  view->scrollTo(view->model()->index(row, column));
  const QPoint at = CellCentre(view, row, column);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

// Types TEXT into the cell as a person does: a double click opens its editor, Enter closes it.
inline void EditCell(QTableView* view, int row, int column, const QString& text) {
  DoubleClickCell(view, row, column);
  QWidget* editor = QApplication::focusWidget();
  if (!editor || editor == view) return;
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}

// Runs WORK once a modal window holding the control NAME shows; then the
// caller's opening action runs. False when it never showed.
inline bool WithModal(const char* name, const std::function<void()>& open, const std::function<void()>& work) {
  bool done = false;
  int tries = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !qobject_cast<QMessageBox*>(modal) && modal->findChild<QWidget*>(name)) {
      poll.stop();
      work();
      done = true;
    } else if (++tries > 400) {
      poll.stop();
    }
  });
  poll.start(25);
  QWidget* owner = QApplication::activeWindow();
  open();
  poll.stop();
  // The window manager gives the keyboard back to the window the modal one came from.
  if (owner && !owner->isActiveWindow()) {
    owner->activateWindow();
    (void)QTest::qWaitForWindowActive(owner);
  }
  return done;
}

// Answers the save dialog showing now with NAME: typed into its name field,
// then its accept button once the dialog enables it (bounded).
inline bool AnswerSaveDialog(const QString& name) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog || !Type("fileNameEdit", name)) return false;
  for (int i = 0; i < 400 && QApplication::activeModalWidget() == dialog; ++i) {
    // The name field's completion list would take the click: Escape closes it and keeps the name.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      QTest::keyClick(popup, Qt::Key_Escape);
    } else if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) {
          if (b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
          // The dialog judges the name against its folder's listing, which it reads in the
          // background: typed again once the listing is there, it enables its button.
          else if (i % 20 == 19) Type("fileNameEdit", name);
          break;
        }
    }
    QTest::qWait(25);
  }
  return QApplication::activeModalWidget() != dialog;
}

// Opens the picker from its button, focuses its first row with a click and
// presses Enter, as the keyboard hands a row back. True when the picker
// showed rows and closed on Enter.
inline bool PickFirstRowByEnter(const char* opener) {
  bool shown = false, closed = false, searched = false;
  int tries = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    QTableView* view = modal && !qobject_cast<QMessageBox*>(modal) ? modal->findChild<QTableView*>() : nullptr;
    // A picker that lists nothing until asked searches by a name: Enter in it lists every row.
    if (view && view->model()->rowCount() == 0 && !searched)
      if (auto* name = modal->findChild<QLineEdit*>("edNombre")) {
        searched = true;
        QTest::keyClick(name, Qt::Key_Return);
        return;
      }
    if (view && view->isVisible() && view->model()->rowCount() > 0) {
      poll.stop();
      shown = true;
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(view, 0, 0));
      QTest::keyClick(view, Qt::Key_Return);
      QApplication::processEvents();
      closed = QApplication::activeModalWidget() != modal;
      if (!closed) modal->close();
    } else if (++tries > 400) {
      poll.stop();
      if (modal) modal->close();
    }
  });
  poll.start(25);
  QWidget* owner = QApplication::activeWindow();
  if (!Click(opener)) return false;
  poll.stop();
  if (owner && !owner->isActiveWindow()) {
    owner->activateWindow();
    (void)QTest::qWaitForWindowActive(owner);
  }
  return shown && closed;
}

// A double click as the mouse makes it: press and release, the program's
// own events in between, then the second press that the system reports as
// a double click, and its release.
inline void DoubleClickAsAPerson(QTableView* view, int row, int column) {
  view->scrollTo(view->model()->index(row, column));
  const QPoint at = CellCentre(view, row, column);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

// One notch of the mouse wheel over the widget's centre (NOTCHES > 0 away
// from the operator, < 0 towards), delivered as the window system delivers
// it: to the widget under the pointer, then to its parents while ignored.
inline void WheelOver(QWidget* widget, int notches) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  QWidget* target = widget->childAt(at.toPoint()) ? widget->childAt(at.toPoint()) : widget;
  const QPointF local = target->mapFrom(widget, at);
  QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(target, &wheel);
  QApplication::processEvents();
}

// The widget before WIDGET in the Tab order: Tab there moves the keyboard to WIDGET.
inline QWidget* PreviousTabStop(QWidget* widget) {
  for (QWidget* w = widget->previousInFocusChain(); w && w != widget; w = w->previousInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
        !widget->isAncestorOf(w))
      return w;
  return nullptr;
}

}  // namespace marvek::test
