// The modal windows of the terminal windows' Qt tests: a control of the
// modal window that shows, the table view of a grid, and work run once a
// modal window with a given control shows (bounded).
#pragma once

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace marvek::test {

template <class W>
W* InModal(const char* name) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal->findChild<W*>(name) : nullptr;
}

// The table view of a grid control (the grid's widget or the view inside it).
inline QTableView* TableOf(QWidget* grid) {
  if (!grid) return nullptr;
  if (auto* view = qobject_cast<QTableView*>(grid)) return view;
  return grid->findChild<QTableView*>();
}

// Runs work once a modal window with that control shows (the window lets
// events run while it opens, so a plain zero timer may come too early).
inline void WhenModal(const char* control, std::function<void()> work, int triesLeft = 200) {
  QTimer::singleShot(50, [=] {
    if (InModal<QWidget>(control)) work();
    else if (triesLeft > 0) WhenModal(control, work, triesLeft - 1);
  });
}

}  // namespace marvek::test
