// The day query: every matching employee on every day of a range with the
// day's attendance row, schedule, plan schedule and incidences, in the
// columns the day reports (punctuality, overtime, worked time, incomplete
// days) read by name. Each report selects the days it lists through its own
// conditions. One row per employee, day and attendance row: two holiday rows
// or two incidences of one slot on a day do not double it.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "ReportFilter.h"
#include "SqlCommand.h"

namespace marvek::reports {

// AsistenciaDelDia: the columns of today's board (the recorded worked time as a time of day).
enum class ReporteDeDias { Puntualidad, TiempoExtra, TiempoLaborado, DiasIncompletos, AsistenciaDelDia };

// The cases of the incomplete-days report, in the order of its list.
enum class FaltaDeRegistro { Entrada = 0, Salida = 1, InicioComida = 2, FinalComida = 3 };

// Appends the select list and the FROM part, binds the days of the range
// and names the result columns in order.
void SelectYFromDias(employees::SqlCommand& command, ReporteDeDias reporte, const DateTime& fechaINI,
                     const DateTime& fechaFIN, std::vector<std::string>& columnas);
// The FROM part alone (aliases E, A, IA..IC with CIA..CIC, PM, PD, H, HP), binding the days.
void FromDias(employees::SqlCommand& command, ReporteDeDias reporte, const DateTime& fechaINI, const DateTime& fechaFIN);
// The days the report lists, as conditions to append after the common
// filter ("and ..."); the case counts only for the incomplete days.
std::string CondicionesDias(ReporteDeDias reporte, FaltaDeRegistro caso = FaltaDeRegistro::Salida);
// The whole statement: the query, the common filter over the filter's
// range, the report's conditions and the order by employee and day.
employees::SqlCommand ConsultaDias(ReporteDeDias reporte, const FiltroReporte& filtro, std::vector<std::string>& columnas,
                                   FaltaDeRegistro caso = FaltaDeRegistro::Salida);

}  // namespace marvek::reports
