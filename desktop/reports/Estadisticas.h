// TfrmEstadisticas ("Estadísticas"): one attendance measure of one year
// (absences, late arrivals, hours worked, accumulated lateness, authorised
// overtime), split by month, fortnight or ISO week, as a table and a bar
// chart, for all employees or one, or one department, position or branch.
// Today comes from the program's clock: only earlier days count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {
class SqlCommand;
}

namespace marvek::reports {

enum class Medida { Faltas = 0, Retardos = 1, HorasDeLabor = 2, TiempoEnRetardos = 3, TiempoExtra = 4 };
enum class PeriodoEstadistica { Mensual = 0, Quincenal = 1, Semanal = 2 };
enum class Alcance { General = 0, Departamento = 1, Puesto = 2, Sucursal = 3 };

// One row of the result table; an empty cell holds nothing.
struct FilaEstadistica {
  std::string periodo;
  std::optional<double> valor, porCien;
  std::optional<long long> incidencias;
  bool operator==(const FilaEstadistica&) const = default;
};

// The rows of a period, "Total" last, with only "Periodo" filled.
std::vector<FilaEstadistica> Periodos(PeriodoEstadistica periodo);
// The period key of a date column as the database computes it.
std::string ClaveDePeriodo(PeriodoEstadistica periodo, const std::string& fecha);

class TfrmEstadisticas : public ui::Form, public employees::EstadisticasOpener,
                         public employees::TraeDepartamentoOpener, public employees::TraePuestoOpener,
                         public employees::TraeSucursalOpener {
public:
  explicit TfrmEstadisticas(MainState& state);

  ui::NumberEdit* seAnio = nullptr;
  ui::ComboBox* cbTipoIncidencia = nullptr;
  ui::ComboBox* cbPeriodo = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::PageControl* cxPageControl = nullptr;
  ui::TabSheet* tsGeneral = nullptr;
  ui::TabSheet* tsPorDepartamento = nullptr;
  ui::TabSheet* tsPorPuesto = nullptr;
  ui::TabSheet* tsPorSucursal = nullptr;
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* sbSeleccionaEmpleado = nullptr;
  ui::NumberEdit* edClaveEmpleado = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::Button* sbSeleccionaDepartamento = nullptr;
  ui::NumberEdit* edClaveDepartamento = nullptr;
  ui::Label* lblClaveDepartamento = nullptr;
  ui::Label* lblDescripcionDepartamento = nullptr;
  ui::Button* sbSeleccionaPuestos = nullptr;
  ui::NumberEdit* edClavePuesto = nullptr;
  ui::Label* lblClavePuesto = nullptr;
  ui::Label* lblDescripcionPuesto = nullptr;
  ui::Button* sbSeleccionaSucursales = nullptr;
  ui::NumberEdit* edClaveSucursal = nullptr;
  ui::Label* lblClaveSucursal = nullptr;
  ui::Label* lblDescripcionSucursal = nullptr;
  ui::Grid* cxIncidencias = nullptr;
  ui::Chart* ChartIncidencias = nullptr;
  ui::Menu* PopupMenuGrafica = nullptr;
  ui::MenuItem* mnu3D = nullptr;
  ui::MenuItem* mnuEjes = nullptr;

  void btnRefreshClick();
  void NuevoEmpleado();
  bool TraeEmpleado(int claveEmpleado) override;
  bool TraeDepartamento(int claveDepartamento) override;
  bool TraePuesto(int clavePuesto) override;
  bool TraeSucursal(int claveSucursal) override;
  int ClaveEmpleadoConfirmada() const override;
  void btnFiltrarPorEmpleadoClick();
  void sbSeleccionaEmpleadoClick();
  void sbSeleccionaDepartamentoClick();
  void sbSeleccionaPuestosClick();
  void sbSeleccionaSucursalesClick();
  void mnuCopiarGraficaClick();
  void mnuGuardarComoClick();
  void mnuImprimirClick();
  void mnu3DClick();
  void mnuEjesClick();

  const std::vector<FilaEstadistica>& Tabla() const { return tabla_; }

private:
  struct Catalogo;
  bool TraeUbicacion(const Catalogo& catalogo, int clave);
  void Calcula(Medida medida);
  void InitPeriodos();
  // The rows of the year in the active tab's scope, appended to a Where clause.
  void AgregaAlcance(employees::SqlCommand& command) const;
  void LlenaGrid();
  MainState& state_;
  std::vector<FilaEstadistica> tabla_;
};

}  // namespace marvek::reports
