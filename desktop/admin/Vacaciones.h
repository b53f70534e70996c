// TfrmVacaciones, the vacations of one employee: the employee's allowance
// per year of service against the days charged and taken, and the runs that
// charge or remove the vacation days of a date range, each day in a
// transaction of its own, reported line by line in the results page.
// TfrmVacacionesPorEmpleado lists one employee's days taken or to come.
#pragma once

#include <functional>
#include <string>

#include "DateTime.h"

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

class TfrmVacaciones : public ui::Form,
                       public employees::VacacionesPorEmpleadoOpener,
                       public employees::EmployeeFilterOpener {
public:
  explicit TfrmVacaciones(MainState& state);

  ui::Button* btnAplicar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::DateEdit* dtFechaINIAplica = nullptr;
  ui::DateEdit* dtFechaFINAplica = nullptr;
  ui::NumberEdit* edAntiguedad = nullptr;
  ui::PageControl* pcVacaciones = nullptr;
  ui::TabSheet* tsPorEmpleado = nullptr;
  ui::TabSheet* tsPorBloque = nullptr;
  ui::TabSheet* tsVacaciones = nullptr;
  ui::TabSheet* tsResultados = nullptr;
  ui::NumberEdit* edClaveEmpleado = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* sbSeleccionaEmpleado = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::Label* lblReferencia = nullptr;
  ui::Label* lblRegla = nullptr;
  ui::Label* lblFechaDeContratacion = nullptr;
  ui::Label* lblAntiguedad = nullptr;
  ui::Image* imgFoto = nullptr;
  ui::Grid* gcVacacionesPorEmpleado = nullptr;
  ui::CheckBox* cxSel = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnRefreshEmpleados = nullptr;
  ui::Grid* gcRegistros = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Button* btnRefreshIncidencias = nullptr;
  ui::Grid* gcVacaciones = nullptr;
  ui::Memo* mmResultados = nullptr;
  bool bActivarResultados = false;

  bool TraeEmpleado(int aClaveEmpleado) override;
  bool OpenDataVacacionesPorEmpleado(int aClaveEmpleado) override;
  void GuardarIndividual(int aClaveIncidencia, const std::string& incidencia);
  void SuprimirIndividual(int aClaveIncidencia, const std::string& incidencia);
  void GuardarPorBloque(int aClaveIncidencia, const std::string& incidencia);
  void SuprimirPorBloque(int aClaveIncidencia, const std::string& incidencia);
  bool OpenDataEmpleados();
  bool OpenDataVacaciones(const ui::Date& fechaINI, const ui::Date& fechaFIN);

  void FormCreate();
  void btnAplicarClick();
  void btnSuprimirClick();
  void dtFechaINIAplicaPropertiesChange();
  void dtFechaFINAplicaPropertiesChange();
  void edClaveEmpleadoKeyDown();
  void btnFiltrarPorEmpleadoClick();
  void sbSeleccionaEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void btnRefreshEmpleadosClick();
  void btnRefreshIncidenciasClick();
  void cxSelClick();

  const std::string& StatusText() const { return status_; }

private:
  enum class DayResult { Stored, Failed, Refused };
  // One vacation day for the employee, if the year's allowance still allows it.
  DayResult ApplyDay(int employee, const DateTime& day, int year, int aClaveIncidencia, const std::string& incidencia);
  bool RemoveDay(int employee, const DateTime& day, int aClaveIncidencia, const std::string& incidencia);
  // The block's ticked rows; runs each one.
  int ForEachTicked(const std::function<void(int row, int employee)>& run);
  void ClearEmployee();
  void TraeFoto(int id);
  void AddLine(const std::string& line);
  void StartRun();
  int LoadedEmployee() const;
  void SetStatus(const std::string& text);
  MainState& state_;
  std::string status_;
  bool running_ = false;
};

class TfrmVacacionesPorEmpleado : public ui::Form {
public:
  explicit TfrmVacacionesPorEmpleado(MainState& state);

  bool bPorDisfrutar = false;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::Grid* gcFechas = nullptr;

  bool OpenData();

private:
  MainState& state_;
};

}  // namespace marvek::admin
