// TfrmUsuariosSistema, the system users: an operator is a login of the
// database server holding the suite's role, plus a row of UsuariosSistema
// with the person's name, level, rights string and scope. The window
// creates, edits and deletes both together. The server checks passwords at
// login; the row keeps no copy of them.
#pragma once

#include <string>
#include <vector>

#include "ConfirmedKey.h"
#include "Openers.h"
#include "SeleccionarUsuariosSistema.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

class TfrmUsuariosSistema : public ui::Form,
                            public TraeUsuarioOpener,
                            public employees::TraeDepartamentoOpener,
                            public employees::TraePuestoOpener,
                            public employees::TraeSucursalOpener,
                            public employees::TraeCentroDeCostoOpener {
public:
  explicit TfrmUsuariosSistema(MainState& state);

  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Edit* edLogin = nullptr;
  ui::Label* lblLogin = nullptr;
  ui::Button* btnSeleccionarUsuarios = nullptr;
  ui::PageControl* pcUsuarios = nullptr;
  ui::Edit* edNombre = nullptr;
  ui::Edit* edApellidoPaterno = nullptr;
  ui::Edit* edApellidoMaterno = nullptr;
  ui::Edit* edPasswordA = nullptr;
  ui::Edit* edPasswordB = nullptr;
  ui::Button* imgVePasswordA = nullptr;
  ui::Button* imgVePasswordB = nullptr;
  ui::CheckBox* cbGestionaUsuarios = nullptr;
  ui::GroupBox* gbRestringirMarvek = nullptr;
  employees::ConfirmedKeyGroup departamento, puesto, sucursal, centroDeCosto;
  ui::Label* pnlMensaje = nullptr;

  // The rights box of a position (1 to 83).
  ui::CheckBox& RightBox(int position) const { return *rights_.at(position - 1); }

  void Nuevo();
  void InitOpciones(bool value);
  std::string EncodeMarveks() const;
  void DecodeMarveks(const std::string& marveks);
  bool TraeUsuario(const std::string& login) override;
  bool TraeDepartamento(int key) override;
  bool TraePuesto(int key) override;
  bool TraeSucursal(int key) override;
  bool TraeCentroDeCosto(int key) override;
  bool ExisteLogin(const std::string& login);

  void FormCreate();
  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void btnSeleccionarUsuariosClick();

private:
  void BuildDataPage(ui::TabSheet& page);
  void BuildRightsPages();
  bool WriteRow(const std::string& login, bool exists);
  bool WriteServerLogin(const std::string& login, const std::string& password);
  bool DeleteRow(const std::string& login);
  bool TraeUbicacion(int kind, int key);
  void OpenScopePicker(const char* picker, ui::Control& button);

  MainState& state_;
  std::vector<ui::CheckBox*> rights_;
  bool coupling_ = false;
};

}  // namespace marvek::admin
