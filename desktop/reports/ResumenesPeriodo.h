// The period summaries on the report frame: one row per employee (per
// employee and incidence key for the incidences) over the chosen range.
// TfrmResumenTiempoLaborado (worked time), TfrmResumenPuntualidad (late
// arrivals), TfrmResumenTiempoExtra (authorised overtime) and
// TfrmResumenIncidencias (incidence counts). They load whether or not a
// period is current, and the status filter holds whatever their boxes say.
#pragma once

#include <string>

#include "DisenoLista.h"
#include "ReportFrame.h"

namespace marvek::reports {

// Minutes as the summaries total them, by the database: the hours as a text
// of two characters at least (a single digit carries a trailing blank),
// ':', then the minutes as a text of five characters ("8 :5    ").
std::string TotalDeHoras(const std::string& minutos);

class TfrmResumen : public TReportFrame {
protected:
  struct Descripcion {
    const char* windowClass;
    const char* caption;
    const char* opcion;
    const char* moduleWord;
    int plantilla;
    const char* exportTitle;
  };
  TfrmResumen(MainState& state, const Descripcion& descripcion);
  virtual std::vector<CampoLista> CamposDiseno() const = 0;
  std::vector<Plantilla> PlantillasPropias() const override;
  std::string TituloExportacion() const override { return descripcion_.exportTitle; }
  std::string OrdenPropio(const FiltroReporte&) const override { return "Group By 1,2 Order By 1,2 "; }
  std::vector<std::string> ClaveDeRegistro() const override { return {"ClaveEmpleado"}; }
  bool RequierePeriodo() const override { return false; }
  bool EscribeEstado() const override { return false; }
  // The option of a member, in the top panel, unticked.
  ui::CheckBox* Opcion(const std::string& name, const std::string& label);

private:
  Descripcion descripcion_;
};

class TfrmResumenTiempoLaborado : public TfrmResumen {
public:
  explicit TfrmResumenTiempoLaborado(MainState& state);
  ui::CheckBox* cbDescontarRetardos = nullptr;

protected:
  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  void CondicionesPropias(employees::SqlCommand& command) override;
  std::string ColumnaFecha() const override { return "Cast(A.Entrada as Date)"; }
  std::vector<ColumnaGrid> ColumnasGrid() const override;
  std::vector<CampoLista> CamposDiseno() const override;
};

class TfrmResumenPuntualidad : public TfrmResumen {
public:
  explicit TfrmResumenPuntualidad(MainState& state);
  ui::CheckBox* cbSinTolerancia = nullptr;

protected:
  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  void CondicionesPropias(employees::SqlCommand& command) override;
  std::string ColumnaFecha() const override { return "A.Fecha"; }
  std::string OrdenPropio(const FiltroReporte&) const override;
  std::vector<ColumnaGrid> ColumnasGrid() const override;
  std::vector<CampoLista> CamposDiseno() const override;
};

class TfrmResumenTiempoExtra : public TfrmResumen {
public:
  explicit TfrmResumenTiempoExtra(MainState& state);

protected:
  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  void CondicionesPropias(employees::SqlCommand& command) override;
  std::string ColumnaFecha() const override { return "Cast(A.Entrada as Date)"; }
  std::vector<ColumnaGrid> ColumnasGrid() const override;
  std::vector<CampoLista> CamposDiseno() const override;
};

class TfrmResumenIncidencias : public TfrmResumen {
public:
  explicit TfrmResumenIncidencias(MainState& state);

protected:
  void SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) override;
  std::string ColumnaFecha() const override { return "I.FechaIncidencia"; }
  std::string OrdenPropio(const FiltroReporte&) const override { return "Group By 1,2,3,4,5 Order By 1,2,3,4,5 "; }
  std::vector<std::string> ClaveDeRegistro() const override { return {"ClaveEmpleado", "ClaveIncidencia"}; }
  std::vector<ColumnaGrid> ColumnasGrid() const override;
  std::vector<CampoLista> CamposDiseno() const override;
};

}  // namespace marvek::reports
