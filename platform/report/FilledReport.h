// A report filled with its data: pages of placed objects with their final
// texts and pictures, ready to be drawn on any device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ReportDesign.h"

namespace marvek::report {

struct PageItem {
  const ReportObject* object = nullptr;  // kind, size and style, owned by the design
  double x = 0, y = 0;                   // millimetres from the paper's top left corner
  std::string text;                      // text and barcode
  std::shared_ptr<const std::string> image;  // the picture's bytes
  double w = 0;                              // the object's width, or the one computed from the data
};

struct FilledPage {
  std::vector<PageItem> items;
};

struct FilledReport {
  std::shared_ptr<const ReportDesign> design;
  std::vector<FilledPage> pages;
};

}  // namespace marvek::report
