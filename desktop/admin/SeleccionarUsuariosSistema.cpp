/*
 * Builds the search window for system users, fills its grid from the UsuariosSistema table and
 * passes the chosen login to the opener. Enter in the name field and the search button both run
 * OpenData; a double click goes through the contract, whose chain calls the opener's TraeUsuario.
 * The window closes once the hand-back succeeds.
 */
#include "SeleccionarUsuariosSistema.h"

#include "Bitacora.h"
#include "MainState.h"
#include "ListColumns.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::admin {
namespace {

using Chain = employees::PickerContract<std::string>::Chain;

// The chain has one entry, for an opener registered as "UsuariosSistema", the same name
// btnSeleccionarUsuariosClick gives to OpenPicker. Renaming one side means renaming the other.
const Chain& UserChain() {
  static const Chain chain = {employees::Entry<TraeUsuarioOpener, std::string>(
      "UsuariosSistema",
      [](TraeUsuarioOpener& o, const std::string& login) { return employees::ReplyOf(o.TraeUsuario(login)); })};
  return chain;
}

constexpr const char* kModule = "Seleccionar Usuarios del Sistema";

}  // namespace

TfrmSeleccionarUsuariosSistema::TfrmSeleccionarUsuariosSistema(MainState& state)
    : ui::Form("TfrmSeleccionarUsuariosSistema"), state_(state), contract_(UserChain()) {
  SetCaption("Seleccionar Usuarios del Sistema");
  ui::Panel* top = Add<ui::Panel>("pnlBuscar", ui::Layout::Row);
  top->Add<ui::Label>("lblNombre", "Nombre: ");
  edNombre = top->Add<ui::Edit>("edNombre");
  edNombre->SetStretch(true);
  btnBuscar = top->Add<ui::Button>("btnBuscar", "Buscar Empleados");
  btnBuscar->SetHint("Buscar Empleados");
  btnBuscar->SetDefault(true);
  gcUsuarios = Add<ui::Grid>("gcUsuarios");
  gcUsuarios->SetStretch(true);
  employees::SetListColumns(*gcUsuarios, {{"Login", "Login"},
                                          {"Nombre", "Nombre"},
                                          {"ApellidoPaterno", "A. Paterno"},
                                          {"ApellidoMaterno", "A. Materno"},
                                          {"Rol", "Rol"},
                                          {"FechaAlta", "Fecha de Alta"}});
  SetWidth(640);
  SetHeight(420);
  SetActiveControl(edNombre);
  edNombre->OnEnterKey = [this] { OpenData(); };
  btnBuscar->OnClick = [this] { OpenData(); };
  gcUsuarios->OnDblClick = [this] { gcUsuariosDblClick(); };
  ui::AddPickHint(*this);
}

// The old rows go first, so after a failed connection or query the grid does not show results of
// an earlier search.
bool TfrmSeleccionarUsuariosSistema::OpenData() {
  gcUsuarios->ClearRows();
  if (!state_.ConnectDB()) {
    RegistraError(kModule, "Error al conectar", "");
    return false;
  }
  try {
    // In SQL a null joined with || makes the whole text null, so Coalesce keeps users without a
    // surname findable. Login must stay the first column because gcUsuariosDblClick reads cell 0.
    employees::SqlCommand query(
        "Select Login, Nombre, ApellidoPaterno, ApellidoMaterno, "
        "Case When Nivel = 0 Then 'Normal' Else 'Administrador' End, FechaAlta From UsuariosSistema "
        "Where Upper(Coalesce(Nombre, '') || ' ' || Coalesce(ApellidoPaterno, '') || ' ' || "
        "Coalesce(ApellidoMaterno, '')) Like :Nombre Order By Login");
    // "juan" is bound as "%JUAN%"; a blank field gives "%%", which lists everyone.
    query.Bind("Nombre", "%" + ToUpperAscii(Trim(edNombre->Text())) + "%");
    for (const employees::DbRow& row : query.Rows(state_.Session())) gcUsuarios->AddRow(row);
    return true;
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al leer la tabla UsuariosSistema", e.what());
    return false;
  }
}

void TfrmSeleccionarUsuariosSistema::gcUsuariosDblClick() {
  const int row = gcUsuarios->FocusedRow();
  // A negative row means that no row has the focus.
  if (row < 0) return;
  if (contract_.HandBack(ui::ValueText(gcUsuarios->Cell(row, 0)))) Close();
}

}  // namespace marvek::admin
