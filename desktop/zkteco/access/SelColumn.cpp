/*
 * Builds a grid's boolean tick column, lets a cell click or the select-all box change it, and
 * reads the ticks back as ascending row numbers.
 */
#include "SelColumn.h"

namespace marvek::zkteco {

ui::Column SelColumn() {
  return {.name = "Sel", .caption = "Sel", .width = 36, .kind = ui::ColumnKind::Tick, .alignment = ui::Alignment::Centre};
}

void WireSelColumn(ui::Grid& grid, ui::CheckBox& selectAll) {
  grid.OnCellClick = [&grid](int, int column) {
    if (grid.RowCount() == 0 || grid.ColumnAt(column).caption != "Sel") return;
    const int row = grid.FocusedRow() >= 0 ? grid.FocusedRow() : 0;
    grid.SetCell(row, kSelColumn, !IsTicked(grid, row));
  };
  // The box's handler keeps a reference to the grid, so the grid must live as long as the box can
  // fire.
  selectAll.OnChange = [&grid, &selectAll] { TickAll(grid, selectAll.Checked()); };
}

void TickAll(ui::Grid& grid, bool ticked) {
  for (int row = 0; row < grid.RowCount(); ++row) grid.SetCell(row, kSelColumn, ticked);
}

bool IsTicked(const ui::Grid& grid, int row) {
  const ui::Value& v = grid.Cell(row, kSelColumn);
  // The type is tested first because std::get throws on another alternative; a cell without a bool
  // counts as unticked.
  return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

std::vector<int> TickedRows(const ui::Grid& grid) {
  std::vector<int> rows;
  for (int row = 0; row < grid.RowCount(); ++row)
    if (IsTicked(grid, row)) rows.push_back(row);
  return rows;
}

}  // namespace marvek::zkteco
