#include "GridRows.h"

#include <QAbstractScrollArea>
#include <QEvent>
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

// The page that scrolls the grid, when it has one.
const QAbstractScrollArea* PageOf(const QWidget& holder) {
  for (QWidget* w = holder.parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
  return nullptr;
}

void KeepWithinPage(QTableView& view) {
  QWidget* holder = view.parentWidget();
  if (!holder || holder->minimumHeight() == holder->maximumHeight()) return;
  const QAbstractScrollArea* page = PageOf(*holder);
  if (!page) return;
  holder->setMaximumHeight(std::max(page->viewport()->height(), holder->minimumSizeHint().height()));
}

// A new height of the page fits its grids to it again.
class FitGridsOnResize : public QObject {
public:
  FitGridsOnResize(QWidget& viewport, QWidget& content) : QObject(&viewport), content_(content) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && !busy_) {
      busy_ = true;
      for (QTableView* view : content_.findChildren<QTableView*>()) KeepWithinPage(*view);
      busy_ = false;
    }
    return false;
  }

private:
  QWidget& content_;
  bool busy_ = false;
};

}  // namespace

void KeepGridsWithinPage(QAbstractScrollArea& page, QWidget& content) {
  page.viewport()->installEventFilter(new FitGridsOnResize(*page.viewport(), content));
}

void KeepRowsInView(QTableView& view, const GridModel& model) {
  const QWidget* holder = view.parentWidget();
  if (holder && holder->minimumHeight() == holder->maximumHeight()) return;
  // The sideways scroll bar, when the columns need it, takes height from the rows.
  const int lines = kLeastRowsShown + GroupLinesAboveTheRows(model);
  const int height = lines * view.verticalHeader()->defaultSectionSize() + view.horizontalHeader()->sizeHint().height() +
                     view.horizontalScrollBar()->sizeHint().height() + 2 * view.frameWidth();
  view.setMinimumHeight(height);
  KeepWithinPage(view);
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
