// The raw punches of one employee between two dates, as the punch list and
// the attendance card show them: date, hidden day, time, punch type,
// "Activo"/"Inactivo", punch number and the hidden employee key.
#pragma once

#include "DateTime.h"
#include "ui/Grid.h"

namespace soci {
class session;
}

namespace marvek {

void CreaColumnasChecadas(ui::Grid& grid);
// Fills the grid with the punches whose date lies between the two dates, both included, by time.
void LlenaChecadas(soci::session& db, ui::Grid& grid, int ClaveEmpleado, const DateTime& desde, const DateTime& hasta);

}  // namespace marvek
