#include "GridRows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "GridModel.h"

namespace marvek::ui::qt {

void KeepRowsInView(QTableView& view) {
  const QWidget* holder = view.parentWidget();
  if (holder && holder->minimumHeight() == holder->maximumHeight()) return;
  // The sideways scroll bar, when the columns need it, takes height from the rows.
  const int height = kLeastRowsShown * view.verticalHeader()->defaultSectionSize() +
                     view.horizontalHeader()->sizeHint().height() + view.horizontalScrollBar()->sizeHint().height() +
                     2 * view.frameWidth();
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
    if (lines > 1) view.setRowHeight(r, oneLine + (lines - 1) * lineSpacing);
  }
}

}  // namespace marvek::ui::qt
