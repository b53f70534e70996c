// A grid whose rows are shown in groups of equal values of some columns (a
// year, then a month), each group under a header line that opens and closes
// it. The rows stay the grid's rows: Data(), the exports, FindRow and the
// focused row see every row, whether its group is open or folded away.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Grid.h"

namespace marvek::ui {

class GroupedGrid : public Grid {
 public:
  explicit GroupedGrid(std::string name);

  // Columns to group by, outermost first; none shows a plain grid.
  void SetGroupColumns(std::vector<int> columns);
  const std::vector<int>& GroupColumns() const { return groupColumns_; }

  struct Line {
    int level = 0;        // 0 for the outermost group; a row's level is the number of group columns
    int row = -1;         // the load-order row, or -1 for a group header
    std::string key;      // a header's group path: "2024", "2024|3"
    std::string caption;  // a header's text: "Año: 2024"
    int count = 0;        // a header's number of rows
  };
  // What the grid shows, in order: group headers and the rows of open groups,
  // the groups ordered by their values, the rows of a group in display order.
  std::vector<Line> Lines() const;

  bool Expanded(const std::string& key) const;
  void SetExpanded(const std::string& key, bool expanded);
  // Every group, also those that later rows bring, starts closed (open).
  void CollapseAll();
  void ExpandAll();
  // The totals a group shows beside its caption ("Tiempo Extra: 05:00"), by group path; none when unset.
  std::function<std::string(const std::string& key)> GroupSummary;
  // What the operator does: a click on a header opens or closes its group.
  void UserToggleGroup(const std::string& key);

 private:
  std::vector<int> groupColumns_;
  bool openByDefault_ = true;
  std::set<std::string> flipped_;  // groups not in the default state
};

}  // namespace marvek::ui
