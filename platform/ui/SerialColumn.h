// Terminal serial numbers are capitals and digits, wider than the average
// character a grid's fitted widths assume: cut, two serials that differ only
// at the end look alike. Widens the named column (when the grid has one) to
// its longest serial; a wider column stays as it is.
#pragma once

#include <string>

namespace marvek::ui {

class Grid;

void FitSerialColumn(Grid& grid, const std::string& name = "Serial");

}  // namespace marvek::ui
