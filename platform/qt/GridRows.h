// How tall a grid and its rows show. A grid free to take the window's height
// keeps room for at least five rows of data beside the group lines shown above
// them: the panels above it cannot squeeze it to
// one, the window's form grows and its tab scrolls instead; a grid the window
// gave a fixed height keeps it. A row whose cells hold texts of several lines
// grows to show every line of its tallest cell; the others keep the view's
// height, at every reload.
#pragma once

class QTableView;

namespace marvek::ui::qt {

class GridModel;

constexpr int kLeastRowsShown = 5;

// Called once the header shows its titles, whose lines set its height.
void KeepRowsInView(QTableView& view, const GridModel& model);
void FitRowLines(QTableView& view, const GridModel& model);

}  // namespace marvek::ui::qt
