#include "GridColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "GridModel.h"
#include "ui/Grid.h"

namespace marvek::ui::qt {

namespace {

// Room for the style's rounding beside the header's own margins.
constexpr int kTitleSlack = 4;
// Short values (keys, dates, times, day names, serial numbers) are read
// whole or not at all, so their columns widen to them; longer texts may be
// cut at the column's width. Only the first rows are measured.
constexpr int kShortValueLength = 20;
constexpr int kRowsMeasured = 100;

// The room a cell leaves around its text.
int CellPadding(const QTableView& view) {
  return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + kTitleSlack;
}

// The width that the column's one-line values of the lengths `fits` accepts need, over the first rows shown.
template <typename Fits>
int ValuesWidth(const QTableView& view, const GridModel& model, int column, Fits fits) {
  const int padding = CellPadding(view);
  const QFontMetrics metrics = view.fontMetrics();
  int width = 0;
  for (int r = 0; r < std::min(model.rowCount(), kRowsMeasured); ++r) {
    if (model.IsGroupHeader(r)) continue;
    const QString text = model.data(model.index(r, column), Qt::DisplayRole).toString();
    if (text.isEmpty() || !fits(text.size()) || text.contains('\n')) continue;
    width = std::max(width, metrics.horizontalAdvance(text) + padding);
  }
  return width;
}

int ShortValuesWidth(const QTableView& view, const GridModel& model, int column) {
  return ValuesWidth(view, model, column, [](qsizetype length) { return length <= kShortValueLength; });
}

int LineWidth(const QFontMetrics& metrics, const QString& line) { return metrics.horizontalAdvance(line); }

// A group line reads across the whole row: the last shown column takes
// what the widest group line needs beyond the others.
void FitGroupLines(const QTableView& view, const GridModel& model, const Grid& grid, std::vector<int>& widths) {
  const int padding = CellPadding(view);
  int needed = 0;
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.IsGroupHeader(r))
      needed = std::max(needed, view.fontMetrics().horizontalAdvance(model.data(model.index(r, 0), Qt::DisplayRole).toString()) + padding);
  int total = 0, last = -1;
  for (int c = 0; c < grid.ColumnCount(); ++c)
    if (grid.ColumnAt(c).visible) {
      total += widths[c];
      last = c;
    }
  if (last >= 0 && needed > total) widths[last] += needed - total;
}

// The width that the column's longer texts need over the first rows shown.
int LongValuesWidth(const QTableView& view, const GridModel& model, int column) {
  return ValuesWidth(view, model, column, [](qsizetype length) { return length > kShortValueLength; });
}

// Room the columns leave unused on the grid's right goes to the columns
// whose longer texts it would show whole, left to right.
void ShareSpareWidth(const QTableView& view, const GridModel& model, const Grid& grid, std::vector<int>& widths) {
  int spare = view.viewport()->width();
  for (int c = 0; c < grid.ColumnCount(); ++c)
    if (grid.ColumnAt(c).visible) spare -= widths[c];
  for (int c = 0; c < grid.ColumnCount() && spare > 0; ++c) {
    if (!grid.ColumnAt(c).visible) continue;
    const int missing = LongValuesWidth(view, model, c) - widths[c];
    if (missing <= 0) continue;
    const int given = std::min(missing, spare);
    widths[c] += given;
    spare -= given;
  }
}

// A new width of the grid shares its spare room again.
class RefitOnResize : public QObject {
public:
  RefitOnResize(QTableView& view, GridModel& model, const Grid& grid)
      : QObject(&view), view_(view), model_(model), grid_(grid) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && !busy_) {
      busy_ = true;
      ShowColumns(view_, model_, grid_);
      busy_ = false;
    }
    return false;
  }

private:
  QTableView& view_;
  GridModel& model_;
  const Grid& grid_;
  bool busy_ = false;
};

}  // namespace

ColumnTitle FitColumnTitle(const QFontMetrics& metrics, int margin, const QString& caption, int width) {
  const QString title = caption.trimmed();
  const int room = margin + kTitleSlack;
  const int oneLine = LineWidth(metrics, title) + room;
  if (oneLine <= width || title.isEmpty()) return {caption, width};
  // The blank that leaves the narrower pair of lines.
  int best = -1, bestWidth = oneLine;
  for (int i = 0; i < title.size(); ++i) {
    if (title[i] != ' ') continue;
    const int lines = std::max(LineWidth(metrics, title.left(i).trimmed()), LineWidth(metrics, title.mid(i + 1).trimmed())) + room;
    if (lines < bestWidth) {
      best = i;
      bestWidth = lines;
    }
  }
  if (best < 0) return {caption, oneLine};
  return {title.left(best).trimmed() + "\n" + title.mid(best + 1).trimmed(), std::max(width, bestWidth)};
}

void ShowColumns(QTableView& view, GridModel& model, const Grid& grid) {
  QHeaderView* header = view.horizontalHeader();
  const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  // The header draws the titles of selected columns in bold: fit the bolder face.
  QFont bold = header->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  std::vector<QString> titles;
  std::vector<int> widths;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    const Column& column = grid.ColumnAt(c);
    const ColumnTitle title = FitColumnTitle(metrics, margin, QString::fromStdString(column.caption), column.width);
    titles.push_back(title.text);
    widths.push_back(std::max(title.width, ShortValuesWidth(view, model, c)));
  }
  FitGroupLines(view, model, grid, widths);
  ShareSpareWidth(view, model, grid, widths);
  model.SetTitles(std::move(titles));
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    view.setColumnHidden(c, !grid.ColumnAt(c).visible);
    view.setColumnWidth(c, widths[c]);
  }
}

void RefitColumnsOnResize(QTableView& view, GridModel& model, const Grid& grid) {
  view.viewport()->installEventFilter(new RefitOnResize(view, model, grid));
}

}  // namespace marvek::ui::qt
