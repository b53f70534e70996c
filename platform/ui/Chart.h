// A bar chart: a title of one or more lines and bar series, each point a
// value with its label and colour, shown flat or in 3-D, with or without
// axes. The back end draws it and hands it out as a picture: to the
// clipboard, into a bitmap file, or to the printer.
#pragma once

#include <string>
#include <vector>

#include "Control.h"
#include "Value.h"

namespace marvek::ui {

struct ChartPoint {
  double value = 0;
  std::string label;
  Colour colour;
};

struct ChartSeries {
  std::vector<ChartPoint> points;
};

enum class ChartTarget { Clipboard, BitmapFile, Printer };

class Chart : public Control {
public:
  explicit Chart(std::string name);

  const std::vector<std::string>& Title() const { return title_; }
  void SetTitle(std::vector<std::string> lines);
  const std::vector<ChartSeries>& Series() const { return series_; }
  void AddSeries(ChartSeries series);
  void ClearSeries();
  bool View3D() const { return view3D_; }
  void SetView3D(bool on);
  bool AxesVisible() const { return axes_; }
  void SetAxesVisible(bool on);

private:
  std::vector<std::string> title_;
  std::vector<ChartSeries> series_;
  bool view3D_ = false, axes_ = true;
};

// The colour of the charting palette for a point number (1, 2, ...).
Colour PaletteColour(int number);
// Hands the chart to the clipboard, a bitmap file (path) or the printer; false when it failed.
bool OutputChart(const Chart& chart, ChartTarget target, const std::string& path = {});

}  // namespace marvek::ui
