#include "GridModel.h"

#include <QBrush>
#include <QColor>

namespace marvek::ui::qt {

namespace {

QColor ToQColor(const Colour& c) { return QColor(c.red, c.green, c.blue); }

Qt::Alignment ToAlignment(Alignment a) {
  switch (a) {
    case Alignment::Centre: return Qt::AlignCenter;
    case Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

Value FromText(const QString& text, ColumnKind kind) {
  if (kind == ColumnKind::Number) {
    bool ok = false;
    const long long whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double number = text.toDouble(&ok);
    if (ok) return number;
  }
  return text.toStdString();
}

}  // namespace

GridModel::GridModel(Grid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), grouped_(dynamic_cast<const GroupedGrid*>(&grid)) {
  if (Grouped()) lines_ = grouped_->Lines();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return Grouped() ? static_cast<int>(lines_.size()) : grid_.RowCount();
}
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.ColumnCount(); }

int GridModel::DataRow(int viewRow) const {
  if (Grouped()) return viewRow >= 0 && viewRow < static_cast<int>(lines_.size()) ? lines_[viewRow].row : -1;
  const auto& order = grid_.DisplayOrder();
  return viewRow >= 0 && viewRow < static_cast<int>(order.size()) ? order[viewRow] : -1;
}

int GridModel::ViewRow(int dataRow) const {
  if (dataRow < 0) return -1;
  if (!Grouped()) return grid_.DisplayIndexOf(dataRow);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].row == dataRow) return static_cast<int>(i);
  return -1;
}

bool GridModel::ToggleGroupAt(int viewRow) {
  if (!Grouped() || viewRow < 0 || viewRow >= static_cast<int>(lines_.size()) || lines_[viewRow].row >= 0) return false;
  const_cast<GroupedGrid*>(grouped_)->UserToggleGroup(lines_[viewRow].key);
  return true;
}

QVariant GridModel::HeaderData(const GroupedGrid::Line& line, const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || index.column() != 0) return {};
  const QString mark = grouped_->Expanded(line.key) ? QString::fromUtf8("▾ ") : QString::fromUtf8("▸ ");
  return QString(line.level * 2, ' ') + mark + QString::fromStdString(line.caption) + QString(" (%1)").arg(line.count);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (Grouped() && index.row() >= 0 && index.row() < static_cast<int>(lines_.size()) && lines_[index.row()].row < 0)
    return HeaderData(lines_[index.row()], index, role);
  const int row = DataRow(index.row());
  if (row < 0 || index.column() >= grid_.ColumnCount()) return {};
  const Column& column = grid_.ColumnAt(index.column());
  const Value& value = grid_.Cell(row, index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (column.kind == ColumnKind::Tick) return {};
      if (column.kind == ColumnKind::Button && std::holds_alternative<std::monostate>(value)) return QString("…");
      return QString::fromStdString(ValueText(value));
    case Qt::ToolTipRole:
      // The whole text, where the column cuts it.
      if (column.kind == ColumnKind::Tick || column.kind == ColumnKind::Button) return {};
      return QString::fromStdString(ValueText(value));
    case Qt::CheckStateRole:
      if (column.kind != ColumnKind::Tick) return {};
      return ValueToInt(value) != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: return QVariant::fromValue(ToAlignment(column.alignment));
    case Qt::BackgroundRole:
      if (auto style = grid_.StyleOf(row, index.column()); style.back) return QBrush(ToQColor(*style.back));
      return {};
    case Qt::ForegroundRole:
      if (auto style = grid_.StyleOf(row, index.column()); style.font) return QBrush(ToQColor(*style.font));
      return {};
    default: return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) {
    if (!Grouped()) return section + 1;
    const int row = DataRow(section);
    return row < 0 ? QVariant() : QVariant(grid_.DisplayIndexOf(row) + 1);
  }
  if (section >= grid_.ColumnCount()) return {};
  if (section < static_cast<int>(titles_.size())) return titles_[section];
  return QString::fromStdString(grid_.ColumnAt(section).caption);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() < grid_.ColumnCount()) {
    const Column& column = grid_.ColumnAt(index.column());
    if (column.editable && column.kind != ColumnKind::Tick && column.kind != ColumnKind::Button)
      f |= Qt::ItemIsEditable;
  }
  return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole) return false;
  const int row = DataRow(index.row());
  return grid_.UserEditCell(row, index.column(), FromText(value.toString(), grid_.ColumnAt(index.column()).kind));
}

void GridModel::Reload() {
  beginResetModel();
  lines_ = Grouped() ? grouped_->Lines() : std::vector<GroupedGrid::Line>{};
  endResetModel();
}

void GridModel::SetTitles(std::vector<QString> titles) {
  if (titles == titles_) return;
  titles_ = std::move(titles);
  if (!titles_.empty()) emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(titles_.size()) - 1);
}

}  // namespace marvek::ui::qt
