// "Resumen de Incidencias" of the attendance report: the loaded result
// counted into payroll concepts per employee through the scratch table
// ResumenIncidencias, and written to a workbook.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DateTime.h"
#include "ReportFrame.h"

namespace soci {
class session;
}

namespace marvek::reports {

struct ConceptoContado {
  int claveEmpleado;
  int clave;  // the concept
  bool operator==(const ConceptoContado&) const = default;
};

struct GrupoResumen {
  int claveEmpleado, clave, cantidad;
  bool operator==(const GrupoResumen&) const = default;
};

// What each row of the result counts, in the walk's order: 51, 6, 52, 41, 55,
// then (with todas) the other key of slot A.
std::vector<ConceptoContado> CuentaConceptos(const Resultado& resultado, bool todas);

// Empties the scratch table, stores the counts and reads them grouped by
// employee and concept, all in one transaction that is rolled back at the
// end, so that two operators who run it at once never see each other's rows.
// A failed insert is logged and the walk goes on; a failed read gives false.
bool AgrupaConceptos(soci::session& db, const std::vector<ConceptoContado>& conceptos,
                     std::vector<GrupoResumen>& grupos);

// The workbook of the summary.
void EscribeResumen(const std::vector<GrupoResumen>& grupos, const std::string& path);
// "Incidencias_del_dd-MM-yy_al_dd-MM-yy.xls".
std::string NombreResumen(const DateTime& fechaINI, const DateTime& fechaFIN);

// The menu item's work on the report: asks about the other keys, counts,
// then asks for the file and writes it.
void ResumenDeIncidencias(TReportFrame& frame, soci::session& db);

}  // namespace marvek::reports
