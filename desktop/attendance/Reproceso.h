// TfrmReproceso ("Reproceso"): computes the attendance of a date range
// again, from the stored punches, for the employees the operator ticks; its
// second page runs the schedule check over a range. The run can be
// cancelled between employees and keeps what finished.
#pragma once

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

class TfrmReproceso : public ui::Form,
                      public employees::ClaveEmpleadoFilterOpener,
                      public employees::EmployeeFilterOpener {
 public:
  explicit TfrmReproceso(MainState& state);

  bool bCancelar = false;

  ui::PageControl* pcReproceso = nullptr;
  ui::TabSheet* tsAsistencia = nullptr;
  ui::TabSheet* tsHorarios = nullptr;
  ui::Button* btnReprocesar = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Button* btnCancelar = nullptr;
  ui::CheckBox* cbModificados = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltrarEmpleado = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::CheckBox* cxSel = nullptr;
  ui::PageControl* pcDatos = nullptr;
  ui::Grid* gcEmpleados = nullptr;
  ui::Memo* mmMensajes = nullptr;
  ui::Label* pnlStatus = nullptr;
  ui::ProgressBar* pbEmpleados = nullptr;
  ui::ProgressBar* pbDias = nullptr;
  ui::Button* btnVerificarHorarios = nullptr;
  ui::DateEdit* dtHorariosINI = nullptr;
  ui::DateEdit* dtHorariosFIN = nullptr;
  ui::Label* pnlStatusHorarios = nullptr;

  void FormCreate();
  bool OpenDataEmpleados();
  void btnReprocesarClick();
  void btnCancelarClick() { bCancelar = true; }
  void btnFiltrarEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void btnRefreshClick();
  void cxSelClick();
  void gcEmpleadosDBTableViewCellClick(int row, int column);
  void btnVerificarHorariosClick();

 private:
  void Termina(const std::string& status);
  MainState& state_;
};

}  // namespace marvek
