/*
 * Builds NOI's absence and overtime rows from the payroll days, without touching files or the
 * database. Absences give one row per day that qualifies, while overtime gathers the days of an
 * employee into a single row, which needs the days of each employee to be consecutive.
 */
#include "CalculoNOI.h"

#include "Text.h"

namespace marvek::payroll {

std::string IdentificadorNOI(int claveEmpleado, const std::string& referencia, bool usarReferencia) {
  if (usarReferencia && !Trim(referencia).empty()) return referencia;
  return std::to_string(claveEmpleado);
}

std::vector<FilaFalta> CalculaFaltas(const std::vector<DiaNomina>& dias, const DateTime& hoy, const OpcionesFaltas& o) {
  std::vector<FilaFalta> filas;
  for (const DiaNomina& d : dias) {
    const std::string status = StatusDelDia(d, hoy);
    if (status != "Falta" && status != "Sanción" && status != "Sin Entrada" && status != "Sin Salida") continue;
    FilaFalta f;
    f.referencia = IdentificadorNOI(d.claveEmpleado, d.referencia, o.usarReferencia);
    // An incidence A of type 3 supplies its own key as the absence type; otherwise the type set in
    // the options is used.
    f.tipoFalta = d.tipoA == 3 ? d.claveIncidenciaA : o.ausentismo;
    f.pagaEmpresa = d.pagaEmpresa == 1 ? "S" : "N";
    f.porCienEmpresa = d.porCienEmpresa;
    f.certificadoIMSS = d.certificadoIMSS;
    f.porCienIMSS = d.porCienIMSS;
    // Start and end are the same day: consecutive absences are not merged into one row.
    f.fechaINI = f.fechaFIN = d.fecha.DatePart();
    f.nombre = d.nombre;
    f.claveIncapacidad = d.claveIncidenciaA;
    filas.push_back(std::move(f));
  }
  return filas;
}

std::vector<FilaHorasExtra> CalculaHorasExtra(const std::vector<DiaNomina>& dias, const OpcionesHorasExtra& o) {
  std::vector<FilaHorasExtra> filas;
  int empleado = 0;
  bool abierta = false;
  for (const DiaNomina& d : dias) {
    // Until a row is open, days under one minute of overtime are skipped and add no row. Past this
    // block abierta is true, so filas.back() is the current employee's row.
    if (!abierta || d.claveEmpleado != empleado) {
      abierta = false;
      empleado = d.claveEmpleado;
      if (d.tiempoExtraAutorizado < 1) continue;
      FilaHorasExtra f;
      f.referencia = IdentificadorNOI(d.claveEmpleado, d.referencia, o.usarReferencia);
      f.semana = o.semana;
      f.diasPorSemana = o.diasPorSemana;
      f.horasPorDia = o.horasPorDia;
      f.nombre = d.nombre;
      filas.push_back(std::move(f));
      abierta = true;
    }
    std::optional<double>& dia = filas.back().horas.at(d.fecha.DayOfWeek() - 1);
    // A weekday that comes up again in the period is added to: 2 hours on one Monday and 1.5 on
    // the next give 3.5.
    dia = Redondea4(dia.value_or(0) + HorasDelDia(d.tiempoExtraAutorizado, o.redondeo));
  }
  return filas;
}

}  // namespace marvek::payroll
