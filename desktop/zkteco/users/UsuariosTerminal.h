// TfrmUsuariosTerminal, "Estatus de Usuarios por Terminal": the users one
// terminal holds, and on the ticked ones of that same terminal: enable,
// disable, change the role or delete. Nothing of the database is written.
#pragma once

#include <memory>

#include "ReaderTerminal.h"
#include "SeleccionarEstaciones.h"
#include "TerminalUserList.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

enum class UserOperation { Activar, Baja, CambiarRol, Borrar };

class TfrmUsuariosTerminal : public ui::Form, public EstacionOpener {
public:
  explicit TfrmUsuariosTerminal(ZkHost host);

  ReaderTerminal terminal;
  ui::Button* btnCancelar = nullptr;
  ui::ComboBox* cbRol = nullptr;
  ui::CheckBox* cbSelTerminales = nullptr;
  ui::Button* btnLeerTerminal = nullptr;
  ui::Button* btnDesbloquear = nullptr;
  ui::Button* btnBloquear = nullptr;
  ui::Button* btnBorrar = nullptr;
  ui::Button* btnCambiarRol = nullptr;
  ui::Grid* gcUsuariosTerminal = nullptr;
  std::unique_ptr<TerminalUserList> lista;
  bool bCancelar = false;

  bool TraeEstacion(int estacion) override;
  void btnSeleccionaEstacionesClick();
  void LeeUsuarios();
  void CambiaStatus(UserOperation operation);

private:
  // Applies the operation to one listed user; false when the terminal refused it (logged).
  bool Apply(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int row, UserOperation operation);
  void RunButton(ui::Button& button, UserOperation operation);

  ZkHost host_;
  // The station the list was read from: operations only ever reach that one.
  int listedEstacion_ = 0;
};

}  // namespace marvek::zkteco
