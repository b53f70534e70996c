// The attendance report's query: every matching employee on every day of the
// range, with what the day was (the status rules), its punches, times,
// schedule, location, plan and up to three incidences. Its column names are
// the contract with the grid, the designs and the files made from it.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "ReportFilter.h"

namespace marvek::employees {
class SqlCommand;
}

namespace marvek::reports {

struct OpcionesAsistencia {
  Orden orden = Orden::Clave;
  // The plan's schedule is joined on every day, also on days with an attendance row.
  bool quarvel = false;
  DateTime hoy;  // the days after it read "?"
  DateTime fechaINI, fechaFIN;
  // The status of a day before the employee was hired.
  std::string antesDeContratacion = "¿Fecha de Contratación?";
};

// Appends the select list and the FROM part (the photo is read apart, once
// per employee: see ConFotos), binds their values and names
// the result columns in order.
void SelectYFromAsistencia(employees::SqlCommand& command, const OpcionesAsistencia& opciones,
                           std::vector<std::string>& columnas);

}  // namespace marvek::reports
