#include "GridRows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "GridModel.h"

namespace marvek::ui::qt {

namespace {

// The group lines (year, month, ...) shown above the fifth row of data, or
// all of them when the grid has fewer rows of data, and at least one a
// level, for the rows to come: they take their own room, not that of the rows.
int GroupLinesAboveTheRows(const GridModel& model) {
  int groups = 0, rows = 0;
  for (int r = 0; r < model.rowCount() && rows < kLeastRowsShown; ++r) {
    if (model.IsGroupHeader(r)) ++groups;
    else ++rows;
  }
  return std::max(groups, model.GroupLevels());
}

}  // namespace

void KeepRowsInView(QTableView& view, const GridModel& model) {
  const QWidget* holder = view.parentWidget();
  if (holder && holder->minimumHeight() == holder->maximumHeight()) return;
  // The sideways scroll bar, when the columns need it, takes height from the rows.
  const int lines = kLeastRowsShown + GroupLinesAboveTheRows(model);
  const int height = lines * view.verticalHeader()->defaultSectionSize() + view.horizontalHeader()->sizeHint().height() +
                     view.horizontalScrollBar()->sizeHint().height() + 2 * view.frameWidth();
  view.setMinimumHeight(height);
}

void FitRowLines(QTableView& view, const GridModel& model) {
  const int oneLine = view.verticalHeader()->defaultSectionSize();
  const int lineSpacing = view.fontMetrics().lineSpacing();
  for (int r = 0; r < model.rowCount(); ++r) {
    int lines = 1;
    for (int c = 0; c < model.columnCount(); ++c) {
      if (view.isColumnHidden(c)) continue;
      const QString text = model.data(model.index(r, c), Qt::DisplayRole).toString();
      lines = std::max(lines, static_cast<int>(text.count('\n')) + 1);
    }
    // Every row, one-line ones too: a reload puts new rows where taller ones stood.
    if (view.rowHeight(r) != oneLine + (lines - 1) * lineSpacing) view.setRowHeight(r, oneLine + (lines - 1) * lineSpacing);
  }
}

}  // namespace marvek::ui::qt
