// Draws filled reports: PDF files, preview images and printers, all through
// one painter routine so that every output shows the same page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "FilledReport.h"

class QPainter;
class QPrinter;

namespace marvek::report {

// A QGuiApplication must exist (see GuiApplication.h). Throws ReportError
// when the file cannot be written.
void RenderPdf(const FilledReport& report, const std::string& fileName);
// One page as an image, white paper, at the given resolution.
QImage RenderPageImage(const FilledReport& report, std::size_t page, double dpi = 96);
// Throws ReportError when the page does not exist or the file cannot be written.
void SavePagePng(const FilledReport& report, std::size_t page, const std::string& fileName, double dpi = 96);
// One page as PNG bytes, for the windows' image controls; empty without pages.
std::vector<std::uint8_t> RenderPagePng(const FilledReport& report, std::size_t page, double dpi = 96);
// An image as PNG bytes; empty for a null image.
std::vector<std::uint8_t> PngBytes(const QImage& image);

// Prints every page on a printer that the caller has chosen (and set up).
void PrintReport(const FilledReport& report, QPrinter& printer);

// Paints one page with the paper's top left corner at the painter's origin.
void PaintPage(QPainter& painter, const FilledReport& report, std::size_t page, double pixelsPerMm);

}  // namespace marvek::report
