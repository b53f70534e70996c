// Draws the toolkit's organisation chart with Qt's painter (Qt Gui only):
// on screen for the back end and into a picture of the whole chart, which
// the windows save as a bitmap file.
#pragma once

#include <string>

#include <QImage>

#include "ui/OrgChart.h"

class QPainter;

namespace marvek::ui::qt {

// Paints the layout in chart pixels at the painter's origin.
void PaintOrgChart(QPainter& painter, const OrgChart& chart, const ChartLayout& layout);
// The whole chart at its full size on white; a QGuiApplication must exist.
QImage OrgChartImage(const OrgChart& chart);
// Saves that picture as a Windows bitmap; false when the file cannot be written.
bool SaveOrgChartBitmap(const OrgChart& chart, const std::string& path);

}  // namespace marvek::ui::qt
