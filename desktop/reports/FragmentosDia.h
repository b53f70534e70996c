// Fragments of the queries over employees and days that the attendance
// report and the day reports share: the employees crossed with the days of
// the range, the joins of the incidences by slot, and the columns that read
// the same in every report.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace marvek::reports {

// Result columns by name and the expression of each, in the order of the select list.
using Campos = std::vector<std::pair<std::string, std::string>>;
// "Select <expression> as "<name>", ..." with a blank at the end; names the columns in order.
std::string ListaSelect(const Campos& campos, std::vector<std::string>& columnas);

// "From (...) E ": every employee on every day from :DiaINI to :DiaFIN, as E
// with the employee's columns, the day as E.Fecha, the day's lowest holiday
// type as E.TipoFestivo (null without one) and the first incidence of each
// slot as E.NumIA, E.NumIB, E.NumIC. One row per employee and day however
// many holidays or incidences of one letter the day has.
std::string EmpleadosPorDia();
// The incidence of one slot under the alias and its catalogue row under "C" + alias.
std::string JoinIncidencia(const std::string& alias, const std::string& letra);
// Whole minutes as "HH:MM" (hours of two digits at least), by the database.
std::string HorasYMinutos(const std::string& minutos);
// The lunch time of the attendance row A as a time of day: null without a
// row, the minutes between the lunch punches when both are there, else 00:00.
std::string TiempoDeComida();
// A punch flag as the result hands it: one letter, 'N' without a row.
std::string Bandera(const std::string& column);
// A text constant of a Case, typed as VarChar so it comes back without a Char's blanks.
std::string Texto(const std::string& text);

}  // namespace marvek::reports
