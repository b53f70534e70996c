// How a grid's columns show on screen: hidden or shown, each at the width
// the window gave it, widened only as far as its title and its short values
// need; a title that does not fit on one line breaks onto two at a blank,
// and the header grows to the lines its titles take. Room left unused on
// the grid's right goes to columns whose longer texts it shows whole. The grid's own widths
// (exports, fitting) stay as the window set them.
#pragma once

#include <QFontMetrics>
#include <QString>

class QTableView;

namespace marvek::ui {
class Grid;
}

namespace marvek::ui::qt {

class GridModel;

struct ColumnTitle {
  QString text;  // the caption, with a line break where it wraps
  int width;     // the column's width on screen
};

// MARGIN: the room the header leaves around a title.
ColumnTitle FitColumnTitle(const QFontMetrics& metrics, int margin, const QString& caption, int width);

void ShowColumns(QTableView& view, GridModel& model, const Grid& grid);
// Shows the columns again whenever the grid's width changes.
void RefitColumnsOnResize(QTableView& view, GridModel& model, const Grid& grid);

}  // namespace marvek::ui::qt
