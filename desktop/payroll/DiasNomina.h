// The days that the payroll exports read: every employee of the filter on
// every calendar day of a range, with what the day holds (its attendance
// row, day type, punch flags, holiday, the first incidence of each letter
// and their kinds, plan keys) and the status rules that say what the day
// was. The status is worked out here from those facts, not in SQL, so that
// both exports share one rule table.
//
// This day query stands beside the report frame's (reports/ReporteAsistenciaQuery),
// whose rules differ slightly ("Asistencia con Retardo", the hiring-date text).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "Openers.h"

namespace marvek {
class MainState;
}

namespace marvek::payroll {

// What one row of the day query holds: one employee on one day (two
// attendance rows of one day give two rows).
struct DiaNomina {
  int claveEmpleado = 0;
  std::string referencia;  // as stored
  std::string nombre;      // name, paternal and maternal surname joined by single blanks
  DateTime fecha;
  std::optional<DateTime> contratacion;
  bool conAsistencia = false;
  int tipoDia = -1;  // 0 normal, 1 open, 2 attendance control, 3 rest, -1 none
  char entrada = 'N', salida = 'N';
  int tipoA = -1, tipoB = -1, tipoC = -1;  // catalogue kinds of incidences A, B, C; -1 none
  bool festivo = false;
  int planAsistencia = 0, planDetalle = 0, planEmpleado = 0;
  int registros = 0;  // the schedule's punch count (the attendance row's, else the plan's)
  // Incidence A.
  int claveIncidenciaA = 0;
  double porCienFalta = 0, porCienEmpresa = 0, porCienIMSS = 0;
  int pagaEmpresa = 0;
  std::string certificadoIMSS, cortaA, descripcionA;
  // Minutes of the attendance row; 0 without one.
  int tiempoExtraAutorizado = 0, retardo = 0, tolerancia = 0;
  // The attendance row's late-arrival mark (ClaveIncidencia_1), else incidence A's key.
  int claveIncidencia = 0;
};

// The first rule that holds; empty when none does. A day before the hiring
// date is "?" for both exports: no absence is charged before the employee
// was hired.
std::string StatusDelDia(const DiaNomina& dia, const DateTime& hoy);

// The filter of the window: the filter fields, the one employee of the
// search (0: none), and the range of calendar days.
struct FiltroNomina {
  employees::EmployeeFilter filtro;
  int fClaveEmpleado = 0;
  DateTime fechaINI, fechaFIN;
};

// The days in ascending employee key, day and attendance row; keeps to the
// operator's scope. Throws what the database throws.
std::vector<DiaNomina> LeeDiasNomina(MainState& state, const FiltroNomina& filtro);

}  // namespace marvek::payroll
