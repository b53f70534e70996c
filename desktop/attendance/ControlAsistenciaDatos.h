// The rows of the attendance control grid: every listed employee paired
// with every date of the dates table in the range, each with its stored
// attendance days (or, without one, its planned shifts), its holiday, its
// three incidence slots and the status word derived from all of these.
// The parts are read with a few range queries and joined here, so that a
// month of some hundred employees loads at once.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "Openers.h"
#include "Scope.h"
#include "ui/Grid.h"

namespace soci {
class session;
}

namespace marvek {

// What the status and type words are computed from.
struct DiaControl {
  bool hayAsistencia = false;
  char SE = 'N', SS = 'N';
  int T = -1;  // schedule type: attendance row, else its schedule... else -1
  int R = -1;  // the schedule's number of punches
  bool festivo = false;
  bool despuesDeHoy = false, antesDeHoy = false;
  bool sinPlan = false;  // no plan key on the attendance row, the plan detail or the employee
  int claveIncidenciaA = 0;
  int tipos[3] = {-1, -1, -1};  // catalogue type of incidences A, B, C; -1 empty
};

std::string StatusDelDia(const DiaControl& d);
std::string TipoDelDia(const DiaControl& d);
// Minutes as "HH:MM" with whole hours padded to two digits.
std::string HorasTexto(int minutos);

struct ConsultaControl {
  int fClaveEmpleado = 0;  // one employee: replaces every other employee condition
  employees::EmployeeFilter filtro;
  employees::OperatorScope scope;
  DateTime desde, hasta, hoy;
};

// The grid's columns, in order (hidden ones included).
void CreaColumnasControl(ui::Grid& grid);
// The index of a column by its field name; -1 for none.
int ColumnaControl(const std::string& name);
std::vector<std::vector<ui::Value>> LeeControl(soci::session& db, const ConsultaControl& consulta);

}  // namespace marvek
