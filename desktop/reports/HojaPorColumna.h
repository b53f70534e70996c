// The sheet of the attendance by column: one row per employee, one cell
// per day of the range (one or two lines: the punches, the lunch, or the
// day's status or incidence) and the totals of late arrivals, authorised
// overtime, days worked, absences and worked time. Built from the rows of
// the attendance report's query.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "ReportFrame.h"

namespace marvek::reports {

struct FilaHoja {
  long long claveEmpleado = 0;
  std::string nombre;
  std::vector<std::string> dias;  // one per day of the range; empty: no row for that day
  long long retardos = 0;
  std::string tiempoExtra;
  long long laborados = 0;
  long long faltas = 0;
  std::string tiempoLaborado;
};

// The punch line: a blank, the first time left-aligned in 5 characters, five
// blanks, the second time; a missing time reads "00:00".
std::string LineaDeChecadas(const std::string& primera, const std::string& segunda);
// Two lines of a cell are joined by a line feed and a carriage return.
inline constexpr const char* kSaltoDeCelda = "\n\r";

// The rows of each employee, in the order they first come; each day looked
// up by its date, so a day the query lacks leaves only its own cell empty.
// The worked time of an employee comes from the function (whole minutes).
std::vector<FilaHoja> CreaHoja(const Resultado& resultado, const DateTime& primerDia, int dias,
                               const std::function<std::int64_t(long long claveEmpleado)>& tiempoLaborado);

}  // namespace marvek::reports
