// TfrmReporteAsistenciaPorColumna ("Reporte de Asistencia Por Columna"): a
// period's attendance as a sheet, one row per employee and one column per
// day, with five total columns, on the report frame's top panel, filters
// and exports. It prints no design.
#pragma once

#include <cstdint>
#include <vector>

#include "HojaPorColumna.h"
#include "ReportFrame.h"

namespace marvek::reports {

// "dd/mmmm/yyyy dddd" of a day, in Spanish: "05/diciembre/2026 sábado".
std::string TituloDeDia(const DateTime& day);

class TfrmReporteAsistenciaPorColumna : public TReportFrame {
public:
  explicit TfrmReporteAsistenciaPorColumna(MainState& state);

  int fClaveIncidencia = 0;
  DateTime lFecha;  // the first day of the last load

  bool OpenDataRegistros(const DateTime& fechaINI, const DateTime& fechaFIN) override;
  std::int64_t TraeTiempoLaborado(long long claveEmpleado, const DateTime& fechaINI, const DateTime& fechaFIN);
  // Opens the employee's punches of the day under a day cell.
  void gcAsistenciaDBTableViewCellDblClick(int row, int column);
  const std::vector<FilaHoja>& Hoja() const { return hoja_; }

protected:
  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  std::vector<ColumnaGrid> ColumnasGrid() const override { return {}; }
  std::vector<Plantilla> PlantillasPropias() const override { return {}; }
  std::string TituloExportacion() const override { return "Marvek Reporte de Asistencia"; }

private:
  void CreaColumnas(int dias);
  std::vector<FilaHoja> hoja_;
  int columnaPulsada_ = -1;
};

}  // namespace marvek::reports
