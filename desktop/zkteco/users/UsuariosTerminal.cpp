/*
 * Form that lists the users of one terminal and enables, disables, deletes or changes the role of
 * the ticked ones. The order is fixed: choose a terminal, read its users, then run an operation.
 * listedEstacion_ ties the list to the terminal it was read from, with 0 for no usable list, and
 * CambiaStatus refuses to run when it differs from the terminal now chosen. Each run opens its own
 * connection and handles window messages between rows, which is how the cancel button gets
 * through.
 */
#include "UsuariosTerminal.h"

#include "Bitacora.h"
#include "TickList.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Estatus de Usuarios por Terminal";
constexpr const char* kTitle = "Marvek Server";
constexpr int kConceptoStatus = 55;

}  // namespace

// terminal needs host before host_ moves from it. Members are built in the order the class
// declares them, not the order of this list, so terminal must stay declared ahead of host_.
TfrmUsuariosTerminal::TfrmUsuariosTerminal(ZkHost host)
    : ui::Form("TfrmUsuariosTerminal"), terminal(*this, host, kModule), host_(std::move(host)) {
  SetCaption("Estatus de Usuarios por Terminal");
  SetWidth(1000);
  SetHeight(620);
  btnCancelar = Add<ui::Button>("btnCancelar", "Cancelar");
  ui::Panel* options = Add<ui::Panel>("pnlOpciones", ui::Layout::Row);
  options->Add<ui::Label>("lblRol", "Rol");
  cbRol = options->Add<ui::ComboBox>("cbRol", RoleNames());
  // Preselects a role, so that a role change has a valid index to send even if the operator never
  // opens the list.
  cbRol->SetItemIndex(0);
  cbSelTerminales = options->Add<ui::CheckBox>("cbSelTerminales", "Sel");
  btnLeerTerminal = options->Add<ui::Button>("btnLeerTerminal", "Leer de la terminal");
  btnDesbloquear = options->Add<ui::Button>("btnDesbloquear", "Activar");
  btnBloquear = options->Add<ui::Button>("btnBloquear", "Baja");
  btnBorrar = options->Add<ui::Button>("btnBorrar", "Borrar");
  btnCambiarRol = options->Add<ui::Button>("btnCambiarRol", "Cambiar Rol");
  gcUsuariosTerminal = Add<ui::Grid>("gcUsuariosTerminal");
  gcUsuariosTerminal->SetStretch(true);
  lista = std::make_unique<TerminalUserList>(*gcUsuariosTerminal, false);
  terminal.pnlStatus = Add<ui::Label>("pnlStatus");
  WireTicks(*cbSelTerminales, *gcUsuariosTerminal);

  terminal.btnSeleccionaEstaciones->OnClick = [this] { btnSeleccionaEstacionesClick(); };
  btnLeerTerminal->OnClick = [this] { LeeUsuarios(); };
  btnDesbloquear->OnClick = [this] { RunButton(*btnDesbloquear, UserOperation::Activar); };
  btnBloquear->OnClick = [this] { RunButton(*btnBloquear, UserOperation::Baja); };
  btnCambiarRol->OnClick = [this] { RunButton(*btnCambiarRol, UserOperation::CambiarRol); };
  // Only deletion asks for confirmation, with No as the default answer.
  btnBorrar->OnClick = [this] {
    if (ui::AskYesNo("¿Desea borrar de la terminal a los usuarios seleccionados?", kTitle, ui::Answer::No,
                     ui::MessageKind::Information) == ui::Answer::Yes)
      CambiaStatus(UserOperation::Borrar);
  };
  // Only raises a flag; the running loop sees it at the next ticked row, after handling messages.
  btnCancelar->OnClick = [this] { bCancelar = true; };

  // FormCreate
  terminal.LimpiaEtiquetas();
  if (!host_.state.ConnectDB()) ui::MessageInformation("Error al conectarse con la Base de Datos", kTitle);
}

bool TfrmUsuariosTerminal::TraeEstacion(int estacion) { return terminal.TraeEstacion(estacion); }

void TfrmUsuariosTerminal::btnSeleccionaEstacionesClick() {
  terminal.LimpiaEtiquetas();
  employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host_), "UsuariosTerminal", *this,
                        terminal.btnSeleccionaEstaciones);
  // One terminal's ids are never applied to another.
  lista->Clear();
  listedEstacion_ = 0;
}

void TfrmUsuariosTerminal::RunButton(ui::Button& button, UserOperation operation) {
  // CambiaStatus handles window messages while it works, so an enabled button could start a second
  // run inside the first.
  button.SetEnabled(false);
  CambiaStatus(operation);
  button.SetEnabled(true);
}

void TfrmUsuariosTerminal::LeeUsuarios() {
  // Reset before reading, so a failed read leaves no list that could be applied to the terminal.
  listedEstacion_ = 0;
  if (ReadTerminalUsers(host_, terminal, *lista, false, std::nullopt, "Proceso concluido"))
    listedEstacion_ = terminal.Estacion();
}

void TfrmUsuariosTerminal::CambiaStatus(UserOperation operation) {
  if (listedEstacion_ == 0 || listedEstacion_ != terminal.Estacion())
    return ui::MessageInformation("Lea primero los usuarios de la terminal", kTitle);
  ui::WaitCursor wait;
  ui::ProcessMessages();
  zkem::TerminalConnection connection(host_.NewSdk());
  const auto identity = terminal.Connect(connection);
  if (!identity) return;
  connection.Lock();
  // Cleared only once connected, so a click on cancel from before this run does not stop it.
  bCancelar = false;
  int processed = 0;
  // Deleted ids are gathered and their rows removed after the loop, because removing one during it
  // would shift the row numbers still to be visited.
  std::vector<int> deleted;
  for (int row = 0; row < lista->Rows(); ++row) {
    lista->SetStatus(row, "");
    if (!IsTicked(*gcUsuariosTerminal, row)) continue;
    lista->SetStatus(row, "Actualizando...");
    ui::ProcessMessages();
    // Checked after the messages are handled and before the row is sent, so a cancelled row is not
    // touched. Rows already sent keep their change on the terminal.
    if (bCancelar) {
      connection.End(true);
      terminal.pnlStatus->SetCaption(std::to_string(processed) +
                                     " registros procesados, ¡ proceso cancelado por el usuario !");
      return;
    }
    if (!Apply(connection.Sdk(), *identity, row, operation)) lista->SetStatus(row, "Error al actualizar");
    else if (operation == UserOperation::Borrar) deleted.push_back(lista->Id(row));
    ++processed;
  }
  connection.End(true);
  // processed counts failed rows as well, deleted only the successes. Five ticked rows with one
  // failure report 5 for a change of state, but 4 for a deletion.
  const std::string done = operation == UserOperation::Borrar ? std::to_string(deleted.size()) + " registros Suprimidos"
                                                              : std::to_string(processed) + " registros Procesados";
  terminal.pnlStatus->SetCaption(done);
  host_.state.RegBitacora(kConceptoStatus, done + " IP: " + terminal.lblIP->Caption() +
                                               " Serial: " + terminal.lblSerial->Caption());
  for (int id : deleted) lista->Remove(id);
}

bool TfrmUsuariosTerminal::Apply(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int row,
                                 UserOperation operation) {
  const int id = lista->Id(row);
  if (operation == UserOperation::Borrar) {
    if (DeleteUser(sdk, identity, id)) return true;
    // The code is fetched before the log entry is built, while the failed call is still the SDK's
    // last one.
    int code = 0;
    sdk.GetLastError(code);
    EscribeBitacora(BitacoraEvento({kModule, "Error al suprimir al usuario de la terminal. Código de Error: " +
                                                 std::to_string(code),
                                    std::to_string(terminal.Estacion()), terminal.IP()}));
    return false;
  }
  // The present state and role come from the grid's texts, not from a new read of the terminal.
  const bool activo = lista->Text(row, lista->kStatusUsuario) == "Activo";
  // A role change keeps the user's state; enabling and disabling keep the role.
  const bool enabled = operation == UserOperation::CambiarRol ? activo : operation == UserOperation::Activar;
  // The index in cbRol is itself the privilege sent, so the order of RoleNames must match the
  // terminal's role numbers.
  const int privilege =
      operation == UserOperation::CambiarRol ? cbRol->ItemIndex() : RoleNumber(lista->Text(row, lista->kRol));
  // The call rewrites the whole user, so the listed name and password go along unchanged. The card
  // stays empty because WriteUserState does not send it.
  const TerminalUserInfo user{lista->Text(row, lista->kNombre), lista->Password(row), privilege, {}};
  if (!WriteUserState(sdk, identity, id, user, enabled)) {
    int code = 0;
    sdk.GetLastError(code);
    EscribeBitacora(BitacoraEvento({kModule, "Error al actualizar el status en la terminal. Código de Error: " +
                                                 std::to_string(code),
                                    std::to_string(terminal.Estacion()), terminal.IP()}));
    return false;
  }
  lista->SetStatus(row, "Actualizado");
  // The grid has to follow the terminal, since the next operation starts from these cells: after
  // Baja, a role change reads "Baja" here and keeps the user disabled.
  if (operation == UserOperation::CambiarRol)
    gcUsuariosTerminal->SetCell(row, lista->kRol, cbRol->Text());
  else
    gcUsuariosTerminal->SetCell(row, lista->kStatusUsuario, std::string(enabled ? "Activo" : "Baja"));
  return true;
}

}  // namespace marvek::zkteco
