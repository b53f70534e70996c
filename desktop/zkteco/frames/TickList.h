// The "Sel" column of a list the operator ticks: the "Sel" box above it sets
// every row, a click on a cell of the column captioned "Sel" flips the
// focused row (the first when none is focused).
#pragma once

#include "ui/Ui.h"

namespace marvek::zkteco {

void WireTicks(ui::CheckBox& box, ui::Grid& grid, int selColumn = 0);
void SetAllTicks(ui::Grid& grid, bool ticked, int selColumn = 0);
bool IsTicked(const ui::Grid& grid, int row, int selColumn = 0);

}  // namespace marvek::zkteco
