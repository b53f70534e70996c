// How tall a grid and its rows show. A grid free to take the window's height
// keeps room for at least five rows of data beside the group lines shown above
// them: the panels above it cannot squeeze it to
// one, the window's form grows and its tab scrolls instead; a grid the window
// gave a fixed height keeps it. A row whose cells hold texts of several lines
// grows to show every line of its tallest cell; the others keep the view's
// height, at every reload. A grid in a page that scrolls is never taller
// than the page's view (unless its five rows need more): scrolling the
// page then brings its titles and its sideways bar into view together,
// and with them every column.
#pragma once

class QAbstractScrollArea;
class QTableView;
class QWidget;

namespace marvek::ui::qt {

class GridModel;

constexpr int kLeastRowsShown = 5;

// Called once the header shows its titles, whose lines set its height.
void KeepRowsInView(QTableView& view, const GridModel& model);
// The grids of the page's CONTENT follow the page's height.
void KeepGridsWithinPage(QAbstractScrollArea& page, QWidget& content);
void FitRowLines(QTableView& view, const GridModel& model);

}  // namespace marvek::ui::qt
