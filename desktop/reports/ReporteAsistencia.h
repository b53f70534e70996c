// TfraReporteAsistencia ("Reporte de Asistencia"): every matching employee on
// every day of the range with what the day was, on the report frame, with
// its three built-in designs.
#pragma once

#include "ReportFrame.h"
#include "ReporteAsistenciaQuery.h"

namespace marvek::reports {

class TfraReporteAsistencia : public TReportFrame {
public:
  explicit TfraReporteAsistencia(MainState& state);

  // Switches the query into the mode of the Quarvel workbook.
  bool bQuarvel = false;
  void mnuResumenIncidenciasClick();

  // The Human Site panel, hidden until its menu item shows it.
  ui::Panel* pnlHumanSite = nullptr;
  ui::Edit* edGrupoEmpresarial = nullptr;
  ui::Edit* edNomina = nullptr;
  ui::Edit* edProceso = nullptr;
  ui::Edit* edAnio = nullptr;
  ui::Edit* edPeriodo = nullptr;
  ui::Edit* edFaltas = nullptr;
  ui::Button* btnGenerarReporteHumanSite = nullptr;
  void mnuHumanSiteClick();
  void btnGenerarReporteHumanSiteClick();

private:
  void CreaPanelHumanSite();

protected:
  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  std::vector<ColumnaGrid> ColumnasGrid() const override;
  std::vector<Plantilla> PlantillasPropias() const override;
  void AgregaEspeciales(ui::Menu& menu) override;
  // Adds the column Foto: each employee's active photo while the option is checked, else empty.
  void CompletaResultado(Resultado& resultado) override;
  std::vector<std::string> ClaveDeRegistro() const override { return {"ClaveEmpleado", "Fecha", "NumAsistencia"}; }
};

// The grid columns of the attendance report, in order.
const std::vector<ColumnaGrid>& ColumnasAsistencia();

}  // namespace marvek::reports
