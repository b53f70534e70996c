// TfrmHerramientasEmpleados ("Herramientas Empleados"): one value at a time
// written to many employees. The operator loads a list (by the employee
// search or the location filter, always inside the operator's scope), ticks
// rows, chooses a value on a tab and applies it; each apply asks for
// confirmation, writes each ticked employee in a transaction of its own, can
// be cancelled between employees, and reports the rows that failed. The tab
// "Suprimir" removes the ticked employees with all their history.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ConfirmedKey.h"
#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

class TfrmHerramientasEmpleados : public ui::Form,
                                  public ClaveEmpleadoFilterOpener,
                                  public EmployeeFilterOpener,
                                  public TraeDepartamentoOpener,
                                  public TraePuestoOpener,
                                  public TraeSucursalOpener,
                                  public TraeCentroDeCostoOpener,
                                  public TraePlanOpener,
                                  public TraeReglaOpener {
public:
  explicit TfrmHerramientasEmpleados(MainState& state);
  ~TfrmHerramientasEmpleados() override;

  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltrarEmpleado = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::CheckBox* cbSel = nullptr;
  ui::Grid* gcEmpleados = nullptr;
  ui::PageControl* pcHerramientas = nullptr;
  // Generales
  ui::ComboBox *cbTipoContrato = nullptr, *cbTipoRelacion = nullptr, *cbTipoNomina = nullptr, *cbStatus = nullptr,
               *cbSexo = nullptr;
  ui::NumberEdit* edSalario = nullptr;
  ui::CheckBox *cbPagoPorHora = nullptr, *cbNombre = nullptr, *cbApellidoPaterno = nullptr,
               *cbApellidoMaterno = nullptr;
  // Ubicación and Control de Asistencia
  ConfirmedKeyGroup departamento, puesto, sucursal, centroDeCosto, plan, regla;
  ui::ComboBox *cbRedondeoTiempoExtra = nullptr, *cbPeriodoRetardos = nullptr;
  ui::CheckBox *cbTiempoExtraAntes = nullptr, *cbTiempoExtraDespues = nullptr, *cbTiempoExtraEnCualquierDia = nullptr,
               *cbTiempoExtraAutomatico = nullptr, *cbControlDeRetardos = nullptr, *cbDescontarComida = nullptr;
  ui::NumberEdit* edNumeroDeRetardos = nullptr;
  // Suprimir
  ui::Button* btnSuprimirEmpleados = nullptr;
  ui::Button* btnRespaldoManual = nullptr;

  // The apply button of a tool, by its name (btnTipoContrato, btnAplicaDepartamento, btnNombreToNombre...).
  ui::Button* Apply(const std::string& name) const;

  bool OpenDataEmpleados();
  void btnFiltrarEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void cbSelClick();
  void btnNombreToNombreClick();
  void btnSuprimirEmpleadosClick();
  // The name the terminal takes from the row's names and the three boxes.
  std::string NombreTerminal(const std::string& nombre, const std::string& paterno, const std::string& materno) const;

  bool TraeDepartamento(int aClaveDepartamento) override;
  bool TraePuesto(int aClavePuesto) override;
  bool TraeSucursal(int aClaveSucursal) override;
  bool TraeCentroDeCosto(int aClaveCentroDeCosto) override;
  bool TraePlan(int clavePlan) override;
  bool TraeRegla(int claveRegla) override;

  struct Tool;
  using Values = std::vector<std::pair<std::string, ui::Value>>;

private:
  void BuildGeneral(ui::Control& page);
  void BuildLocation(ui::Control& page);
  void BuildAttendance(ui::Control& page);
  void BuildRemoval(ui::Control& page);
  void AddTool(ui::Control& parent, Tool tool);
  void RunTool(const Tool& tool);
  // The ticked rows: list position and key.
  std::vector<std::pair<int, int>> Ticked() const;
  MainState& state_;
  std::vector<std::pair<ui::Button*, std::function<void()>>> tools_;
  bool cancel_ = false;
  bool running_ = false;
};

}  // namespace marvek::employees
