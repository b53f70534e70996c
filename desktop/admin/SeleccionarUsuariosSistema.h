// TfrmSeleccionarUsuariosSistema, the picker of system users: a name field,
// the users whose full name holds it, and the login of a double-clicked row
// handed back to the window that opened it.
#pragma once

#include <string>

#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

class TraeUsuarioOpener : public virtual employees::PickerOpener {
public:
  virtual bool TraeUsuario(const std::string& login) = 0;
};

class TfrmSeleccionarUsuariosSistema : public ui::Form {
public:
  explicit TfrmSeleccionarUsuariosSistema(MainState& state);

  employees::PickerContract<std::string>& Contract() { return contract_; }

  ui::Edit* edNombre = nullptr;
  ui::Button* btnBuscar = nullptr;
  ui::Grid* gcUsuarios = nullptr;

  bool OpenData();
  void gcUsuariosDblClick();

private:
  MainState& state_;
  employees::PickerContract<std::string> contract_;
};

}  // namespace marvek::admin
