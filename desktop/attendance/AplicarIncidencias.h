// TfraAplicarIncidencias ("Aplicar Incidencias"): gives an incidence of the
// catalogue to one employee or a ticked block of employees, on one day or
// every day of a range, each day under the incidence's limits, or takes it
// away; lists one employee's incidences and everybody's in a date range.
// A tabbed child of the main window.
#pragma once

#include <memory>
#include <string>

#include "DateTime.h"
#include "Openers.h"
#include "PanelIncidencia.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;
struct Corrida;

class TfraAplicarIncidencias : public ui::Form,
                               public employees::IncidenciasPorEmpleadoOpener,
                               public employees::TraeIncidenciaOpener,
                               public employees::EmployeeFilterOpener {
 public:
  explicit TfraAplicarIncidencias(MainState& state);
  ~TfraAplicarIncidencias() override;

  // The incidence panel.
  ui::NumberEdit* edClaveIncidencia = nullptr;
  ui::Button* btnIncidencias = nullptr;
  ui::Button* btnSeleccionarIncidencia = nullptr;
  ui::Edit* edFolio = nullptr;
  ui::PageControl* pcIncidencia = nullptr;
  std::unique_ptr<PanelIncidencia> panel;
  std::unique_ptr<PaginasNomina> nomina;
  // What to apply and when.
  ui::ComboBox* cbIncidencia = nullptr;
  ui::ComboBox* cbModo = nullptr;
  ui::Label* lblFechaINI = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::Label* lblAl = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Button* btnAplicar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  // The tabs.
  ui::PageControl* pcEmpleados = nullptr;
  ui::TabSheet* tsPorEmpleado = nullptr;
  ui::TabSheet* tsPorBloque = nullptr;
  ui::TabSheet* tsIncidencias = nullptr;
  ui::TabSheet* tsResultados = nullptr;
  ui::NumberEdit* edClaveEmpleado = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* btnSeleccionarEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblReferencia = nullptr;
  ui::Label* lblDepartamento = nullptr;
  ui::Label* lblPlan = nullptr;
  ui::Image* imgFoto = nullptr;
  ui::Grid* gcIncidenciasEmpleado = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnRefreshBloque = nullptr;
  ui::CheckBox* cbSel = nullptr;
  ui::Grid* gcEmpleados = nullptr;
  ui::DateEdit* dtIncidenciasINI = nullptr;
  ui::DateEdit* dtIncidenciasFIN = nullptr;
  ui::Button* btnRefreshIncidencias = nullptr;
  ui::Grid* gcIncidencias = nullptr;
  ui::Memo* mmResultados = nullptr;

  bool TraeEmpleado(int aClaveEmpleado) override;
  bool OpenDataIncidenciasPorEmpleado(int aClaveEmpleado) override;
  bool TraeIncidencia(int aClaveIncidencia) override;
  bool OpenDataEmpleados();
  bool OpenDataIncidencias(const DateTime& FechaINI, const DateTime& FechaFIN);

  void btnAplicarClick();
  void btnSuprimirClick();
  void btnIncidenciasClick();
  void btnSeleccionarIncidenciaClick();
  void btnFiltrarPorEmpleadoClick();
  void btnSeleccionarEmpleadoClick();
  void btnFiltrarUbicacionClick();

  int EmpleadoAceptado() const { return empleado_; }

 private:
  void Corre(bool aplicar);
  void CorreIndividual(Corrida& corrida);
  void CorreBloque(Corrida& corrida);
  void LimpiaEmpleado();
  void TraeFoto(int clave);
  void CambiaModo();
  void CambiaFecha(bool inicio);
  MainState& state_;
  int empleado_ = 0;
  bool bEditing = false;
  bool bActivarResultados = false;
};

}  // namespace marvek
