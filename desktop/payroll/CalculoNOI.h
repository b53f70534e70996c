// The NOI export's calculations over the payroll days: one absence row per
// absence day of an employee, or one overtime row per employee with the
// hours of each weekday summed over the period.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "DiasNomina.h"
#include "HorasExtra.h"

namespace marvek::payroll {

struct FilaFalta {
  std::string referencia;
  int tipoFalta = 0;
  double porCientFalta = 100;
  std::string pagaEmpresa;  // "S" or "N"
  double porCienEmpresa = 0;
  std::string certificadoIMSS;
  double porCienIMSS = 0;
  DateTime fechaINI, fechaFIN;
  std::string nombre;
  int claveIncapacidad = 0;
  bool operator==(const FilaFalta&) const = default;
};

struct FilaHorasExtra {
  std::string referencia;
  DateTime semana;
  int diasPorSemana = 0, horasPorDia = 0;
  // Hours by weekday, Sunday first; empty for a weekday to which no day was added.
  std::array<std::optional<double>, 7> horas;
  std::string nombre;
};

// The employee's identifier for NOI: the reference, as stored, when asked
// for and not blank; otherwise the key.
std::string IdentificadorNOI(int claveEmpleado, const std::string& referencia, bool usarReferencia);

struct OpcionesFaltas {
  int ausentismo = 2;  // absence type when incidence A is not an absence
  bool usarReferencia = false;
};
// The absence rows in the days' order (ascending employee and day).
std::vector<FilaFalta> CalculaFaltas(const std::vector<DiaNomina>& dias, const DateTime& hoy, const OpcionesFaltas& o);

struct OpcionesHorasExtra {
  DateTime semana;
  int diasPorSemana = 3, horasPorDia = 3;
  Redondeo redondeo = Redondeo::HorasCompletas;
  bool usarReferencia = false;
};
// An employee's row starts at the first day with a minute or more of
// authorised overtime; from there every day of the employee adds its hours.
std::vector<FilaHorasExtra> CalculaHorasExtra(const std::vector<DiaNomina>& dias, const OpcionesHorasExtra& o);

}  // namespace marvek::payroll
