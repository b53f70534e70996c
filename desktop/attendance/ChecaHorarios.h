// The schedule check of the main window's upkeep: on the dates of a range
// where a plan has more than one shift, the employees of that plan get the
// attendance days of those shifts that are still missing.
#pragma once

#include <functional>
#include <string>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek {

class CalculaAsistencia;

// Shows its progress through `status`; read failures pass on to the caller.
void ChecaHorarios(soci::session& db, CalculaAsistencia& engine, const DateTime& desde, const DateTime& hasta,
                   const std::function<void(const std::string&)>& status);
// Every employee and date of the plan, on any date, with fewer days than `turnos`.
void HorariosIncompletos(soci::session& db, CalculaAsistencia& engine, int clavePlan, int turnos);

}  // namespace marvek
