#include "SerialColumn.h"

#include <algorithm>

#include "Grid.h"

namespace marvek::ui {
namespace {

// A capital or a digit of the grids' font, with room to spare.
constexpr int kPixelsPerWideChar = 11;
constexpr int kCellPadding = 16;

}  // namespace

void FitSerialColumn(Grid& grid, const std::string& name) {
  const int column = grid.ColumnIndex(name);
  if (column < 0) return;
  std::size_t chars = grid.ColumnAt(column).caption.size();
  for (int r = 0; r < grid.RowCount(); ++r) chars = std::max(chars, ValueText(grid.Cell(r, column)).size());
  const int wanted = static_cast<int>(chars) * kPixelsPerWideChar + kCellPadding;
  if (wanted > grid.ColumnAt(column).width) grid.SetColumnWidth(column, wanted);
}

}  // namespace marvek::ui
