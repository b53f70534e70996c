/*
 * Copies the ticked users from the database to terminals, with password, fingerprints and, where
 * the terminal takes it, the face. The button either lets batch call EscribeTerminal for the
 * network terminals or goes through WriteOverUsb for a single one. Both meet in Escribe, which
 * differs between them just in the function that opens the connection, then locks, identifies and
 * hands over to WriteUsers and WriteUser. Refusals are gathered per terminal and become its result
 * text, while an exception ends that terminal. batch.bCancelar is looked at between users.
 */
#include "EscribirUserInfo.h"

#include "Bitacora.h"
#include "Scope.h"
#include "StoredUsersGrid.h"
#include "TerminalUser.h"
#include "TerminalUserRecord.h"
#include "TickList.h"
#include "Text.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Propagar datos e información biométrica";
constexpr const char* kTitle = "Marvek Server";
constexpr const char* kCancelled = "¡ Proceso cancelado por el usuario !";
constexpr int kConceptoPropago = 56;

// A user without a record gives an empty password.
std::string StoredPassword(soci::session& db, int id) {
  const auto user = ReadTerminalUser(db, id, 0);
  return user ? user->password : std::string();
}

}  // namespace

// batch takes host before host_ moves from it. Members are initialised in the order the class
// declares them, not the order written here, so batch has to stay declared ahead of host_.
TfrmEscribirUserInfo::TfrmEscribirUserInfo(ZkHost host)
    : ui::Form("TfrmEscribirUserInfo"), batch(*this, host, kModule, NetworkTerminals()), host_(std::move(host)) {
  SetCaption("Propagar datos e información biométrica");
  SetWidth(1100);
  SetHeight(700);
  cbSelUsuarios = Add<ui::CheckBox>("cbSelUsuarios", "Sel");
  cbSelUsuarios->SetChecked(true);
  gcUsuarios = Add<ui::Grid>("gcUsuarios");
  gcUsuarios->SetStretch(true);
  WireTicks(*cbSelUsuarios, *gcUsuarios);
  ui::Panel* usb = Add<ui::Panel>("pnlUSB", ui::Layout::Row);
  cbTerminalUSB = usb->Add<ui::CheckBox>("cbTerminalUSB", "Terminal USB");
  usb->Add<ui::Label>("lblPassword", "Password:");
  edPassword = usb->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  cbMostrarPassword = usb->Add<ui::CheckBox>("cbMostrarPassword", "Mostrar");
  cbMostrarPassword->OnChange = [this] { edPassword->SetPassword(!cbMostrarPassword->Checked()); };
  // The terminal list is hidden because a USB update does not use it.
  cbTerminalUSB->OnChange = [this] { batch.gcTerminales->SetVisible(!cbTerminalUSB->Checked()); };
  btnActualizarTerminales = Add<ui::Button>("btnActualizarTerminales", "Actualizar Terminales");
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };

  // FormCreate
  if (!host_.state.ConnectDB()) return;
  // A failed load is logged and the window still opens; the update button then finds no rows and
  // says so.
  if (!OpenDataUsuarios()) EscribeBitacora(BitacoraEvento({kModule, "Error al abrir la tabla de UsuariosTerminal"}));
  batch.InitDatos("Error al abrir la tabla de Terminales");
}

// Loads the users within the operator's scope, active employees only, all ticked at the start.
// False means the load failed and has been logged.
bool TfrmEscribirUserInfo::OpenDataUsuarios() {
  try {
    LoadStoredUsersGrid(host_.state.Session(), *gcUsuarios, employees::OperatorScope::Of(host_.state),
                        {.activeEmployeesOnly = true, .faceAsFlag = true});
    // Inserted after the load, which moves the loaded columns one to the right. WriteUser adds 1
    // to its column numbers for this reason, so another column put in front would need the same
    // change there.
    gcUsuarios->InsertColumn(0, {.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
    SetAllTicks(*gcUsuarios, true);
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla UsuariosTerminal", e.what()));
    return false;
  }
}

// Asks first, with No as the default answer, and checks for rows before any terminal is contacted.
void TfrmEscribirUserInfo::btnActualizarTerminalesClick() {
  if (ui::AskYesNo("¡ Los datos de las terminales seleccionadas serán sustituidos !\r\n¿Desea continuar?", kTitle,
                   ui::Answer::No, ui::MessageKind::Information) != ui::Answer::Yes)
    return;
  if (gcUsuarios->RowCount() == 0) return ui::MessageInformation("No hay usuarios en la DB", kTitle);
  // The USB route does not pass through batch.Run, so its result text is put in the status bar
  // here.
  if (cbTerminalUSB->Checked()) {
    batch.Status(WriteOverUsb());
    return;
  }
  if (batch.gcTerminales->RowCount() == 0) return ui::MessageInformation("No hay terminales en la DB", kTitle);
  const BatchOutcome outcome = batch.Run("Actualizando terminales...", *btnActualizarTerminales,
                                         [this](const BatchTerminal& t) { return EscribeTerminal(t); });
  // A cancelled run returns before the audit event; a failed one is left out by the test below.
  if (outcome == BatchOutcome::Cancelled) return batch.Status(kCancelled);
  batch.gcTerminales->FitColumns();
  if (outcome != BatchOutcome::Failed) host_.state.RegBitacora(kConceptoPropago, "");
}

std::string TfrmEscribirUserInfo::WriteOverUsb() {
  const int key = zkem::WholeNumber(Trim(edPassword->Text())).value_or(0);
  return Escribe({-1, "USB", 0, 0}, [key](zkem::TerminalConnection& c) { return c.OpenUsb(key); });
}

std::string TfrmEscribirUserInfo::EscribeTerminal(const BatchTerminal& t) {
  const std::optional<int> stored = batch.TraePassword(t.estacion);
  // When the key cannot be read, the terminal is reported as failed without a connection attempt.
  if (!stored) return zkem::OutcomeText(zkem::WriteOutcome::Failed);
  const int key = *stored;
  return Escribe(t, [&t, key](zkem::TerminalConnection& c) { return c.Open(t.ip, t.port, key); });
}

// Gives the result text for one terminal and lets no standard exception out, so a batch can go on
// to its next terminal.
std::string TfrmEscribirUserInfo::Escribe(const BatchTerminal& t,
                                          const std::function<bool(zkem::TerminalConnection&)>& open) {
  zkem::TerminalConnection connection(batch.NewSdk());
  try {
    if (!open(connection)) {
      batch.Status(zkem::ReaderFailureText(connection.ErrorCode()));
      EscribeBitacora(zkem::FailureLogLine(kModule, connection.ErrorCode(), t.estacion, t.ip));
      // A refused key is told apart from other connection failures, so the operator can see that
      // the password is the cause.
      return zkem::OutcomeText(connection.KeyRefused() ? zkem::WriteOutcome::Protected : zkem::WriteOutcome::Failed);
    }
    connection.Lock();
    const zkem::TerminalIdentity identity = connection.Identify();
    std::vector<Refusal> refusals;
    // False means cancelled, and that wins over refusals gathered so far. The connection is ended
    // in the same way in both cases.
    const bool finished = WriteUsers(connection.Sdk(), identity, t, refusals);
    connection.End(true);
    if (!finished) return zkem::OutcomeText(zkem::WriteOutcome::Cancelled);
    return refusals.empty() ? zkem::OutcomeText(zkem::WriteOutcome::Done) : RefusalText(refusals);
  } catch (const std::exception& e) {
    connection.End(false);
    EscribeBitacora(BitacoraEvento({kModule, std::string("Error: ") + e.what()}));
    return zkem::OutcomeText(zkem::WriteOutcome::Failed);
  }
}

// The flag is tested before a user is started, so a user already begun is completed. Users written
// before a cancel stay on the terminal.
bool TfrmEscribirUserInfo::WriteUsers(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity,
                                      const BatchTerminal& t, std::vector<Refusal>& refusals) {
  const int total = gcUsuarios->RowCount();
  for (int row = 0; row < total; ++row) {
    // row counts from 0 and includes unticked rows: with 50 users the texts run from "registro 0
    // de 50" to "registro 49 de 50".
    batch.Status("Actualizando estación " + std::to_string(t.estacion) + " en " + t.ip + " registro " +
                 std::to_string(row) + " de " + std::to_string(total));
    ui::ProcessMessages();
    if (batch.bCancelar) {
      batch.Status(kCancelled);
      return false;
    }
    if (IsTicked(*gcUsuarios, row)) WriteUser(sdk, identity, row, refusals);
  }
  return true;
}

// Has no handler of its own: a database error while reading this user's data reaches Escribe,
// which ends the terminal, and the users after this one are not written.
void TfrmEscribirUserInfo::WriteUser(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int row,
                                     std::vector<Refusal>& refusals) {
  // The grid's columns are shifted by "Sel"; the password comes from the record, the grid only masks it.
  const int id = static_cast<int>(ui::ValueToInt(gcUsuarios->Cell(row, 1 + kStoredUserId)));
  soci::session& db = host_.state.Session();
  const TerminalUserInfo user{ui::ValueText(gcUsuarios->Cell(row, 1 + kStoredUserNombre)), StoredPassword(db, id),
                              static_cast<int>(ui::ValueToInt(gcUsuarios->Cell(row, 1 + kStoredUserRol))),
                              ui::ValueText(gcUsuarios->Cell(row, 1 + kStoredUserRFID))};
  const std::string who = "Usuario " + std::to_string(id);
  // Has to be called straight after the refused SDK call, since it asks the SDK for its last
  // error. It records the refusal twice, in the list for the result text and in the log.
  auto refused = [&](const std::string& what) {
    int code = 0;
    sdk.GetLastError(code);
    refusals.push_back({what, code});
    EscribeBitacora(BitacoraEvento({kModule, "Error al actualizar el status en la terminal. Código de Error: " +
                                                 std::to_string(code),
                                    what}));
  };
  // Without the basic record, no fingerprints or face are sent for this user.
  if (!WriteUserInfo(sdk, identity, id, user)) return refused(who);
  // The templates are read in full before WriteFingers starts, so a failed read leaves the user's
  // fingers on the terminal untouched. A refusal is named by user and finger, such as "Usuario 12
  // huella 3".
  WriteFingers(sdk, identity, id, ReadStoredFingers(db, id),
               [&](int finger) { refused(who + " huella " + std::to_string(finger)); });
  if (!identity.isIFace) return;
  const auto stored = ReadFace(db, id);
  // No stored face, a stored text without a usable template and a blank template all end the same
  // way: no face is sent and no refusal is recorded.
  const auto face = stored ? ReadStoredTemplate(*stored) : std::nullopt;
  if (face && !Trim(face->templateText).empty() && !WriteFace(sdk, id, face->templateText))
    refused(who + " rostro");
}

}  // namespace marvek::zkteco
