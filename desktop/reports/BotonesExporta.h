// The export buttons of a report's bottom panel, with the names and hints
// every report window gives them.
#pragma once

#include "ui/Ui.h"

namespace marvek::reports {

struct BotonesExporta {
  ui::Button* excel = nullptr;  // null where the window offers no spreadsheet
  ui::Button* xml = nullptr;
  ui::Button* txt = nullptr;
  ui::Button* html = nullptr;
};

BotonesExporta AgregaBotonesExporta(ui::Panel& panel, bool conExcel = true);

}  // namespace marvek::reports
