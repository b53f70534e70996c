// How tall a grid's rows show: a row whose cells hold texts of several lines
// grows to show every line of its tallest cell; the others keep the view's
// height.
#pragma once

class QTableView;

namespace marvek::ui::qt {

class GridModel;

void FitRowLines(QTableView& view, const GridModel& model);

}  // namespace marvek::ui::qt
