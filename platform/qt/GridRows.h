// A grid free to take the window's height keeps room for at least five
// rows: the panels above it cannot squeeze it to one, the window's form
// grows and its tab scrolls instead. A grid the window gave a fixed height
// keeps it.
#pragma once

class QTableView;

namespace marvek::ui::qt {

constexpr int kLeastRowsShown = 5;

// Called once the header shows its titles, whose lines set its height.
void KeepRowsInView(QTableView& view);

}  // namespace marvek::ui::qt
