// Fills a toolkit grid with the rows of one read-only query: the grid's
// columns after the optional leading "Sel" tick column take the query's
// result columns in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::push::manager {

struct GridColumn {
  std::string name;
  std::string caption;
};

// Adds the "Sel" tick column (when `selectable`) and the columns.
void DefineColumns(ui::Grid& grid, bool selectable, const std::vector<GridColumn>& columns);
// Named text parameters of a query.
using QueryParams = std::vector<std::pair<std::string, std::string>>;
// Loads the rows of the query; every "Sel" box takes `ticked`. Throws on a database failure.
void LoadRows(ui::Grid& grid, soci::session& db, const std::string& sql, bool ticked, const QueryParams& params = {});
// The row indexes whose "Sel" box is ticked, in grid order.
std::vector<int> TickedRows(const ui::Grid& grid);
// Sets every "Sel" box.
void TickAll(ui::Grid& grid, bool ticked);
// Flips the "Sel" box of the row.
void FlipTick(ui::Grid& grid, int row);

}  // namespace marvek::push::manager
