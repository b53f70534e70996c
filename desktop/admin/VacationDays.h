// Vacation days: incidences of key 200 in slot "A", each charged to a year
// of service. The allowance of a year comes from the employee's vacation
// rule; a day may be charged while the days already charged to that year
// stay below it. Each day is written in a transaction of its own.
#pragma once

#include <optional>
#include <string>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek::admin {

inline constexpr int kVacationKey = 200;

// Whole years of service on today: the elapsed days over 365.25, both dates
// at midnight; 0 when hired after today.
int CalculaAntiguedad(const DateTime& fechaDeContratacion, const DateTime& today);

// The rule's days for that year of service; none without a rule or a row for the year.
std::optional<int> Allowance(soci::session& db, int claveEmpleado, int antiguedad);
// Vacation days charged to that year, whatever their date; taken: those up to today.
int AssignedDays(soci::session& db, int claveEmpleado, int antiguedad);
// One more day may be charged to that year.
bool ReglaVacacional(soci::session& db, int claveEmpleado, int antiguedad);

// Replaces the employee's incidence of that letter and day by the incidence; throws on failure (rolled back).
void InsertIncidencia(soci::session& db, int claveIncidencia, int claveEmpleado, const std::string& incidencia,
                      const DateTime& fecha, int ejercicio, const std::string& login);
// Deletes the employee's incidences of that key and letter on that day, whatever year they were charged to.
void DeleteIncidencia(soci::session& db, int claveIncidencia, int claveEmpleado, const std::string& incidencia,
                      const DateTime& fecha);

// dd/mmm/yyyy with the Spanish short month name: "09/mar/2026".
std::string FechaCorta(const DateTime& fecha);

}  // namespace marvek::admin
