// The Human Site incidence workbook of the attendance report: one row per
// day with an incidence in slot A or an absence, in the service's layout.
#pragma once

#include <string>

#include "ReportFrame.h"

namespace marvek::reports {

// The texts of the Human Site panel.
struct DatosHumanSite {
  std::string grupoEmpresarial, nomina, proceso = "ORDINARIO", anio, periodo, faltas = "FINJ";
};

void EscribeHumanSite(const Resultado& resultado, const DatosHumanSite& datos, const std::string& path);

}  // namespace marvek::reports
