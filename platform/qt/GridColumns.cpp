#include "GridColumns.h"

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

int LineWidth(const QFontMetrics& metrics, const QString& line) { return metrics.horizontalAdvance(line); }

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
    widths.push_back(title.width);
  }
  model.SetTitles(std::move(titles));
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    view.setColumnHidden(c, !grid.ColumnAt(c).visible);
    view.setColumnWidth(c, widths[c]);
  }
}

}  // namespace marvek::ui::qt
