/*
 * Reads, deletes and replaces the Periodos rows of one start year and period type, and lists them
 * in a grid. Reading and deletion filter on the same two values, so a replacement clears just the
 * rows that LeePeriodos would return. The delete and the inserts are separate statements with no
 * commit here. CreaColumnasPeriodos has to run before LlenaPeriodos, which fills its cells by
 * column position.
 */
#include "PeriodosTabla.h"

#include <soci/soci.h>

#include "ModuleWindow.h"

namespace marvek {

const std::vector<std::string>& TiposPeriodo() {
  static const std::vector<std::string> tipos{"Semanal", "Quincenal", "Mensual", "Catorcenal", "Especial"};
  return tipos;
}

std::string NombreTipoPeriodo(int tipo) {
  // The range test comes before the index, so an unknown code gives an empty string: 0 gives
  // "Semanal", 4 gives "Especial", 5 and -1 give "".
  return tipo >= 0 && tipo < static_cast<int>(TiposPeriodo().size()) ? TiposPeriodo()[tipo] : std::string();
}

std::vector<PeriodoFila> LeePeriodos(soci::session& db, int year, int tipo) {
  std::vector<PeriodoFila> out;
  soci::rowset<soci::row> rows =
      (db.prepare << "Select ID, Status, FechaINI, FechaFIN, TipoPeriodo, NumPeriodo From Periodos "
                     "Where Extract(Year From FechaINI) = :Year And TipoPeriodo = :Tipo Order By FechaINI",
       soci::use(year, "Year"), soci::use(tipo, "Tipo"));
  for (const soci::row& r : rows)
    out.push_back({IntAt(r, 0), IntAt(r, 1), DateAt(r, 2), DateAt(r, 3), IntAt(r, 4), IntAt(r, 5)});
  return out;
}

int SiguienteIdPeriodo(soci::session& db) { return SiguienteClaveEn(db, "Periodos", "ID"); }

void SuprimePeriodos(soci::session& db, int year, int tipo) {
  db << "Delete From Periodos Where Extract(Year From FechaINI) = :Year And TipoPeriodo = :Tipo",
      soci::use(year, "Year"), soci::use(tipo, "Tipo");
}

void ReemplazaPeriodos(soci::session& db, int year, int tipo, int firstId, const std::vector<PayrollPeriod>& periods) {
  SuprimePeriodos(db, year, tipo);
  int id = firstId, num = 0;
  std::tm ini{}, fin{};
  // soci binds these variables by reference, so the statement is prepared once and each execute
  // sends what they hold at that moment. They must be assigned before execute and outlive the
  // statement. With firstId 10, three periods get the IDs 10, 11 and 12.
  soci::statement insert = (db.prepare << "Insert Into Periodos (ID, FechaINI, FechaFIN, TipoPeriodo, NumPeriodo) "
                                          "Values (:ID, :FechaINI, :FechaFIN, :TipoPeriodo, :NumPeriodo)",
                            soci::use(id, "ID"), soci::use(ini, "FechaINI"), soci::use(fin, "FechaFIN"),
                            soci::use(tipo, "TipoPeriodo"), soci::use(num, "NumPeriodo"));
  for (const PayrollPeriod& p : periods) {
    ini = p.start.ToTm();
    fin = p.end.ToTm();
    num = p.number;
    insert.execute(true);
    ++id;
  }
}

void CreaColumnasPeriodos(ui::Grid& grid) {
  grid.Clear();
  grid.AddColumn({"NumPeriodo", "Núm Periiodo", 90, true, false, ui::ColumnKind::Number});
  grid.AddColumn({"FechaINI", "Fecha Inicial", 100, true, false, ui::ColumnKind::Date});
  grid.AddColumn({"FechaFIN", "Fecha Final", 100, true, false, ui::ColumnKind::Date});
  grid.AddColumn({"Status", "Status", 60, false, false, ui::ColumnKind::Number});
  grid.SetSortable(false);
}

void LlenaPeriodos(ui::Grid& grid, const std::vector<PeriodoFila>& rows) {
  grid.ClearRows();
  for (const PeriodoFila& p : rows)
    grid.AddRow({static_cast<long long>(p.numPeriodo), ToUiDate(p.fechaIni), ToUiDate(p.fechaFin),
                 static_cast<long long>(p.status)});
  grid.FitColumns();
}

}  // namespace marvek
