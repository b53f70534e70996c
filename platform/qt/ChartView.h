// The toolkit's bar chart on Qt Charts: the view, its content from the
// chart control, and its picture for the clipboard, bitmap files and print.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "ui/Chart.h"

namespace marvek::ui::qt {

QWidget* NewChartView();
void SyncChartView(QWidget* view, const Chart& chart);
// The chart as shown by the view, or drawn apart at a fixed size when it is not shown.
QPixmap ChartPixmap(const Chart& chart, QWidget* shown);
bool OutputChartPixmap(const QPixmap& picture, ChartTarget target, const std::string& path);

}  // namespace marvek::ui::qt
