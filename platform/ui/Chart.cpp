#include "Chart.h"

#include "Backend.h"

namespace marvek::ui {

Chart::Chart(std::string name) : Control(std::move(name)) {}

void Chart::SetTitle(std::vector<std::string> lines) {
  title_ = std::move(lines);
  Notify(Change::Content);
}

void Chart::AddSeries(ChartSeries series) {
  series_.push_back(std::move(series));
  Notify(Change::Content);
}

void Chart::ClearSeries() {
  series_.clear();
  Notify(Change::Content);
}

void Chart::SetView3D(bool on) {
  view3D_ = on;
  Notify(Change::Content);
}

void Chart::SetAxesVisible(bool on) {
  axes_ = on;
  Notify(Change::Content);
}

Colour PaletteColour(int number) {
  static const Colour palette[] = {{255, 0, 0},   {0, 128, 0},   {255, 255, 0}, {0, 0, 255},   {255, 255, 255},
                                   {128, 128, 128}, {255, 0, 255}, {0, 128, 128}, {0, 0, 128},  {128, 0, 0},
                                   {0, 255, 0},   {128, 128, 0}, {128, 0, 128}, {192, 192, 192}, {0, 255, 255}};
  const int count = static_cast<int>(sizeof palette / sizeof palette[0]);
  return palette[((number - 1) % count + count) % count];
}

// The clipboard takes the chart as it takes any other picture.
bool OutputChart(const Chart& chart, ChartTarget target, const std::string& path) {
  if (target == ChartTarget::Clipboard) return CurrentBackend().CopyPicture(chart);
  return CurrentBackend().OutputChart(chart, target, path);
}

}  // namespace marvek::ui
