// Applying or removing one incidence for some employees over a range of
// days: every day checked against the incidence's limits and written in a
// transaction of its own (a failed day keeps the days already done), the
// results lines as the incidence module shows them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DateTime.h"
#include "IncidenciaSlot.h"

namespace marvek {

class MainState;

struct Corrida {
  bool aplicar = true;
  IncidenciaNueva plantilla;  // key, letter and the payroll fields; employee and day are set per row
  DateTime desde, hasta;
  std::vector<int> empleados;
  bool bloque = false;  // block runs add an empty line after each refusal
};

struct ResultadoCorrida {
  bool fallos = false;    // some day's write failed (its line says which)
  bool rechazos = false;  // some day was refused by a limit
  std::vector<std::string> lineas;
  std::map<int, std::string> estado;  // employee -> "Ok" / "Error"
};

ResultadoCorrida CorreIncidencias(MainState& state, const Corrida& corrida);

}  // namespace marvek
