// TfrmPassword, the login dialog: its controls wired to PasswordLogic, which
// holds the fields, the attempts and the sign-in chain.
#pragma once

#include "PasswordLogic.h"
#include "ui/Ui.h"

namespace marvek {

class TfrmPassword : public ui::Form {
public:
  TfrmPassword(MainState& state, SignInHost& host);

  ui::Edit* edUserName = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::Button* imgVePassword = nullptr;
  ui::Edit* edServer = nullptr;
  ui::Edit* edDataBase = nullptr;
  ui::Button* btnDataBase = nullptr;
  ui::CheckBox* cbGuardarPassword = nullptr;
  ui::Button* btnAceptar = nullptr;
  ui::Button* btnProbarConexion = nullptr;
  ui::Button* btnSeleccionarEmpresa = nullptr;
  ui::Button* btnMarvekDBFB = nullptr;
  ui::Panel* pnlEmpresas = nullptr;
  ui::Grid* gcEmpresas = nullptr;
  ui::Button* btnAnadir = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;

  PasswordLogic& Logic() { return logic_; }
  bool SignedIn() const { return logic_.ConexionValida; }

  void FormCreate();
  void btnAceptarClick();
  void FormClose(ui::CloseAction& action);
  // The password shows in clear while the eye is held down.
  void imgVePasswordMouseDown();
  void imgVePasswordMouseUp();
  void btnDataBaseClick();
  void btnSeleccionarEmpresaClick();
  void gcEmpresasFocusedRecordChanged();
  void btnAnadirClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnProbarConexionClick();
  void btnMarvekDBFBClick();

private:
  // The logic works on its own copy of the fields; these move them across.
  void ToLogic();
  void FromLogic();
  void FillGrid();
  void FocusFirstEmptyField();
  template <class F>
  void WithFields(F&& handler) {
    ToLogic();
    handler();
    FromLogic();
  }

  PasswordLogic logic_;
  bool filling_ = false;
};

}  // namespace marvek
