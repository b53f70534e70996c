// TfraReporteIncidencias ("Reporte de Incidencias"): every incidence of the
// matching employees in the range, one row each, with its slot, origin,
// folio and remarks, the employee's plan and location, and its short
// description painted in the catalogue's colours.
#pragma once

#include "ReportFrame.h"

namespace marvek::reports {

// The colour of a catalogue value: its low 8 bits for each part.
ui::Colour ColorDeCatalogo(long long red, long long green, long long blue);

class TfraReporteIncidencias : public TReportFrame {
public:
  explicit TfraReporteIncidencias(MainState& state);
  // Paints the short description in the row's catalogue colours.
  void gcIncidenciasDBTableViewCustomDrawCell(int row, int column, ui::CellStyle& style);

protected:
  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  std::vector<ColumnaGrid> ColumnasGrid() const override;
  std::vector<Plantilla> PlantillasPropias() const override;
  std::vector<std::string> ClaveDeRegistro() const override { return {"ClaveEmpleado", "FechaIncidencia", "Incidencia"}; }
  std::string ColumnaFecha() const override { return "I.FechaIncidencia"; }
  std::string OrdenPropio(const FiltroReporte&) const override { return "Order By E.ClaveEmpleado, I.FechaIncidencia "; }
  bool EscribeEstado() const override { return false; }
};

}  // namespace marvek::reports
