/*
 * Keeps a check box and a grid's tick column together through handlers that hold references to the
 * controls, so box and grid must live as long as those handlers can fire.
 */
#include "TickList.h"

namespace marvek::zkteco {

bool IsTicked(const ui::Grid& grid, int row, int selColumn) {
  const ui::Value& value = grid.Cell(row, selColumn);
  return std::holds_alternative<bool>(value) && std::get<bool>(value);
}

void SetAllTicks(ui::Grid& grid, bool ticked, int selColumn) {
  for (int row = 0; row < grid.RowCount(); ++row) grid.SetCell(row, selColumn, ticked);
}

void WireTicks(ui::CheckBox& box, ui::Grid& grid, int selColumn) {
  box.OnChange = [&box, &grid, selColumn] {
    ui::ProcessMessages();
    SetAllTicks(grid, box.Checked(), selColumn);
  };
  grid.OnCellClick = [&grid, selColumn](int, int column) {
    if (grid.RowCount() == 0 || grid.ColumnAt(column).caption != "Sel") return;
    // Row 0 stands in when nothing is focused; it exists because an empty grid returned above.
    const int row = grid.FocusedRow() >= 0 ? grid.FocusedRow() : 0;
    grid.SetCell(row, selColumn, !IsTicked(grid, row, selColumn));
  };
}

}  // namespace marvek::zkteco
