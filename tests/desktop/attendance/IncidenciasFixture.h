// What the incidence tests share: employees, catalogue incidences with
// limits, and incidence rows put straight into a seeded copy of the database.
#pragma once

#include <string>

#include "DateTime.h"
#include "ModuleFixture.h"

namespace marvek::test {

struct Limits {
  int anual = 0, mensual = 0, quincenal = 0, semanal = 0, consecutivos = 0;
  int domingo = 1;
};

class IncidenciasTest : public ModuleTest {
 protected:
  void AddEmployee(int clave, const std::string& nombre, int departamento = 1, int plan = 1);
  // A catalogue incidence of a type (0 justifies the day ... 4 sanction) with its limits.
  void AddIncidence(int clave, const std::string& corta, int tipo, const Limits& limits = {});
  void AddRow(int empleado, int clave, const std::string& letra, const DateTime& fecha);
  void ClearRows();
  // "key/letter" of the employee's rows on a day, in letter order.
  std::vector<std::string> RowsOn(int empleado, const DateTime& fecha);
  static DateTime D(int y, int m, int d) { return DateTime::FromParts(y, m, d); }
};

}  // namespace marvek::test
