#include "Grid.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace marvek::ui {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Characters, not bytes, of a UTF-8 text.
int TextLength(const std::string& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A text of several lines is as wide as its longest line.
int LongestLineLength(const std::string& s) {
  int longest = 0;
  for (std::size_t start = 0; start <= s.size();) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    longest = std::max(longest, TextLength(s.substr(start, end - start)));
    start = end + 1;
  }
  return longest;
}

constexpr int kPixelsPerChar = 7;
constexpr int kCellPadding = 16;

}  // namespace

Grid::Grid(std::string name) : Control(std::move(name)) {}

void Grid::Changed() {
  ++revision_;
  orderValid_ = false;
  Notify(Change::Content);
}

int Grid::AddColumn(Column column) {
  InsertColumn(ColumnCount(), std::move(column));
  return ColumnCount() - 1;
}

void Grid::InsertColumn(int position, Column column) {
  position = std::clamp(position, 0, ColumnCount());
  columns_.insert(columns_.begin() + position, std::move(column));
  for (auto& row : rows_) row.insert(row.begin() + position, Value{});
  if (sortColumn_ >= position) ++sortColumn_;
  Changed();
}

void Grid::Clear() {
  columns_.clear();
  rows_.clear();
  focused_ = -1;
  sortColumn_ = -1;
  Changed();
}

int Grid::ColumnIndex(std::string_view name) const {
  for (int i = 0; i < ColumnCount(); ++i)
    if (SameNoCase(columns_[i].name, name)) return i;
  return -1;
}

int Grid::ColumnByCaption(std::string_view caption) const {
  for (int i = 0; i < ColumnCount(); ++i)
    if (TrimView(columns_[i].caption) == caption) return i;
  return -1;
}

void Grid::SetColumnCaption(int index, std::string caption) {
  columns_.at(index).caption = std::move(caption);
  Changed();
}
void Grid::SetColumnWidth(int index, int width) {
  columns_.at(index).width = width;
  Changed();
}
void Grid::SetColumnVisible(int index, bool visible) {
  columns_.at(index).visible = visible;
  Changed();
}
void Grid::SetColumnEditable(int index, bool editable) { columns_.at(index).editable = editable; }
void Grid::SetColumnSummary(int index, Summary summary) {
  columns_.at(index).summary = summary;
  Changed();
}

int Grid::AddRow(std::vector<Value> values) {
  values.resize(columns_.size());
  rows_.push_back(std::move(values));
  Changed();
  return RowCount() - 1;
}

void Grid::SetRows(std::vector<std::vector<Value>> rows) {
  for (auto& row : rows) row.resize(columns_.size());
  rows_ = std::move(rows);
  if (focused_ >= RowCount()) focused_ = RowCount() - 1;
  Changed();
}

void Grid::DeleteRow(int row) {
  rows_.erase(rows_.begin() + row);
  if (focused_ >= RowCount()) focused_ = RowCount() - 1;
  Changed();
  if (OnFocusedRowChanged) OnFocusedRowChanged();
}

void Grid::ClearRows() {
  rows_.clear();
  const bool hadFocus = focused_ >= 0;
  focused_ = -1;
  Changed();
  if (hadFocus && OnFocusedRowChanged) OnFocusedRowChanged();
}

void Grid::SetCell(int row, int column, Value value) {
  rows_.at(row).at(column) = std::move(value);
  Changed();
}

int Grid::FindRow(int column, const Value& value) const {
  for (int r = 0; r < RowCount(); ++r)
    if (CompareValues(rows_[r][column], value) == std::partial_ordering::equivalent) return r;
  return -1;
}

std::vector<int> Grid::SelectedRows() const {
  if (!multiSelect_) return focused_ >= 0 ? std::vector<int>{focused_} : std::vector<int>{};
  std::vector<int> rows;
  for (int r : selected_)
    if (r >= 0 && r < RowCount()) rows.push_back(r);
  return rows;
}

void Grid::UserSelectRows(std::vector<int> rows) {
  if (!multiSelect_) return;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  selected_ = std::move(rows);
  if (!selected_.empty() && focused_ != selected_.front()) {
    // The focus moves without dropping the selection.
    const std::vector<int> keep = selected_;
    SetFocusedRow(selected_.front());
    selected_ = keep;
  }
}

void Grid::SetFocusedRow(int row) {
  if (row < -1 || row >= RowCount()) row = -1;
  if (!Assign(focused_, row)) return;
  selected_ = row >= 0 ? std::vector<int>{row} : std::vector<int>{};
  Notify(Change::Content);
  if (OnFocusedRowChanged) OnFocusedRowChanged();
}

void Grid::SortBy(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  Changed();
}

void Grid::ClearSort() {
  sortColumn_ = -1;
  Changed();
}

const std::vector<int>& Grid::DisplayOrder() const {
  if (orderValid_ && order_.size() == rows_.size()) return order_;
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), 0);
  if (sortColumn_ >= 0 && sortColumn_ < ColumnCount()) {
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      const auto cmp = CompareValues(rows_[a][sortColumn_], rows_[b][sortColumn_]);
      return sortAscending_ ? cmp < 0 : cmp > 0;
    });
  }
  orderValid_ = true;
  return order_;
}

int Grid::DisplayIndexOf(int row) const {
  const auto& order = DisplayOrder();
  const auto it = std::find(order.begin(), order.end(), row);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

std::string Grid::NavigatorText() const {
  return std::to_string(focused_ < 0 ? 0 : DisplayIndexOf(focused_) + 1) + " de " + std::to_string(RowCount());
}

Value Grid::SummaryValue(int column) const {
  switch (columns_.at(column).summary) {
    case Summary::None: return {};
    case Summary::Count: return static_cast<long long>(RowCount());
    case Summary::Sum: break;
  }
  bool whole = true;
  double sum = 0;
  for (const auto& row : rows_) {
    whole = whole && !std::holds_alternative<double>(row[column]);
    sum += ValueToDouble(row[column]);
  }
  if (whole) return static_cast<long long>(sum);
  return sum;
}

CellStyle Grid::StyleOf(int row, int column) const {
  CellStyle style;
  if (OnCustomDrawCell) OnCustomDrawCell(row, column, style);
  return style;
}

void Grid::FitColumn(int column) {
  int chars = TextLength(columns_.at(column).caption);
  for (const auto& row : rows_) chars = std::max(chars, LongestLineLength(ValueText(row[column])));
  columns_[column].width = chars * kPixelsPerChar + kCellPadding;
}

void Grid::FitColumns() {
  for (int c = 0; c < ColumnCount(); ++c) FitColumn(c);
  Changed();
}

GridData Grid::Data() const {
  GridData data;
  std::vector<int> shown;
  for (int c = 0; c < ColumnCount(); ++c) {
    if (!columns_[c].visible) continue;
    shown.push_back(c);
    data.columns.push_back({columns_[c].name, columns_[c].caption, columns_[c].width, columns_[c].kind});
  }
  for (int r : DisplayOrder()) {
    std::vector<Value> values;
    values.reserve(shown.size());
    for (int c : shown) values.push_back(rows_[r][c]);
    data.rows.push_back(std::move(values));
  }
  return data;
}

void Grid::UserClickCell(int row, int column) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
  SetFocusedRow(row);
  const Column& col = columns_[column];
  if (col.kind == ColumnKind::Tick && col.editable) {
    const bool ticked = ValueToInt(rows_[row][column]) != 0;
    SetCell(row, column, !ticked);
    if (OnCellEdited) OnCellEdited(row, column);
  }
  if (col.kind == ColumnKind::Button && OnCellButtonClick) OnCellButtonClick(row, column);
  if (OnCellClick) OnCellClick(row, column);
}

void Grid::UserDoubleClickRow(int row) {
  if (row >= 0 && row < RowCount()) SetFocusedRow(row);
  if (OnDblClick) OnDblClick();
}

bool Grid::UserEditCell(int row, int column, Value value) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return false;
  if (!columns_[column].editable) return false;
  SetFocusedRow(row);
  SetCell(row, column, std::move(value));
  if (OnCellEdited) OnCellEdited(row, column);
  return true;
}

void Grid::UserSortBy(int column) {
  if (!sortable_ || column < 0 || column >= ColumnCount()) return;
  SortBy(column, sortColumn_ == column ? !sortAscending_ : true);
}

}  // namespace marvek::ui
