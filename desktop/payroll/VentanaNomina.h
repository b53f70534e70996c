// What the two payroll interface windows share: the mode list
// ("Exportaciones", "Importaciones") over their pages, the page "Empleados"
// with its list and filters (location filter, employee search, refresh),
// the period picker over the export dates, and the filter of the
// calculations. Each window adds its own export page and its import pages.
#pragma once

#include <string>
#include <vector>

#include "DiasNomina.h"
#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::payroll {

class VentanaNomina : public ui::Form,
                      public employees::ClaveEmpleadoFilterOpener,
                      public employees::EmployeeFilterOpener {
public:
  ui::ComboBox* cbExportaImporta = nullptr;
  ui::Label* lblConexion = nullptr;
  ui::PageControl* pcPaginas = nullptr;
  ui::TabSheet* tsEmpleados = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Grid* gcEmpleados = nullptr;

  bool OpenDataEmpleados();
  void btnFiltrarUbicacionClick();
  void btnFiltrarPorEmpleadoClick();
  void btnRefreshClick();
  void cbExportaImportaChange();

protected:
  // opcion: the window's name for the pickers; botonEmpleado: the name of its employee-search button.
  VentanaNomina(MainState& state, const std::string& name, std::string opcion, const std::string& botonEmpleado);

  ui::TabSheet* PaginaExportacion(const std::string& name, const std::string& caption);
  ui::TabSheet* PaginaImportacion(const std::string& name, const std::string& caption);
  // Clears the filter state and shows the export mode on "Empleados".
  void IniciaNomina();
  // The period picker over the two dates; true when ConnectDB succeeds afterwards.
  bool EligePeriodo(ui::DateEdit& fechaINI, ui::DateEdit& fechaFIN);
  FiltroNomina Filtro(const ui::DateEdit& fechaINI, const ui::DateEdit& fechaFIN) const;

  MainState& state_;

private:
  std::string opcion_;
  std::vector<ui::TabSheet*> exportacion_, importacion_;
};

// A date edit with its caption before it, in a row.
ui::DateEdit* FechaConTitulo(ui::Control& parent, const std::string& name, const std::string& caption);

}  // namespace marvek::payroll
