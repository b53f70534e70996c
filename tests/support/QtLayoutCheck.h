// What a person sees cut on a window at its present size, on the offscreen
// platform: column titles that do not fit their columns or their header,
// short values cut in their cells, long texts cut while their grid has room
// for them, grids squeezed under five rows of data, columns that no
// scrolling brings into view, and labels, check boxes and
// buttons narrower than their text. Each page
// of the window's tab sets is brought up in turn by a click on its tab.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GridModel.h"

namespace marvek::test {

inline std::string Text(const QString& text) { return text.simplified().toStdString(); }

// Shown, and not merely visible on a page that is not in front.
inline bool Showing(QWidget* widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }

// Column titles of the grid's header that are cut: wider or taller than
// their section, or not the whole caption.
inline void CutTitles(QTableView* view, std::vector<std::string>& out) {
  QHeaderView* header = view->horizontalHeader();
  if (!Showing(view)) return;
  if (header->isHidden() || header->height() <= 0) {
    if (header->count() > 0) out.push_back(Text(view->objectName()) + ": la fila de títulos no se ve");
    return;
  }
  const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  // A selected column's title is drawn in bold.
  QFont bold = header->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    const QString title = view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    if (title.trimmed().isEmpty()) continue;
    const QSize needed = metrics.size(0, title.trimmed());
    if (needed.width() + margin > header->sectionSize(c) || needed.height() > header->height())
      out.push_back("título \"" + Text(title) + "\": " + std::to_string(header->sectionSize(c)) + " x " +
                    std::to_string(header->height()) + " para " + std::to_string(needed.width() + margin) + " x " +
                    std::to_string(needed.height()));
  }
}

// Short values (keys, dates, times, day names, serials: up to 20
// characters on one line) and group lines cut in the rows the grid shows;
// longer texts may be cut at their column's width.
inline void CutValues(QTableView* view, std::vector<std::string>& out) {
  if (!Showing(view)) return;
  const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  const QFontMetrics metrics = view->fontMetrics();
  QAbstractItemModel* model = view->model();
  for (int r = 0; r < model->rowCount() && view->rowViewportPosition(r) < view->viewport()->height(); ++r) {
    if (view->isRowHidden(r)) continue;
    if (view->columnSpan(r, 0) > 1) {
      // A group line reads across the row.
      const QString text = model->data(model->index(r, 0), Qt::DisplayRole).toString();
      int across = 0;
      for (int c = 0; c < model->columnCount(); ++c)
        if (!view->isColumnHidden(c)) across += view->columnWidth(c);
      if (metrics.horizontalAdvance(text) + padding > across)
        out.push_back("grupo \"" + Text(text) + "\": " + std::to_string(across) + " para " +
                      std::to_string(metrics.horizontalAdvance(text) + padding));
      continue;
    }
    for (int c = 0; c < model->columnCount(); ++c) {
      if (view->isColumnHidden(c)) continue;
      const QString text = model->data(model->index(r, c), Qt::DisplayRole).toString();
      if (text.isEmpty() || text.size() > 20 || text.contains('\n')) continue;
      if (metrics.horizontalAdvance(text) + padding > view->columnWidth(c))
        out.push_back("valor \"" + Text(text) + "\" bajo \"" +
                      Text(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + "\": " +
                      std::to_string(view->columnWidth(c)) + " para " +
                      std::to_string(metrics.horizontalAdvance(text) + padding));
    }
  }
}

// A grid free to take the window's height shows at least five rows of data
// (all of them when it has fewer), beside the group lines above them: fewer,
// and the panels above have taken their place (the form should scroll
// instead). A grid given a fixed height is left as its window made it.
constexpr int kLeastGridRows = 5;

inline void FewRows(QTableView* view, std::vector<std::string>& out) {
  if (!Showing(view)) return;
  const QWidget* holder = view->parentWidget();
  if (holder && holder->minimumHeight() == holder->maximumHeight()) return;
  const int rowHeight = view->verticalHeader()->defaultSectionSize();
  const int room = rowHeight > 0 ? view->viewport()->height() / rowHeight : 0;
  // The rows of data wholly in view from the top, and those the grid has; a group line spans its row.
  int shown = 0, rows = 0;
  for (int r = 0; r < view->model()->rowCount(); ++r) {
    if (view->isRowHidden(r) || view->columnSpan(r, 0) > 1) continue;
    ++rows;
    if (view->rowViewportPosition(r) >= 0 && view->rowViewportPosition(r) + view->rowHeight(r) <= view->viewport()->height()) ++shown;
  }
  // An empty grouped grid keeps room for a group line a level above its rows to come.
  const auto* grid = dynamic_cast<const ui::qt::GridModel*>(view->model());
  const int least = kLeastGridRows + (rows == 0 && grid ? grid->GroupLevels() : 0);
  const std::string name = Text(holder ? holder->objectName() : view->objectName());
  if (room < least)
    out.push_back("rejilla " + name + ": " + std::to_string(room) + " renglones a la vista, " + std::to_string(least) +
                  " al menos");
  else if (shown < std::min(rows, kLeastGridRows))
    out.push_back("rejilla " + name + ": " + std::to_string(shown) + " renglones de datos a la vista entre sus grupos, " +
                  std::to_string(kLeastGridRows) + " al menos");
}

// Columns that cannot be brought into view: with the grid and every page
// around it scrolled fully right, as a person scrolls to see the last
// columns, the last column shows whole (or over the grid's whole width when
// it is wider), and with all of them scrolled back left, the first one does.
// The grid's own sideways bar counts where it shows with the titles, or
// where the page around can scroll the whole grid into view: a grid taller
// than its page keeps its bar below the fold while its titles show.
inline void UnreachableColumns(QTableView* view, std::vector<std::string>& out) {
  if (!Showing(view)) return;
  QHeaderView* header = view->horizontalHeader();
  int first = -1, last = -1;
  for (int c = 0; c < header->count(); ++c)
    if (!header->isSectionHidden(c) && header->sectionSize(c) > 0) {
      if (first < 0) first = c;
      last = c;
    }
  if (last < 0) return;
  std::vector<QScrollBar*> bars;
  const QAbstractScrollArea* page = nullptr;
  for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      if (!page) page = area;
      bars.push_back(area->horizontalScrollBar());
    }
  QScrollBar* own = view->horizontalScrollBar();
  if (Showing(own) || (page && view->height() <= page->viewport()->height())) bars.insert(bars.begin(), own);
  std::vector<int> before;
  for (QScrollBar* bar : bars) before.push_back(bar->value());
  const auto check = [&](int column, bool right) {
    for (QScrollBar* bar : bars) bar->setValue(right ? bar->maximum() : bar->minimum());
    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    const int seen = QRegion(section).intersected(header->viewport()->visibleRegion()).boundingRect().width();
    const int wanted = std::min(section.width(), header->viewport()->visibleRegion().boundingRect().width());
    if (seen < wanted || seen == 0)
      out.push_back("columna \"" + Text(view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                    "\" de " + Text(view->parentWidget() ? view->parentWidget()->objectName() : view->objectName()) +
                    ": " + std::to_string(seen) + " de " + std::to_string(section.width()) + " a la vista, aun desplazada");
  };
  check(last, true);
  check(first, false);
  for (std::size_t i = 0; i < bars.size(); ++i) bars[i]->setValue(before[i]);
}

// Long texts (names, descriptions) cut in the rows shown while the grid
// leaves room unused on its right that would show them whole.
inline void CutNames(QTableView* view, std::vector<std::string>& out) {
  if (!Showing(view)) return;
  const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  const QFontMetrics metrics = view->fontMetrics();
  QAbstractItemModel* model = view->model();
  int used = 0;
  for (int c = 0; c < model->columnCount(); ++c)
    if (!view->isColumnHidden(c)) used += view->columnWidth(c);
  const int spare = view->viewport()->width() - used;
  if (spare <= 0) return;
  for (int r = 0; r < model->rowCount() && view->rowViewportPosition(r) < view->viewport()->height(); ++r) {
    if (view->isRowHidden(r) || view->columnSpan(r, 0) > 1) continue;
    for (int c = 0; c < model->columnCount(); ++c) {
      if (view->isColumnHidden(c)) continue;
      const QString text = model->data(model->index(r, c), Qt::DisplayRole).toString();
      if (text.size() <= 20 || text.contains('\n')) continue;
      const int missing = metrics.horizontalAdvance(text) + padding - view->columnWidth(c);
      if (missing > 0 && missing <= spare)
        out.push_back("texto \"" + Text(text) + "\" bajo \"" +
                      Text(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + "\": " +
                      std::to_string(view->columnWidth(c)) + " para " + std::to_string(view->columnWidth(c) + missing) +
                      ", con " + std::to_string(spare) + " libres en la rejilla");
    }
  }
}

// Labels and captions narrower than their text (the status bar cuts its
// texts on purpose and keeps them whole in the tooltip).
inline void CutCaptions(QWidget* window, std::vector<std::string>& out) {
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!Showing(widget)) continue;
    bool inStatusBar = false;
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) inStatusBar = inStatusBar || qobject_cast<QStatusBar*>(w);
    if (inStatusBar) continue;
    QString text;
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->wordWrap() || !label->pixmap().isNull() || label->text().trimmed().isEmpty()) continue;
      text = label->text();
      needed = label->sizeHint().width();
    } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
      auto* box = static_cast<QAbstractButton*>(widget);
      if (box->text().trimmed().isEmpty()) continue;
      text = box->text();
      needed = box->sizeHint().width();
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      if (button->text().trimmed().isEmpty()) continue;
      text = button->text();
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
      needed = button->fontMetrics().horizontalAdvance(text.trimmed()) + icon + 8;
    } else {
      continue;
    }
    if (widget->width() < needed)
      out.push_back("\"" + Text(text) + "\": " + std::to_string(widget->width()) + " para " + std::to_string(needed));
  }
}

// Everything cut on the window as it shows now.
inline void CutNow(QWidget* window, std::vector<std::string>& out) {
  for (QTableView* view : window->findChildren<QTableView*>()) {
    CutTitles(view, out);
    CutValues(view, out);
    CutNames(view, out);
    FewRows(view, out);
    UnreachableColumns(view, out);
  }
  CutCaptions(window, out);
}

// Brings the page that holds the widget to the front of every tab set
// around it, below the window (a click on each tab, as a person does).
inline void BringPageForward(QWidget* window, QWidget* widget) {
  std::vector<std::pair<QTabWidget*, QWidget*>> path;
  for (QWidget* w = widget; w && w != window; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
      if (tabs->indexOf(w) >= 0) path.emplace_back(tabs, w);
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    QTabBar* bar = it->first->tabBar();
    const int index = it->first->indexOf(it->second);
    if (it->first->currentIndex() != index && bar->isTabVisible(index) && bar->isTabEnabled(index))
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
}

// Everything cut on the window, page by page of its tab sets; each cut
// text is told once. SHOOT, when given, sees each page brought forward by
// its caption.
inline std::vector<std::string> CutTexts(QWidget* window,
                                         const std::function<void(const std::string&)>& shoot = {}) {
  std::vector<std::string> found;
  CutNow(window, found);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
      BringPageForward(window, tabs->widget(i));
      if (tabs->currentIndex() != i) continue;
      CutNow(window, found);
      if (shoot && i > 0) shoot(tabs->tabText(i).toStdString());
    }
  std::vector<std::string> once;
  std::set<std::string> seen;
  for (auto& text : found)
    if (seen.insert(text).second) once.push_back(text);
  return once;
}

}  // namespace marvek::test
