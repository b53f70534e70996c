// TfrmAjusteDia ("Ajuste Horario"): corrects one employee's attendance of
// one date: the day's schedules, which punch fills which slot, which punches
// count, and punches typed in. A modal dialog of the attendance control and
// the attendance card; each apply is one transaction.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AjusteDiaTabla.h"
#include "AperturaAjusteDia.h"
#include "Horarios.h"
#include "ui/Ui.h"

namespace marvek {

class CalculaAsistencia;
class MainState;

class TfrmAjusteDia : public ui::Form, public RecibeHorario {
 public:
  explicit TfrmAjusteDia(MainState& state);

  // Set by the opener.
  std::string sOrigenAjuste;
  int ClaveConcepto = 0;
  // Set by loading.
  int PClaveEmpleado = 0;
  int PClavePlan = 0;
  DateTime PFecha;

  std::vector<FilaAjuste> cdsHorarios;
  std::vector<ChecadaAjuste> cds;

  ui::PageControl* pcAjuste = nullptr;
  ui::TabSheet* tsCambioDeHorario = nullptr;
  ui::TabSheet* tsRegistroManual = nullptr;
  ui::TabSheet* tsMensajes = nullptr;
  ui::Grid* cxDias = nullptr;
  ui::Grid* cxChecadasSel = nullptr;
  ui::Panel* pnlHorariosYChecadas = nullptr;
  ui::Label* lblHorario[4] = {};
  ui::Label* lblChecada[4] = {};
  ui::Button* btnAsigna[4] = {};
  ui::Button* btnQuita[4] = {};
  ui::Button* btnTraePlanOriginal = nullptr;
  ui::Button* btnAplicarCambiosDeHorario = nullptr;
  ui::DateEdit* dtFecha = nullptr;
  ui::TimeEdit* dtHora = nullptr;
  ui::CheckBox* cbGenerarAsistencia = nullptr;
  ui::Button* btnGenerarRegistro = nullptr;
  ui::Grid* cxChecadas = nullptr;
  ui::Memo* mmMensajes = nullptr;
  ui::Button* btnAceptar = nullptr;

  int TraePlan(int AClaveEmpleado);
  void TraeDia(int AClaveEmpleado, int AClavePlan, const DateTime& AFecha);
  void OpenDataChecadas();
  void dtFechaChange() { OpenDataChecadas(); }
  void TraeHorario(int AClaveHorario) override;
  bool UpdateStatus(int ANumChecada, int AStatus);
  // The types the type column accepts now.
  const std::vector<std::string>& TiposOfrecidos() const { return tipos_; }
  bool TiposSoloLectura() const { return tiposSoloLectura_; }

  // Slots: 0 entry, 1 exit, 2 lunch start, 3 lunch end.
  void AsignaSlot(int slot);
  void QuitaSlot(int slot);
  void btnAplicarCambiosDeHorarioClick();
  void btnTraePlanOriginalClick();
  void btnGenerarRegistroClick();
  void btnSelHorarioClick();

 private:
  void BuildControls();
  void LlenaDias();
  void LlenaChecadas();
  void UpdateDatos();
  void cxDiasEdited(int row, int column);
  void StatusEditado(ui::Grid& grid, int row, int column);
  void Mensaje(const std::string& line);
  void Audita(const std::string& accion);
  // One transaction for the whole action; false (shown and logged) when it failed.
  bool Aplica(const std::string& module, const std::string& message,
             const std::function<void(CalculaAsistencia&)>& work);
  int FilaActual() const;
  void Recarga();
  MainState& state_;
  std::vector<std::string> tipos_;
  bool tiposSoloLectura_ = false;
  bool bEditing = false;
};

// Prepares the adjustment for the opener's employee and day, shows it
// modally and frees it; the attendance control and the card open it so.
void MuestraAjusteDia(MainState& state, const PedidoAjusteDia& pedido);

}  // namespace marvek
