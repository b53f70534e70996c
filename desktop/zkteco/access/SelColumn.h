// The tick column "Sel" of the grids in which the operator chooses rows:
// first column, flipped by a click on its cell, set on every row by the
// "Sel" box above the grid.
#pragma once

#include <vector>

#include "ui/Ui.h"

namespace marvek::zkteco {

inline constexpr int kSelColumn = 0;

ui::Column SelColumn();
// Wires the click on a "Sel" cell (the focused row, else the first) and the select-all box.
void WireSelColumn(ui::Grid& grid, ui::CheckBox& selectAll);
void TickAll(ui::Grid& grid, bool ticked);
bool IsTicked(const ui::Grid& grid, int row);
std::vector<int> TickedRows(const ui::Grid& grid);

}  // namespace marvek::zkteco
