#include "GroupedGrid.h"

#include <algorithm>
#include <map>

namespace marvek::ui {

GroupedGrid::GroupedGrid(std::string name) : Grid(std::move(name)) {}

void GroupedGrid::SetGroupColumns(std::vector<int> columns) {
  groupColumns_ = std::move(columns);
  Changed();
}

bool GroupedGrid::Expanded(const std::string& key) const { return openByDefault_ != (flipped_.count(key) > 0); }

void GroupedGrid::SetExpanded(const std::string& key, bool expanded) {
  if (expanded == openByDefault_)
    flipped_.erase(key);
  else
    flipped_.insert(key);
  Changed();
}

void GroupedGrid::CollapseAll() {
  openByDefault_ = false;
  flipped_.clear();
  Changed();
}

void GroupedGrid::ExpandAll() {
  openByDefault_ = true;
  flipped_.clear();
  Changed();
}

void GroupedGrid::UserToggleGroup(const std::string& key) { SetExpanded(key, !Expanded(key)); }

std::vector<GroupedGrid::Line> GroupedGrid::Lines() const {
  std::vector<Line> lines;
  std::vector<int> rows = DisplayOrder();
  const int levels = static_cast<int>(groupColumns_.size());
  if (levels == 0) {
    for (int row : rows) lines.push_back({0, row, {}, {}, 0});
    return lines;
  }
  std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
    for (int c : groupColumns_) {
      const auto order = CompareValues(Cell(a, c), Cell(b, c));
      if (order != 0) return order < 0;
    }
    return false;
  });
  // The group path of a row at each level, and the size of every group.
  const auto path = [this](int row, int level) {
    std::string key;
    for (int l = 0; l <= level; ++l) {
      if (l) key += '|';
      key += ValueText(Cell(row, groupColumns_[l]));
    }
    return key;
  };
  std::map<std::string, int> counts;
  for (int row : rows)
    for (int l = 0; l < levels; ++l) ++counts[path(row, l)];
  std::vector<std::string> previous(levels);
  for (int row : rows) {
    bool open = true;
    for (int l = 0; l < levels && open; ++l) {
      const std::string key = path(row, l);
      if (key != previous[l]) {
        previous[l] = key;
        for (int deeper = l + 1; deeper < levels; ++deeper) previous[deeper].clear();
        std::string caption = ColumnAt(groupColumns_[l]).caption + ": " + ValueText(Cell(row, groupColumns_[l]));
        if (GroupSummary)
          if (const std::string totals = GroupSummary(key); !totals.empty()) caption += "   " + totals;
        lines.push_back({l, -1, key, caption, counts[key]});
      }
      open = Expanded(key);
    }
    if (open) lines.push_back({levels, row, {}, {}, 0});
  }
  return lines;
}

}  // namespace marvek::ui
