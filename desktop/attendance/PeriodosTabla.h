// The payroll periods table as the period window and the period picker use
// it: the five period types, the periods of one year and type (by the year
// of their start), their generation and their deletion, and the grid both
// windows list them in.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"
#include "PeriodRules.h"
#include "ui/Grid.h"

namespace soci {
class session;
}

namespace marvek {

// "Semanal", "Quincenal", "Mensual", "Catorcenal", "Especial": the code is the position.
const std::vector<std::string>& TiposPeriodo();
std::string NombreTipoPeriodo(int tipo);

struct PeriodoFila {
  int id = 0;
  int status = 0;
  DateTime fechaIni, fechaFin;
  int tipo = 0;
  int numPeriodo = 0;
};

// The periods of a type whose start lies in the year, by start; throws on a database failure.
std::vector<PeriodoFila> LeePeriodos(soci::session& db, int year, int tipo);
// The largest ID plus 1 (1 for an empty table); throws on a database failure.
int SiguienteIdPeriodo(soci::session& db);
// Inside the caller's transaction: the year's periods of the type are replaced by the new ones.
void ReemplazaPeriodos(soci::session& db, int year, int tipo, int firstId, const std::vector<PayrollPeriod>& periods);
void SuprimePeriodos(soci::session& db, int year, int tipo);

// The list of both windows: "Núm Periiodo", "Fecha Inicial", "Fecha Final", and the hidden status.
void CreaColumnasPeriodos(ui::Grid& grid);
void LlenaPeriodos(ui::Grid& grid, const std::vector<PeriodoFila>& rows);

}  // namespace marvek
