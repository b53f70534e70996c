#include "ChartPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace marvek::ui::qt {

namespace {

QColor ToColor(const Colour& c) { return QColor(c.red, c.green, c.blue); }

// Dark text on light boxes, white on dark ones.
QColor TextOn(const Colour& fill) {
  const int luminance = (fill.red * 299 + fill.green * 587 + fill.blue * 114) / 1000;
  return luminance < 128 ? Qt::white : Qt::black;
}

}  // namespace

void PaintOrgChart(QPainter& painter, const OrgChart& chart, const ChartLayout& layout) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(ToColor(chart.LineColour()), 1.5));
  for (const auto& line : layout.lines) {
    QPainterPath path;
    path.moveTo(line.front().x, line.front().y);
    for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(line[i].x, line[i].y);
    painter.drawPath(path);
  }
  for (const ChartLayout::Placed& p : layout.boxes) {
    const OrgChart::Node& node = chart.NodeAt(p.node);
    const QRectF rect(p.x, p.y, p.width, p.height);
    painter.setBrush(ToColor(node.box.fill));
    painter.setPen(QPen(p.node == chart.Selected() ? QColor(Qt::black) : QColor(96, 96, 96),
                        p.node == chart.Selected() ? 2.5 : 1));
    if (node.box.shape == BoxShape::RoundRect)
      painter.drawRoundedRect(rect, 10, 10);
    else
      painter.drawRect(rect);
    painter.setPen(TextOn(node.box.fill));
    // Line breaks may come as CR LF or LF CR; a carriage return draws nothing.
    painter.drawText(rect.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromStdString(node.box.text).remove('\r'));
    if (p.hasChildren) {
      const ChartLayout::Rect b = layout.ButtonOf(p);
      const QRectF button(b.x, b.y, b.width, b.height);
      painter.setBrush(Qt::white);
      painter.setPen(QPen(QColor(96, 96, 96), 1));
      painter.drawRect(button);
      const QPointF c = button.center();
      painter.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
      if (!p.expanded) painter.drawLine(QPointF(c.x(), c.y() - 3), QPointF(c.x(), c.y() + 3));
    }
  }
  painter.restore();
}

QImage OrgChartImage(const OrgChart& chart) {
  const ChartLayout layout = chart.Layout();
  QImage image(std::max(layout.width, 1), std::max(layout.height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintOrgChart(painter, chart, layout);
  painter.end();
  return image;
}

bool SaveOrgChartBitmap(const OrgChart& chart, const std::string& path) {
  return OrgChartImage(chart).save(QString::fromStdString(path), "BMP");
}

}  // namespace marvek::ui::qt
