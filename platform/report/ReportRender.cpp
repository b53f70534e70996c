#include "ReportRender.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <unordered_map>

#include "Code128.h"
#include "ReportError.h"

namespace marvek::report {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfResolution = 600;

QColor ToColor(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QFont FontOf(const TextStyle& style) {
  QFont font(QString::fromStdString(style.family));
  font.setPointSizeF(style.size);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  return font;
}

int AlignmentOf(const TextStyle& style) {
  int flags = style.align == TextStyle::Align::Center  ? Qt::AlignHCenter
              : style.align == TextStyle::Align::Right ? Qt::AlignRight
                                                       : Qt::AlignLeft;
  flags |= style.valign == TextStyle::VAlign::Middle   ? Qt::AlignVCenter
           : style.valign == TextStyle::VAlign::Bottom ? Qt::AlignBottom
                                                       : Qt::AlignTop;
  if (style.wrap) flags |= Qt::TextWordWrap;
  return flags;
}

class PagePainter {
public:
  PagePainter(QPainter& painter, double pixelsPerMm) : p_(painter), k_(pixelsPerMm) {}

  void Paint(const PageItem& item) {
    const ReportObject& o = *item.object;
    QRectF rect(item.x * k_, item.y * k_, item.w * k_, o.h * k_);
    switch (o.kind) {
      case ReportObject::Kind::Text: return Text(item, rect);
      case ReportObject::Kind::Line: return Line(item, rect);
      case ReportObject::Kind::Box: return Box(o, rect);
      case ReportObject::Kind::Image: return Image(item, rect);
      case ReportObject::Kind::Barcode: return Barcode(item, rect);
    }
  }

private:
  QPen PenOf(const ReportObject& o, double widthMm) const {
    QPen pen(ToColor(o.style.color));
    pen.setWidthF(std::max(widthMm * k_, 0.5));
    return pen;
  }

  void Text(const PageItem& item, const QRectF& rect) {
    const TextStyle& style = item.object->style;
    // drawText clips to the rectangle by itself when the text overflows it.
    p_.setFont(Font(item.object));
    p_.setPen(ToColor(style.color));
    p_.drawText(rect, AlignmentOf(style), ToQString(item.text));
    if (style.border) {
      p_.setPen(PenOf(*item.object, 0.2));
      p_.setBrush(Qt::NoBrush);
      p_.drawRect(rect);
    }
  }

  void Line(const PageItem& item, const QRectF& rect) {
    p_.setPen(PenOf(*item.object, item.object->lineWidth));
    p_.drawLine(rect.topLeft(), rect.topLeft() + QPointF(rect.width(), rect.height()));
  }

  void Box(const ReportObject& o, const QRectF& rect) {
    p_.setBrush(o.fill ? QBrush(ToColor(*o.fill)) : QBrush(Qt::NoBrush));
    if (o.lineWidth > 0) p_.setPen(PenOf(o, o.lineWidth));
    else p_.setPen(Qt::NoPen);
    p_.drawRect(rect);
  }

  void Image(const PageItem& item, const QRectF& rect) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(item.image->data()), static_cast<int>(item.image->size())))
      return;  // bytes that are no picture print as nothing
    QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
    QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p_.drawImage(target, image);
  }

  void Barcode(const PageItem& item, const QRectF& rect) {
    std::vector<bool> modules = Code128Modules(item.text);
    if (modules.empty()) return;
    const bool withText = item.object->showText;
    const double barsHeight = withText ? rect.height() * 0.75 : rect.height();
    const double module = rect.width() / static_cast<double>(modules.size());
    p_.setPen(Qt::NoPen);
    p_.setBrush(ToColor(item.object->style.color));
    for (std::size_t i = 0; i < modules.size();) {
      std::size_t run = i;
      while (run < modules.size() && modules[run] == modules[i]) ++run;
      if (modules[i]) p_.drawRect(QRectF(rect.left() + i * module, rect.top(), (run - i) * module, barsHeight));
      i = run;
    }
    if (withText) {
      p_.setFont(Font(item.object));
      p_.setPen(ToColor(item.object->style.color));
      QRectF below(rect.left(), rect.top() + barsHeight, rect.width(), rect.height() - barsHeight);
      p_.drawText(below, Qt::AlignHCenter | Qt::AlignTop, ToQString(item.text));
    }
  }

  const QFont& Font(const ReportObject* o) {
    auto it = fonts_.find(o);
    if (it == fonts_.end()) it = fonts_.emplace(o, FontOf(o->style)).first;
    return it->second;
  }

  QPainter& p_;
  double k_;
  std::unordered_map<const ReportObject*, QFont> fonts_;
};

}  // namespace

void PaintPage(QPainter& painter, const FilledReport& report, std::size_t page, double pixelsPerMm) {
  PagePainter pagePainter(painter, pixelsPerMm);
  for (const PageItem& item : report.pages.at(page).items) pagePainter.Paint(item);
}

void RenderPdf(const FilledReport& report, const std::string& fileName) {
  const PageSetup& setup = report.design->page;
  QPdfWriter writer(QString::fromStdString(fileName));
  writer.setCreator("Marvek");
  writer.setTitle(QString::fromStdString(report.design->name));
  writer.setResolution(kPdfResolution);
  writer.setPageSize(QPageSize(QSizeF(setup.width, setup.height), QPageSize::Millimeter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&writer)) throw ReportError("No se pudo escribir el archivo " + fileName);
  for (std::size_t page = 0; page < report.pages.size(); ++page) {
    if (page > 0) writer.newPage();
    PaintPage(painter, report, page, writer.resolution() / kMmPerInch);
  }
  if (!painter.end()) throw ReportError("No se pudo escribir el archivo " + fileName);
}

std::vector<std::uint8_t> PngBytes(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> RenderPagePng(const FilledReport& report, std::size_t page, double dpi) {
  if (page >= report.pages.size()) return {};
  return PngBytes(RenderPageImage(report, page, dpi));
}

QImage RenderPageImage(const FilledReport& report, std::size_t page, double dpi) {
  const PageSetup& setup = report.design->page;
  const double k = dpi / kMmPerInch;
  QImage image(static_cast<int>(setup.width * k + 0.5), static_cast<int>(setup.height * k + 0.5),
               QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintPage(painter, report, page, k);
  return image;
}

void SavePagePng(const FilledReport& report, std::size_t page, const std::string& fileName, double dpi) {
  if (page >= report.pages.size()) throw ReportError("El reporte no tiene la página " + std::to_string(page + 1));
  if (!RenderPageImage(report, page, dpi).save(QString::fromStdString(fileName), "PNG"))
    throw ReportError("No se pudo escribir el archivo " + fileName);
}

void PrintReport(const FilledReport& report, QPrinter& printer) {
  const PageSetup& setup = report.design->page;
  printer.setFullPage(true);
  printer.setPageSize(QPageSize(QSizeF(setup.width, setup.height), QPageSize::Millimeter));
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&printer)) throw ReportError("No se pudo iniciar la impresión");
  for (std::size_t page = 0; page < report.pages.size(); ++page) {
    if (page > 0) printer.newPage();
    PaintPage(painter, report, page, printer.resolution() / kMmPerInch);
  }
  painter.end();
}

}  // namespace marvek::report
