// A data grid: columns (name, caption, width, kind, editing, summary), rows
// of cell values kept in load order, a focused row, an optional sort that
// changes only the order shown, per-cell colours through OnCustomDrawCell
// and column sums. Data() hands the visible columns and the rows as shown
// as plain data, for exports.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Control.h"

namespace marvek::ui {

enum class ColumnKind { Text, Number, Tick, Button, Date, Time };
enum class Alignment { Left, Centre, Right };
enum class Summary { None, Sum, Count };

struct Column {
  std::string name;     // the component or field name the code looks the column up by
  std::string caption;  // the header text
  int width = 80;
  bool visible = true;
  bool editable = false;  // the operator may edit its cells in place
  ColumnKind kind = ColumnKind::Text;
  Alignment alignment = Alignment::Left;
  Summary summary = Summary::None;
};

struct CellStyle {
  std::optional<Colour> back;
  std::optional<Colour> font;
};

// What a grid shows, as plain data.
struct GridData {
  struct ColumnData {
    std::string name, caption;
    int width = 0;
    ColumnKind kind = ColumnKind::Text;
  };
  std::vector<ColumnData> columns;
  std::vector<std::vector<Value>> rows;  // one value per column above
};

class Grid : public Control {
public:
  explicit Grid(std::string name);

  // Columns. Inserting or removing a column shifts the cells of every row.
  int AddColumn(Column column);
  void InsertColumn(int position, Column column);
  // Removes every column and every row.
  void Clear();
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const Column& ColumnAt(int index) const { return columns_.at(index); }
  // By name without regard to case; -1 when none.
  int ColumnIndex(std::string_view name) const;
  // By caption, trimmed, exact; -1 when none.
  int ColumnByCaption(std::string_view caption) const;
  void SetColumnCaption(int index, std::string caption);
  void SetColumnWidth(int index, int width);
  void SetColumnVisible(int index, bool visible);
  void SetColumnEditable(int index, bool editable);
  void SetColumnSummary(int index, Summary summary);

  // Rows, in load order. Missing values are empty, extra ones dropped.
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int AddRow(std::vector<Value> values);
  // Replaces every row at once (one change for the back end, for large loads).
  void SetRows(std::vector<std::vector<Value>> rows);
  void DeleteRow(int row);
  void ClearRows();
  const std::vector<Value>& Row(int row) const { return rows_.at(row); }
  const Value& Cell(int row, int column) const { return rows_.at(row).at(column); }
  void SetCell(int row, int column, Value value);
  // The first row whose cell in that column equals the value; -1 when none.
  int FindRow(int column, const Value& value) const;

  // The focused row (a load-order index) or -1.
  int FocusedRow() const { return focused_; }
  void SetFocusedRow(int row);

  // Several rows selected at once (off by default: the focused row is the selection).
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }
  // Load-order indexes of the selected rows, ascending; the focused row alone without multi-selection.
  std::vector<int> SelectedRows() const;

  // Sorting changes only the order shown.
  bool Sortable() const { return sortable_; }
  void SetSortable(bool sortable) { sortable_ = sortable; }
  void SortBy(int column, bool ascending);
  void ClearSort();
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }
  // Load-order indexes of the rows in the order shown.
  const std::vector<int>& DisplayOrder() const;
  int DisplayIndexOf(int row) const;
  // "[RecordIndex] de [RecordCount]" of the navigator: "3 de 10", "0 de 0".
  std::string NavigatorText() const;

  // The column's sum or count over all rows; empty without a summary.
  Value SummaryValue(int column) const;
  CellStyle StyleOf(int row, int column) const;
  // Widths fitted to the captions and contents.
  void FitColumns();
  void FitColumn(int column);
  GridData Data() const;
  // Counts the changes of what the grid shows other than its focused row:
  // a view that drew this revision needs only to move its selection.
  unsigned Revision() const { return revision_; }

  // What the operator does; back ends and headless tests call these.
  // A click focuses the row; an editable tick flips; a button cell fires OnCellButtonClick.
  void UserClickCell(int row, int column);
  // Focuses the row when there is one (-1: the empty area) and fires OnDblClick.
  void UserDoubleClickRow(int row);
  // False, and nothing changes, for a column that is not editable.
  bool UserEditCell(int row, int column, Value value);
  // The operator selects these rows (multi-selection only); the first becomes the focused row.
  void UserSelectRows(std::vector<int> rows);
  // A header click sorts by that column, ascending first, then the other way.
  void UserSortBy(int column);

  std::function<void()> OnFocusedRowChanged;
  std::function<void(int row, int column)> OnCellClick;
  std::function<void(int row, int column)> OnCellButtonClick;
  std::function<void(int row, int column)> OnCellEdited;
  std::function<void(int row, int column, CellStyle& style)> OnCustomDrawCell;

protected:
  void Changed();

private:
  unsigned revision_ = 0;
  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
  int focused_ = -1;
  bool multiSelect_ = false;
  std::vector<int> selected_;
  bool sortable_ = true;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  mutable std::vector<int> order_;
  mutable bool orderValid_ = false;
};

}  // namespace marvek::ui
