// The table model of a toolkit grid: rows in the grid's display order,
// ticks as check states, per-cell colours from OnCustomDrawCell, in-place
// edits handed back to the grid; a grouped grid's header lines open and
// close their groups.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "ui/Grid.h"
#include "ui/GroupedGrid.h"

namespace marvek::ui::qt {

class GridModel : public QAbstractTableModel {
public:
  explicit GridModel(Grid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The grid's load-order row shown at a view row (-1 for a group header), and back.
  int DataRow(int viewRow) const;
  int ViewRow(int dataRow) const;
  void Reload();
  // The column titles as the header shows them (line breaks where they wrap).
  void SetTitles(std::vector<QString> titles);
  // A click on a group header opens or closes the group; false for a row.
  bool ToggleGroupAt(int viewRow);
  // The group levels a grouped grid shows above its first row of data (a year, a month); 0 for a plain grid.
  int GroupLevels() const { return Grouped() ? static_cast<int>(grouped_->GroupColumns().size()) : 0; }
  bool IsGroupHeader(int viewRow) const { return Grouped() && viewRow >= 0 && viewRow < static_cast<int>(lines_.size()) && lines_[viewRow].row < 0; }

private:
  Grid& grid_;
  // The lines of a grouped grid, taken again at every reload.
  const GroupedGrid* grouped_ = nullptr;
  std::vector<GroupedGrid::Line> lines_;
  std::vector<QString> titles_;
  bool Grouped() const { return grouped_ && !grouped_->GroupColumns().empty(); }
  QVariant HeaderData(const GroupedGrid::Line& line, const QModelIndex& index, int role) const;
};

}  // namespace marvek::ui::qt
