/*
 * Builds the window that reads one terminal's users into a list and copies the ticked rows into
 * the database as user data, fingerprints or faces. LeeUsuarios fills lista; the three store
 * handlers then walk it through StoreRows, which puts each ticked row through Refusal before the
 * handler's callback writes it. Data is stored from the loaded list alone, while fingers and faces
 * are read over a new connection for each run. bCancelar stops a run between rows, and
 * bActualizoDatos remembers that data was stored since a terminal was last chosen.
 */
#include "LeerUserInfo.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "Scope.h"
#include "StoredUsersGrid.h"
#include "TerminalUserRecord.h"
#include "TickList.h"
#include "ZkDb.h"
#include "ZkRecords.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Leer datos e información biométrica";
constexpr const char* kTitle = "Marvek Server";
constexpr int kConceptoLeyo = 57;

bool Asked(const std::string& text) {
  return ui::AskYesNo(text + "\n\r¿Desea continuar?", kTitle, ui::Answer::No, ui::MessageKind::Information) ==
         ui::Answer::Yes;
}

}  // namespace

// Members initialise in declaration order, so terminal receives host before host_ moves from it;
// host_ has to stay declared after terminal.
TfrmLeerUserInfo::TfrmLeerUserInfo(ZkHost host)
    : ui::Form("TfrmLeerUserInfo"), terminal(*this, host, kModule), host_(std::move(host)) {
  SetCaption("Leer datos e información biométrica");
  SetWidth(1100);
  SetHeight(700);
  ui::Panel* usb = Add<ui::Panel>("pnlUSB", ui::Layout::Row);
  cbTerminalUSB = usb->Add<ui::CheckBox>("cbTerminalUSB", "Terminal USB");
  ui::Label* passwordCaption = usb->Add<ui::Label>("lblPassword", "Password:");
  edPassword = usb->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  cbMostrar = usb->Add<ui::CheckBox>("cbMostrar", "Mostrar");
  // The handler below runs on a change only, so the starting state is set here.
  for (ui::Control* c : std::initializer_list<ui::Control*>{passwordCaption, edPassword, cbMostrar}) c->SetVisible(false);
  cbTerminalUSB->OnChange = [this, passwordCaption] {
    for (ui::Control* c : std::initializer_list<ui::Control*>{passwordCaption, edPassword, cbMostrar})
      c->SetVisible(cbTerminalUSB->Checked());
  };
  cbMostrar->OnChange = [this] { edPassword->SetPassword(!cbMostrar->Checked()); };
  ui::Panel* bar = Add<ui::Panel>("pnlLectura", ui::Layout::Row);
  cbSelTerminales = bar->Add<ui::CheckBox>("cbSelTerminales", "Sel");
  // LeeUsuarios passes this state on as the tick of each loaded row, so a first read arrives with
  // all users selected.
  cbSelTerminales->SetChecked(true);
  btnLeerTerminal = bar->Add<ui::Button>("btnLeerTerminal", "Leer de la terminal");
  gcUsuariosTerminal = Add<ui::Grid>("gcUsuariosTerminal");
  gcUsuariosTerminal->SetStretch(true);
  lista = std::make_unique<TerminalUserList>(*gcUsuariosTerminal, true);
  WireTicks(*cbSelTerminales, *gcUsuariosTerminal);
  ui::Panel* store = Add<ui::Panel>("pnlActualizar", ui::Layout::Row);
  btnActualizarDatos = store->Add<ui::Button>("btnActualizarDatos", "Datos");
  btnActualizaHuellas = store->Add<ui::Button>("btnActualizaHuellas", "Huellas");
  btnActualizaRostros = store->Add<ui::Button>("btnActualizaRostros", "Rostros");
  btnCancelar = store->Add<ui::Button>("btnCancelar", "Cancelar");
  gcUsuarios = Add<ui::Grid>("gcUsuarios");
  gcUsuarios->SetStretch(true);
  terminal.pnlStatus = Add<ui::Label>("pnlStatus");

  terminal.btnSeleccionaEstaciones->OnClick = [this] { btnSeleccionaEstacionesClick(); };
  // Disabled during the read so that the button cannot start a second one on the same list.
  btnLeerTerminal->OnClick = [this] {
    btnLeerTerminal->SetEnabled(false);
    LeeUsuarios();
    btnLeerTerminal->SetEnabled(true);
  };
  btnActualizarDatos->OnClick = [this] { btnActualizarDatosClick(); };
  btnActualizaHuellas->OnClick = [this] { btnActualizaHuellasClick(); };
  btnActualizaRostros->OnClick = [this] { btnActualizaRostrosClick(); };
  // Only raises the flag; StoreRows sees it at its next row, so the row being written is completed
  // first.
  btnCancelar->OnClick = [this] { bCancelar = true; };

  // FormCreate
  terminal.LimpiaEtiquetas();
  if (!host_.state.ConnectDB()) ui::MessageInformation("Error al conectarse a la Base de Datos", kTitle);
}

bool TfrmLeerUserInfo::TraeEstacion(int estacion) { return terminal.TraeEstacion(estacion); }

void TfrmLeerUserInfo::btnSeleccionaEstacionesClick() {
  terminal.LimpiaEtiquetas();
  employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host_), "LeerUserInfo", *this,
                        terminal.btnSeleccionaEstaciones);
  // One terminal's list is never stored as another's.
  lista->Clear();
  // Data stored from the previous terminal does not count for the next one, so ReadyForBiometrics
  // asks again.
  bActualizoDatos = false;
}

// No value means network and a number means USB, so an entry that is not a whole number becomes
// key 0 rather than none, which would switch the connection to the network.
std::optional<int> TfrmLeerUserInfo::UsbKey() const {
  if (!cbTerminalUSB->Checked()) return std::nullopt;
  return zkem::WholeNumber(Trim(edPassword->Text())).value_or(0);
}

std::optional<zkem::TerminalIdentity> TfrmLeerUserInfo::Connect(zkem::TerminalConnection& connection) {
  return terminal.Connect(connection, "", UsbKey());
}

void TfrmLeerUserInfo::LeeUsuarios() {
  ReadTerminalUsers(host_, terminal, *lista, cbSelTerminales->Checked(), UsbKey(), "Lectura de registros concluida");
}

// Looks the employee up first because the scope check needs the four location keys of that row. A
// database error also refuses the user, so nobody is stored unchecked.
std::optional<std::string> TfrmLeerUserInfo::Refusal(int id) {
  employees::EmployeeLocation location;
  try {
    host_.state.Session() << "select ClaveDepartamento, ClavePuesto, ClaveSucursal, ClaveCentroDeCosto from Empleados "
                             "where ClaveEmpleado = :ClaveEmpleado",
        soci::use(id), soci::into(location.departamento), soci::into(location.puesto), soci::into(location.sucursal),
        soci::into(location.centroDeCosto);
    // Without a row the location keeps its initial keys, so this test has to come before they are
    // compared with the scope.
    if (!host_.state.Session().got_data()) return "Error: El empleado no ha sido dado de alta";
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla Empleados", e.what()));
    return "Error al procesar";
  }
  if (auto refused = employees::EmployeeScopeRefusal(employees::OperatorScope::Of(host_.state), location))
    return "Error: " + *refused;
  return std::nullopt;
}

// Shared by the three store handlers: store does the writing for one row and returns the status
// text and whether the row adds to stored. Rows written before a cancel stay written, and stored
// then holds their number.
bool TfrmLeerUserInfo::StoreRows(const std::string& progress, int firstNumber,
                                 const std::function<std::pair<std::string, bool>(int row)>& store, int& stored) {
  // Cleared at the start, or a cancel from an earlier run would end this one at its first row.
  bCancelar = false;
  stored = 0;
  for (int row = 0; row < lista->Rows(); ++row) {
    lista->SetStatus(row, "");
    // Counts all rows, ticked or not: with firstNumber 1 and five rows the third shows "3 de 5".
    terminal.pnlStatus->SetCaption(progress + std::to_string(row + firstNumber) + " de " +
                                   std::to_string(lista->Rows()));
    // Lets a click on Cancelar run while the loop holds the thread; the flag is tested straight
    // after, before the row is refused or stored.
    ui::ProcessMessages();
    if (bCancelar) {
      terminal.pnlStatus->SetCaption(std::to_string(stored) +
                                     " registros procesados, ¡ proceso cancelado por el usuario !");
      return false;
    }
    if (!IsTicked(*gcUsuariosTerminal, row)) continue;
    if (auto refused = Refusal(lista->Id(row))) {
      lista->SetStatus(row, *refused);
      continue;
    }
    lista->SetStatus(row, "Actualizando...");
    const auto [text, counted] = store(row);
    lista->SetStatus(row, text);
    if (counted) ++stored;
  }
  return true;
}

// Takes IP and serial from the labels on the form, so call it while they still describe the
// terminal that was read.
std::string TfrmLeerUserInfo::AuditReference(const std::string& what) const {
  return "Leyó " + what + "  IP: " + terminal.lblIP->Caption() + " Serial: " + terminal.lblSerial->Caption();
}

// Needs no connection, since all it stores was loaded by LeeUsuarios.
void TfrmLeerUserInfo::btnActualizarDatosClick() {
  if (lista->Rows() == 0) return ui::MessageInformation("No hay registros por procesar", kTitle);
  if (!Asked("Los datos registradas en la DB serán sustituidos por los registradas en la Terminal")) return;
  ui::WaitCursor wait;
  btnActualizarDatos->SetEnabled(false);
  int stored = 0;
  const bool finished = StoreRows("Actualizando datos. Registro ", 1, [this](int row) {
    const bool ok = EscribeDatos(row);
    return std::pair{std::string(ok ? "Actualizado" : "Error al procesar"), ok};
  }, stored);
  btnActualizarDatos->SetEnabled(true);
  // A cancelled run leaves no audit entry and does not set bActualizoDatos, even if some rows were
  // stored.
  if (!finished) return;
  terminal.pnlStatus->SetCaption("Datos actualizados. " + std::to_string(stored) + " registros Procesados");
  host_.state.RegBitacora(kConceptoLeyo, AuditReference("Datos"));
  OpenDataUsuarios();
  bActualizoDatos = true;
}

// The password comes from Password() because the grid cell holds only asterisks. The role goes
// back from text to number, so "Supervisor" is stored as 2.
bool TfrmLeerUserInfo::EscribeDatos(int row) {
  const int id = lista->Id(row);
  const std::string nombre = lista->Text(row, lista->kNombre), rfid = lista->Text(row, lista->kRFID);
  const std::string& password = lista->Password(row);
  const int rol = RoleNumber(lista->Text(row, lista->kRol));
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al actualizar los datos del usuario", [&] {
    if (TerminalUserExists(db, id)) UpdateTerminalUserIdentity(db, id, nombre, password, rol, rfid);
    else InsertTerminalUser(db, {.id = id, .nombre = nombre, .password = password, .claveRol = rol, .rfid = rfid});
  });
}

// An empty list ends the action with a message. The question is put only while bActualizoDatos is
// false, as the short circuit skips it otherwise.
bool TfrmLeerUserInfo::ReadyForBiometrics() {
  if (lista->Rows() == 0) {
    ui::MessageInformation("No hay registros por procesar", kTitle);
    return false;
  }
  return bActualizoDatos || Asked("No ha actualizado los datos.");
}

// Connects before asking for confirmation because the question names the algorithm of the
// connected terminal. The lock is taken only once the operator has agreed.
void TfrmLeerUserInfo::btnActualizaHuellasClick() {
  if (!ReadyForBiometrics()) return;
  zkem::TerminalConnection connection(host_.NewSdk());
  const auto identity = Connect(connection);
  if (!identity) return;
  if (!CanReadFingers(*identity)) {
    connection.End(false);
    return ui::MessageInformation("Las huellas de algoritmo " + std::to_string(identity->zkAlgoritmo) +
                                      " no se pueden guardar en la DB",
                                  kTitle);
  }
  if (!Asked("Las Huellas registradas en la DB de algoritmo " + std::to_string(identity->zkAlgoritmo) +
             " serán sustituidas por las regisradas en la Terminal"))
    return;
  ui::WaitCursor wait;
  btnActualizaHuellas->SetEnabled(false);
  connection.Lock();
  int stored = 0;
  const bool finished = StoreRows("Actualizando huellas. Registro ", 1, [&](int row) {
    const bool ok = UpdateHuella(connection.Sdk(), *identity, lista->Id(row));
    return std::pair{std::string(ok ? "Huellas Actualizadas" : "Error al procesar"), ok};
  }, stored);
  // Placed before the test of finished so that a cancelled run also ends the connection and gets
  // its button back.
  connection.End(false);
  btnActualizaHuellas->SetEnabled(true);
  if (!finished) return;
  terminal.pnlStatus->SetCaption("Huellas actualizadas. " + std::to_string(stored) + " registros Procesados");
  host_.state.RegBitacora(kConceptoLeyo, AuditReference("Huellas"));
  OpenDataUsuarios();
}

bool TfrmLeerUserInfo::UpdateHuella(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int id) {
  // The stored set mirrors the terminal: a finger it does not hold is cleared;
  // a finger it failed to give leaves the user's fingers untouched.
  const auto held = ReadFingerSet(sdk, identity, id);
  // All ten fingers are read before the first write, so a failed read returns with the database
  // unchanged.
  if (!held) return false;
  std::array<std::string, kFingerCount> texts;
  for (int f = 0; f < kFingerCount; ++f) texts[f] = StoredTextOf(identity, (*held)[f]);
  const int algorithm = StoredAlgorithm(identity);
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al actualizar el template del usuario", [&] {
    for (int f = 0; f < kFingerCount; ++f) WriteFingerTemplate(db, id, f, algorithm, texts[f]);
  });
}

void TfrmLeerUserInfo::btnActualizaRostrosClick() {
  if (!ReadyForBiometrics()) return;
  zkem::TerminalConnection connection(host_.NewSdk());
  const auto identity = Connect(connection);
  if (!identity) return;
  if (!identity->isIFace) {
    connection.End(false);
    return ui::MessageInformation("La terminal no soporta Biometría de Rostro", kTitle);
  }
  if (!Asked("Las templates de Rostro registrados en la DB serán sustituidos por los regisrados en la Terminal")) return;
  ui::WaitCursor wait;
  btnActualizaRostros->SetEnabled(false);
  connection.Lock();
  int stored = 0;
  bool finished = false;
  // An exception while reading a face ends the whole run: it is logged, finished stays false, and
  // the connection and button are still restored below.
  try {
    finished = StoreRows("Actualizando rostros. Registro ", 0, [&](int row) {
      const std::optional<bool> ok = UpdateRostro(connection.Sdk(), *identity, lista->Id(row));
      // A user without a face gets its own status text and is not counted, but the run goes on.
      if (!ok) return std::pair{std::string("Sin rostro en la terminal"), false};
      return std::pair{std::string(*ok ? "Rostros Actualizadas" : "Error al procesar"), *ok};
    }, stored);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer el template de rostro", e.what()));
  }
  connection.End(false);
  btnActualizaRostros->SetEnabled(true);
  if (!finished) return;
  terminal.pnlStatus->SetCaption("Rostros actualizados. " + std::to_string(stored) + " registros Procesados");
  host_.state.RegBitacora(kConceptoLeyo, AuditReference("Rostros"));
  OpenDataUsuarios();
}

std::optional<bool> TfrmLeerUserInfo::UpdateRostro(zkem::TCZKEM& sdk, const zkem::TerminalIdentity& identity, int id) {
  const auto face = ReadFace(sdk, id);
  // A user without a face on the terminal keeps the stored one.
  if (!face) {
    // Asked right after ReadFace on the same sdk, to tell a user who has no face from a read that
    // failed.
    if (NothingHeld(sdk)) return std::nullopt;
    return false;
  }
  const std::string text = StoredTextOf(identity, *face);
  // An empty text counts as no face, so it never overwrites a stored one.
  if (text.empty()) return std::nullopt;
  soci::session& db = host_.state.Session();
  return WriteGuarded(db, kModule, "Error al actualizar el template del usuario", [&] { WriteFace(db, id, text); });
}

// The empty view takes the defaults: employees of any status, and the first characters of the face
// instead of "Si" or "No". An error is logged and returned as false.
bool TfrmLeerUserInfo::OpenDataUsuarios() {
  try {
    LoadStoredUsersGrid(host_.state.Session(), *gcUsuarios, employees::OperatorScope::Of(host_.state), {});
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla UsuariosTerminal", e.what()));
    return false;
  }
}

}  // namespace marvek::zkteco
