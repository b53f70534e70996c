#include "ChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "QtBackend.h"

namespace marvek::ui::qt {
namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QChart* NewChart() {
  auto* chart = new QChart;
  chart->setBackgroundBrush(Qt::white);
  chart->legend()->hide();
  return chart;
}

}  // namespace

QWidget* NewChartView() {
  auto* view = new QChartView(NewChart());
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(320, 240);
  return view;
}

void SyncChartView(QWidget* widget, const Chart& chart) {
  auto* view = static_cast<QChartView*>(widget);
  // A new chart each time: no series or axis of the last content stays behind.
  QChart* c = NewChart();
  QChart* previous = view->chart();
  view->setChart(c);
  delete previous;
  QStringList title;
  for (const std::string& line : chart.Title()) title << Q(line).toHtmlEscaped();
  c->setTitle("<b>" + title.join("<br>") + "</b>");
  QStringList labels;
  double top = 0;
  for (const ChartSeries& s : chart.Series()) {
    // One set per bar, so that each bar takes its own colour.
    auto* series = new QStackedBarSeries;
    const int count = static_cast<int>(s.points.size());
    for (int i = 0; i < count; ++i) {
      const ChartPoint& p = s.points[static_cast<std::size_t>(i)];
      auto* set = new QBarSet(Q(p.label));
      for (int j = 0; j < count; ++j) *set << (j == i ? p.value : 0.0);
      set->setColor(QColor(p.colour.red, p.colour.green, p.colour.blue));
      set->setBorderColor(chart.View3D() ? QColor(Qt::darkGray) : QColor(Qt::black));
      series->append(set);
      top = std::max(top, p.value);
      if (labels.size() < count) labels << Q(p.label);
    }
    c->addSeries(series);
  }
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  auto* y = new QValueAxis;
  y->setRange(0, top > 0 ? top * 1.1 : 1);
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : c->series()) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  x->setVisible(chart.AxesVisible());
  y->setVisible(chart.AxesVisible());
  // Depth is drawn as a shadow behind the bars.
  if (chart.View3D()) {
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setOffset(6, -6);
    shadow->setBlurRadius(2);
    view->setGraphicsEffect(shadow);
  } else {
    view->setGraphicsEffect(nullptr);
  }
}

QPixmap ChartPixmap(const Chart& chart, QWidget* shown) {
  if (shown) return shown->grab();
  std::unique_ptr<QWidget> view(NewChartView());
  view->resize(800, 500);
  SyncChartView(view.get(), chart);
  return view->grab();
}

bool OutputChartPixmap(const QPixmap& picture, ChartTarget target, const std::string& path) {
  switch (target) {
    case ChartTarget::Clipboard:
      PutOnClipboard(picture);
      return true;
    case ChartTarget::BitmapFile: return picture.save(Q(path), "BMP");
    case ChartTarget::Printer: break;
  }
  QPrinter printer;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = painter.viewport();
  const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRect(page.topLeft(), size), picture);
  return painter.end();
}

}  // namespace marvek::ui::qt
