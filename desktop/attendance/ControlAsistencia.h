// TfraControlAsistencia ("Control de Asistencia"): the day-by-day view of a
// payroll period, one row per employee and date, with the stored day or
// the planned shift, the three incidence slots and the day's status word;
// from a row the operator opens the day's punches, its adjustment and the
// incidence of a slot, and edits the authorised overtime in place. A tabbed child.
#pragma once

#include "AplicaIncidencia.h"
#include "DateTime.h"
#include "FiltrarPorPeriodo.h"
#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

class TfraControlAsistencia : public ui::Form,
                              public SlotIncidenciaOpener,
                              public employees::ClaveEmpleadoFilterOpener,
                              public employees::EmployeeFilterOpener {
 public:
  explicit TfraControlAsistencia(MainState& state);

  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Label* lblPeriodo = nullptr;
  ui::ComboBox* cbTipoPeriodo = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Action* actRefresh = nullptr;  // F5
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltarPeriodos = nullptr;
  ui::Grid* gcRegistros = nullptr;

  int NumPeriodo = 0;
  int xRecNo = 0;

  void FormCreate();
  int TraePeriodo();
  bool OpenDataRegistros(const DateTime& FechaINI, const DateTime& FechaFIN);
  bool UpdateTiempoExtra(int NumAsistencia, int TiempoExtra);
  void btnRefreshClick();
  void btnFiltrarPorEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void btnFiltarPeriodosClick();
  void EscribeSlot(const std::string& incidencia, int clave, const std::string& corta,
                   const std::string& descripcion) override;

 private:
  void BotonDeFila(int row, int column);
  void ChecadasDeFila(int row);
  void AjusteDeFila(int row);
  void IncidenciaDeFila(int row, const std::string& letra);
  void TiempoExtraEditado(int row, int column);
  MainState& state_;
  PeriodoDestino destino_;
};

}  // namespace marvek
