// TfrmSeleccionarConsultas, the saved-query picker: the queries whose
// description holds the search text, and the key of the chosen row handed
// back to the window that opened it.
#pragma once

#include "Openers.h"
#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::reports {

// The custom-query window: loads the chosen saved query.
class TraeConsultaOpener : public virtual employees::PickerOpener {
public:
  virtual bool TraeConsulta(int claveConsulta) = 0;
};

class TfrmSeleccionarConsultas : public ui::Form {
public:
  explicit TfrmSeleccionarConsultas(MainState& state);

  employees::PickerContract<int>& Contract() { return contract_; }
  ui::Edit* edDescripcionConsulta = nullptr;
  ui::Button* bbBuscar = nullptr;
  ui::Grid* cxViewConsultas = nullptr;

  bool bbBuscarClick();
  void cxViewConsultasDblClick();

private:
  MainState& state_;
  employees::PickerContract<int> contract_;
};

}  // namespace marvek::reports
