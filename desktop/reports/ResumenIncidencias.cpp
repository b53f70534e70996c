/*
 * Turns the loaded attendance result into a count of concepts per employee and writes it to a
 * workbook. CuentaConceptos emits one entry per occurrence, AgrupaConceptos has the database group
 * the entries, and EscribeResumen lays the groups out as rows; ResumenDeIncidencias runs them in
 * that order. The scratch rows live only inside a transaction, so the groups reach the workbook
 * through memory alone.
 */
#include "ResumenIncidencias.h"

#include <soci/soci.h>

#include "ArchivoExportado.h"
#include "Bitacora.h"
#include "ModuleWindow.h"
#include "Workbook.h"

namespace marvek::reports {
namespace {

constexpr const char* kPregunta =
    "Este reporte incluye las siguientes claves por default:\n\r51 = Faltas\n\r52 = Incapacidades (Agregan "
    "manualmente en incidencias)\n\r41 = Prima Vacacional (Agregan manualmente en incidencias)\n\r6  = Prima "
    "Dominical\n\r55 = Falta por acumulacion de retardos\n\r\n\r¿Quiere agregar adicionalmente todas las del "
    "catálogo?";

int Entero(const Resultado& r, std::size_t fila, const char* columna) {
  return static_cast<int>(ui::ValueToInt(r.Valor(fila, columna)));
}

std::string Texto(const Resultado& r, std::size_t fila, const char* columna) {
  return ui::ValueText(r.Valor(fila, columna));
}

}  // namespace

// One row can yield several entries: Status "Falta" with 52 in slot A and 41 in slot B gives 51,
// 52 and 41. The same key in both slots counts once.
std::vector<ConceptoContado> CuentaConceptos(const Resultado& r, bool todas) {
  std::vector<ConceptoContado> out;
  for (std::size_t i = 0; i < r.filas.size(); ++i) {
    const int empleado = Entero(r, i, "ClaveEmpleado");
    const int a = Entero(r, i, "ClaveIncidenciaA"), b = Entero(r, i, "ClaveIncidenciaB");
    const auto cuenta = [&](int clave) { out.push_back({empleado, clave}); };
    if (Texto(r, i, "Status") == "Falta") cuenta(51);
    // Key 6 needs both marks at "S" on day 7, so a day with only its entry marked adds nothing.
    if (MomentoDe(r.Valor(i, "Fecha")).DayOfTheWeek() == 7 && Texto(r, i, "StatusEntrada") == "S" &&
        Texto(r, i, "StatusSalida") == "S")
      cuenta(6);
    if (a == 52 || b == 52) cuenta(52);
    if (a == 41 || b == 41) cuenta(41);
    // Key 100 is reported under 55, and the exclusions of the next test keep it from being counted
    // as 100 too.
    if (a == 100) cuenta(55);
    if (todas && a != 0 && a != 6 && a != 41 && a != 51 && a != 52 && a != 55 && a != 100) cuenta(a);
  }
  return out;
}

bool AgrupaConceptos(soci::session& db, const std::vector<ConceptoContado>& conceptos,
                     std::vector<GrupoResumen>& grupos) {
  grupos.clear();
  // The session keeps a transaction open between statements; a fresh one sees others' commits.
  db.commit();
  soci::transaction run(db);
  try {
    db << "Delete From ResumenIncidencias";
  } catch (const std::exception& e) {
    RegistraError("Inicializa ResumenIncidencias", "Error al actualizar ResumenIncidencias", e.what());
  }
  // The statement is prepared once and reads these variables by reference at each execute, so they
  // must outlive it and be set before the call.
  int empleado = 0, clave = 0, uno = 1;
  try {
    soci::statement insert =
        (db.prepare << "Insert Into ResumenIncidencias (ClaveEmpleado, ClaveIncidencia, NumIncidencias) Values "
                       "(:ClaveEmpleado, :ClaveIncidencia, :NumIncidencias) ",
         soci::use(empleado, "ClaveEmpleado"), soci::use(clave, "ClaveIncidencia"), soci::use(uno, "NumIncidencias"));
    for (const ConceptoContado& c : conceptos) {
      empleado = c.claveEmpleado;
      clave = c.clave;
      try {
        insert.execute(true);
      } catch (const std::exception& e) {
        RegistraError("Marvek", "Error al actualizar Resumen de Incidencias en el Reporte de Asistencia", e.what());
      }
    }
  } catch (const std::exception& e) {
    RegistraError("Marvek", "Error al actualizar Resumen de Incidencias en el Reporte de Asistencia", e.what());
  }
  bool ok = true;
  try {
    // Each entry is a row of its own, so Count(*) gives the quantity: three entries of employee 7
    // with key 51 come back as 7, 51, 3.
    soci::rowset<soci::row> rows = (db.prepare << "Select ClaveEmpleado, ClaveIncidencia, Count(*) as NumIncidencias "
                                                  "From ResumenIncidencias Group By 1,2 Order By 1,2");
    for (const soci::row& row : rows)
      grupos.push_back({row.get<int>(0), row.get<int>(1), static_cast<int>(row.get<long long>(2))});
  } catch (const std::exception& e) {
    RegistraError("Reporte de Incidencias", "Error al leer la tabla", e.what());
    ok = false;
  }
  // The groups are already copied and the rowset is out of scope, so undoing the delete and the
  // inserts loses nothing the caller needs.
  run.rollback();
  // An empty list gives false as well, so true promises at least one group to write.
  return ok && !grupos.empty();
}

std::string NombreResumen(const DateTime& fechaINI, const DateTime& fechaFIN) {
  return "Incidencias_del_" + fechaINI.Format("dd-MM-yy") + "_al_" + fechaFIN.Format("dd-MM-yy") + ".xls";
}

void EscribeResumen(const std::vector<GrupoResumen>& grupos, const std::string& path) {
  xls::Workbook book;
  // Excel keeps 31 characters of a sheet name: this one reads "Marvek 3 | Resumen de Incidenci".
  xls::Worksheet& sheet = book.AddWorksheet("Marvek 3 | Resumen de Incidencias");
  for (int col = 0; col < 3; ++col) sheet.SetColumnWidth(col, 12);
  sheet.WriteText(0, 0, "Clave");
  sheet.WriteText(0, 1, "Concepto");
  sheet.WriteText(0, 2, "Cantidad");
  // Row 0 holds the headings; the groups follow from row 1 in the order of the query, by employee
  // and then concept.
  int row = 1;
  for (const GrupoResumen& g : grupos) {
    sheet.WriteNumber(row, 0, g.claveEmpleado);
    sheet.WriteNumber(row, 1, g.clave);
    sheet.WriteNumber(row, 2, g.cantidad);
    ++row;
  }
  PaginaCarta(sheet.Page(), 0.1, 35);
  book.Save(path);
}

void ResumenDeIncidencias(TReportFrame& frame, soci::session& db) {
  const bool todas = AskYesNoNo(kPregunta, ui::MessageKind::Information);
  std::vector<GrupoResumen> grupos;
  // A failed read or an empty grouping ends the run before a file name is asked for.
  if (!AgrupaConceptos(db, CuentaConceptos(frame.Datos(), todas), grupos)) return;
  if (frame.Datos().filas.empty()) {
    InfoBox("No hay registros");
    return;
  }
  const DateTime ini = FromUiDate(frame.dtFechaINI->Date()), fin = FromUiDate(frame.dtFechaFIN->Date());
  // The callback holds grupos by reference, so it has to run before this function returns.
  GuardaArchivo({NombreResumen(ini, fin), FiltroExcel(), "Reporte de Incidencias"},
                [&](const std::string& path) { EscribeResumen(grupos, path); });
}

}  // namespace marvek::reports
