#include "GridRows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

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

}  // namespace marvek::ui::qt
