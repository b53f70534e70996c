// The day reports on the report frame, over the day query: punctuality
// (TfraReportePuntualidad), overtime (TfraReporteTiempoExtra), worked time
// (TfraReporteTiempoLaborado) and incomplete days
// (TfraReporteDiasIncompletos). They share one column catalogue; each lists
// its own columns by caption, its built-in design and, for overtime and
// worked time, the grouping by employee with the group totals.
#pragma once

#include <string>
#include <vector>

#include "ConsultaDias.h"
#include "DisenoLista.h"
#include "ReportFrame.h"

namespace marvek::reports {

// A column of the catalogue of the day reports by its caption.
ColumnaGrid ColumnaDia(const std::string& caption);

// The totals of one employee's group: caption under which each stands and its text.
struct TotalGrupo {
  std::string grupo;  // the value of the grouping column
  std::vector<std::pair<std::string, std::string>> totales;
};

class TfraReporteDeDias : public TReportFrame {
public:
  // The group totals of the loaded rows, one per group in load order (none
  // for a report without group summaries).
  std::vector<TotalGrupo> TotalesPorGrupo() const;

protected:
  struct Descripcion {
    const char* windowClass;
    const char* caption;
    const char* opcion;
    const char* moduleWord;
    ReporteDeDias reporte;
    int plantilla;
    const char* tituloDiseno;
    const char* tituloExportacion;
  };
  TfraReporteDeDias(MainState& state, const Descripcion& descripcion);
  // The report's columns by caption of the catalogue.
  virtual std::vector<std::string> Captions() const = 0;
  // The column captions whose sum of minutes each group shows, with the result column summed.
  virtual std::vector<std::pair<std::string, std::string>> Sumas() const { return {}; }
  virtual std::vector<CampoLista> CamposDiseno() const = 0;
  // Overtime and worked time show each employee as a group, folded after each load.
  virtual bool Agrupado() const { return !Sumas().empty(); }

  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  void CondicionesPropias(employees::SqlCommand& command) override;
  std::vector<ColumnaGrid> ColumnasGrid() const override;
  std::vector<Plantilla> PlantillasPropias() const override;
  std::vector<std::string> ClaveDeRegistro() const override { return {"ClaveEmpleado", "Fecha", "NumAsistencia"}; }
  bool EscribeEstado() const override { return descripcion_.reporte == ReporteDeDias::Puntualidad; }
  std::string TituloExportacion() const override { return descripcion_.tituloExportacion; }
  virtual FaltaDeRegistro Caso() const { return FaltaDeRegistro::Salida; }
  void TrasCargar() override;

private:
  Descripcion descripcion_;
};

class TfraReportePuntualidad : public TfraReporteDeDias {
public:
  explicit TfraReportePuntualidad(MainState& state);

protected:
  std::vector<std::string> Captions() const override;
  std::vector<CampoLista> CamposDiseno() const override;
};

class TfraReporteTiempoExtra : public TfraReporteDeDias {
public:
  explicit TfraReporteTiempoExtra(MainState& state);

protected:
  std::vector<std::string> Captions() const override;
  std::vector<std::pair<std::string, std::string>> Sumas() const override;
  std::vector<CampoLista> CamposDiseno() const override;
};

class TfraReporteTiempoLaborado : public TfraReporteDeDias {
public:
  explicit TfraReporteTiempoLaborado(MainState& state);

protected:
  std::vector<std::string> Captions() const override;
  std::vector<std::pair<std::string, std::string>> Sumas() const override;
  std::vector<CampoLista> CamposDiseno() const override;
};

class TfraReporteDiasIncompletos : public TfraReporteDeDias {
public:
  explicit TfraReporteDiasIncompletos(MainState& state);
  ui::ComboBox* cbTipo = nullptr;

protected:
  std::vector<std::string> Captions() const override;
  std::vector<CampoLista> CamposDiseno() const override;
  // Its group summaries show only once the operator groups the rows.
  std::vector<std::pair<std::string, std::string>> Sumas() const override;
  bool Agrupado() const override { return false; }
  FaltaDeRegistro Caso() const override;
};

}  // namespace marvek::reports
