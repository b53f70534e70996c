/*
 * Runs an editable grid with a fixed number of numbered rows, driven by a NumberedListSpec. The
 * constructor builds the columns and blanks the rows; after that Load copies stored rows in from
 * the top, and Save replaces the employee's rows with the filled ones. Column 0 holds the row
 * number, so field i of the spec sits in grid column i + 1. Load writes only the cells it has data
 * for, so the rows need blanking with Nuevo before another employee is loaded.
 */
#include "NumberedList.h"

#include <soci/soci.h>

#include <cmath>

#include "SqlCommand.h"
#include "Text.h"

namespace marvek::employees {

std::string TrimmedText(const ui::Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return {};
  return Trim(ui::ValueText(value));
}

// An empty cell is accepted, so a percentage can be left out. Otherwise the value must be a whole
// number from 0 to 100: 100 passes, 12.5 and text don't.
bool IsPercent(const ui::Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  if (!ui::IsNumeric(value)) return false;
  const double v = ui::ValueToDouble(value);
  return v >= 0 && v <= 100 && std::floor(v) == v;
}

NumberedList::NumberedList(ui::Control& parent, const std::string& gridName, NumberedListSpec layout)
    : spec_(std::move(layout)) {
  grid = parent.Add<ui::Grid>(gridName);
  grid->SetStretch(true);
  grid->SetSortable(false);
  mnuLista = parent.Add<ui::Menu>("mnu" + gridName);
  mnuSuprimir = mnuLista->AddItem("mnuSuprimir" + gridName, "Suprimir");
  grid->SetContextMenu(mnuLista);
  // This handler and OnCellEdited capture this, so the object must stay at the same address for as
  // long as the grid and menu can fire them.
  mnuSuprimir->OnClick = [this] { mnuSuprimirClick(); };
  grid->AddColumn({"ID", "ID ", 40, true, false, ui::ColumnKind::Number, ui::Alignment::Right});
  for (const ListField& f : spec_.fields) {
    ui::Column column{f.name, f.caption, f.width, true, f.editable, f.kind};
    if (f.kind == ui::ColumnKind::Number) column.alignment = ui::Alignment::Right;
    grid->AddColumn(column);
  }
  grid->OnCellEdited = [this](int row, int column) {
    // Keeps the ID column out, since column - 1 would index before the first field.
    if (column < 1) return;
    const ListField& f = spec_.fields[column - 1];
    // A refused value is blanked rather than restored to what the cell held before.
    if (f.accepts && !f.accepts(grid->Cell(row, column))) grid->SetCell(row, column, ui::Value{});
  };
  Nuevo();
}

void NumberedList::Nuevo() {
  std::vector<std::vector<ui::Value>> rows;
  for (int i = 1; i <= spec_.rows; ++i) {
    std::vector<ui::Value> row{static_cast<long long>(i)};
    // Button cells take their cleared value at once, so a spec with a button column must supply
    // cleared; the other kinds start empty.
    for (const ListField& f : spec_.fields) row.push_back(f.kind == ui::ColumnKind::Button ? f.cleared() : ui::Value{});
    rows.push_back(std::move(row));
  }
  grid->SetRows(std::move(rows));
  grid->SetFocusedRow(0);
}

int NumberedList::Column(const std::string& field) const { return grid->ColumnIndex(field); }

const ui::Value& NumberedList::Cell(int row, const std::string& field) const {
  return grid->Cell(row, Column(field));
}

void NumberedList::SetCell(int row, const std::string& field, ui::Value value) {
  grid->SetCell(row, Column(field), std::move(value));
}

std::vector<ui::Value> NumberedList::Fields(int row) const {
  const std::vector<ui::Value>& cells = grid->Row(row);
  // Drops the ID cell, so the indexes that filled() uses follow spec_.fields: index 0 is the first
  // field.
  return {cells.begin() + 1, cells.end()};
}

bool NumberedList::Filled(int row) const { return spec_.filled(Fields(row)); }

namespace {

// A stored date shows as a date; the list keeps no time of day.
ui::Value ForCell(const ui::Value& stored, ui::ColumnKind kind) {
  if (kind == ui::ColumnKind::Date)
    if (const auto* m = std::get_if<ui::Moment>(&stored)) return m->date;
  return stored;
}

}  // namespace

void NumberedList::Load(soci::session& db, int clave) {
  SqlCommand query(spec_.loadSql);
  query.Bind("ClaveEmpleado", clave);
  const std::vector<DbRow> rows = query.Rows(db);
  // The system never stores more rows than the list has; any beyond it are not shown.
  const int shown = std::min(static_cast<int>(rows.size()), spec_.rows);
  for (int r = 0; r < shown; ++r)
    for (std::size_t c = 0; c < spec_.loaded.size() && c < rows[r].size(); ++c) {
      // Found by name, so the query may list columns in another order than the grid, provided
      // spec_.loaded follows the query.
      const int column = Column(spec_.loaded[c]);
      grid->SetCell(r, column, ForCell(rows[r][c], grid->ColumnAt(column).kind));
    }
  grid->SetFocusedRow(0);
}

void NumberedList::Save(soci::session& db, int clave) {
  // The delete and the inserts are separate statements and no transaction is opened here; keeping
  // the old rows when an insert fails depends on the caller having one.
  SqlCommand remove("Delete From " + spec_.table + " Where ClaveEmpleado = :ClaveEmpleado");
  remove.Bind("ClaveEmpleado", clave);
  remove.Execute(db);
  std::string columns = "ClaveEmpleado, ID", values = ":ClaveEmpleado, :ID";
  for (const ListField& f : spec_.fields)
    if (f.stored) {
      columns += ", " + f.name;
      values += ", :" + f.name;
    }
  const std::string sql = "Insert Into " + spec_.table + " (" + columns + ") Values (" + values + ")";
  for (int r = 0; r < spec_.rows; ++r) {
    if (!Filled(r)) continue;
    SqlCommand insert(sql);
    insert.Bind("ClaveEmpleado", clave);
    // The ID is the row's place in the grid, gaps included. With rows 1 and 3 filled, IDs 1 and 3
    // are stored; a Load ordered by ID then shows them in rows 1 and 2, and the next Save
    // renumbers them so.
    insert.Bind("ID", r + 1);
    for (const ListField& f : spec_.fields) {
      if (!f.stored) continue;
      const ui::Value& v = Cell(r, f.name);
      // An untouched cell stores the field's whenEmpty, and null when that is empty too: in the
      // work history a blank salary becomes 0 and a blank date null.
      const ui::Value& stored = std::holds_alternative<std::monostate>(v) ? f.whenEmpty : v;
      if (std::holds_alternative<std::monostate>(stored))
        insert.BindNull(f.name);
      else
        insert.BindValue(f.name, stored);
    }
    insert.Execute(db);
  }
  grid->SetFocusedRow(0);
}

void NumberedList::mnuSuprimirClick() {
  const int row = grid->FocusedRow();
  if (row < 0) return;
  // Clears the row in place without moving up those below. The table keeps its row until Save
  // runs.
  for (const ListField& f : spec_.fields) SetCell(row, f.name, f.cleared());
}

}  // namespace marvek::employees
