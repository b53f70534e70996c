// The columns of a read-only list: the selected column (or expression) that
// names the grid column, the caption shown, and whether it is shown.
#pragma once

#include <string>
#include <vector>

#include "ui/Grid.h"

namespace marvek::employees {

struct ListColumn {
  std::string column;
  std::string caption;
  bool visible = true;
};

// Replaces the grid's columns (and rows) by these.
inline void SetListColumns(ui::Grid& grid, const std::vector<ListColumn>& columns) {
  grid.Clear();
  for (const ListColumn& c : columns) {
    ui::Column column;
    column.name = c.column;
    column.caption = c.caption;
    column.visible = c.visible;
    grid.AddColumn(column);
  }
}

}  // namespace marvek::employees
