/*
 * Sets up a grid's columns and copies query rows into them, with an optional tick column in front.
 * The first column's name is what marks a grid as tickable, and the tick functions do nothing on a
 * grid without it. DefineColumns therefore has to run before LoadRows, which sizes each row by the
 * columns it finds.
 */
#include "QueryGrid.h"

#include "SqlCommand.h"
#include "ui/SerialColumn.h"

namespace marvek::push::manager {
namespace {

constexpr const char* kSel = "Sel";

bool Selectable(const ui::Grid& grid) { return grid.ColumnCount() > 0 && grid.ColumnAt(0).name == kSel; }

}  // namespace

void DefineColumns(ui::Grid& grid, bool selectable, const std::vector<GridColumn>& columns) {
  grid.Clear();
  if (selectable) {
    ui::Column sel{kSel, kSel, 40};
    sel.kind = ui::ColumnKind::Tick;
    sel.alignment = ui::Alignment::Centre;
    grid.AddColumn(sel);
  }
  for (const GridColumn& c : columns) grid.AddColumn(ui::Column{c.name, c.caption});
}

void LoadRows(ui::Grid& grid, soci::session& db, const std::string& sql, bool ticked, const QueryParams& params) {
  grid.ClearRows();
  const bool sel = Selectable(grid);
  employees::SqlCommand command(sql);
  for (const auto& [name, value] : params) command.Bind(name, value);
  for (employees::DbRow& row : command.Rows(db)) {
    std::vector<ui::Value> values;
    if (sel) values.emplace_back(ticked);
    for (ui::Value& v : row) values.push_back(std::move(v));
    // Fits the row to the grid whatever the query returns: with "Sel" and three columns, five
    // results make six values and the last two are dropped, while two results leave one empty cell
    // at the end.
    values.resize(static_cast<std::size_t>(grid.ColumnCount()));
    grid.AddRow(std::move(values));
  }
  grid.FitColumns();
  ui::FitSerialColumn(grid);
}

std::vector<int> TickedRows(const ui::Grid& grid) {
  std::vector<int> rows;
  if (!Selectable(grid)) return rows;
  for (int r = 0; r < grid.RowCount(); ++r)
    if (const bool* on = std::get_if<bool>(&grid.Cell(r, 0)); on && *on) rows.push_back(r);
  return rows;
}

void TickAll(ui::Grid& grid, bool ticked) {
  if (!Selectable(grid)) return;
  for (int r = 0; r < grid.RowCount(); ++r) grid.SetCell(r, 0, ticked);
}

void FlipTick(ui::Grid& grid, int row) {
  if (!Selectable(grid) || row < 0 || row >= grid.RowCount()) return;
  // A cell that holds no bool counts as unticked, so its first flip ticks it.
  const bool* on = std::get_if<bool>(&grid.Cell(row, 0));
  grid.SetCell(row, 0, !(on && *on));
}

}  // namespace marvek::push::manager
