/*
 * Lets the operator look up, edit, save and delete one station of the registry and fill in its
 * model and serial from the terminal itself. The label lblEstacion holds the number of the loaded
 * or saved record and is empty for a new one; Station relies on it to tell which record the
 * buttons act on. Database work goes through a TerminalRegistry made for the call, and without a
 * session the form opens but neither reads nor writes.
 */
#include "TfrmEstaciones.h"

#include "Bitacora.h"
#include "Settings.h"
#include "TerminalConnection.h"
#include "Text.h"

namespace marvek::discovery {
namespace {

constexpr const char* kTitle = "Estaciones";
constexpr const char* kModule = "Estaciones";
constexpr int kPort = 4370;

}  // namespace

TfrmEstaciones::TfrmEstaciones(soci::session* db) : ui::Form("TfrmEstaciones"), db_(db) {
  SetCaption("Estaciones");
  SetPlacement(ui::Placement::CentreScreen);
  SetWidth(480);
  SetHeight(360);
  ui::Panel* station = Add<ui::Panel>("pnlEstacion", ui::Layout::Row);
  station->Add<ui::Label>("lblEstacionTitulo", "Estación:");
  edEstacion = station->Add<ui::NumberEdit>("edEstacion", 0);
  edEstacion->SetDecimals(0);
  lblEstacion = station->Add<ui::Label>("lblEstacion");
  edDescripcion = Field("Descripcion", "Descripción");
  edIP = Field("IP", "IP");
  ui::Panel* port = Add<ui::Panel>("pnlPuerto", ui::Layout::Row);
  port->Add<ui::Label>("lblPuerto", "Puerto:");
  edPuerto = port->Add<ui::NumberEdit>("edPuerto", kPort);
  edPuerto->SetDecimals(0);
  edPuerto->SetRange(1, 65535);
  edModelo = Field("Modelo", "Modelo");
  edSerial = Field("Serial", "Serial");
  edPassword = Field("Password", "Password");
  edPassword->SetPassword(true);
  chkMostrar = edPassword->Parent()->Add<ui::CheckBox>("chkMostrar", "Mostrar");
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = buttons->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = buttons->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = buttons->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnLeerDatos = buttons->Add<ui::Button>("btnLeerDatos", "Leer datos de la Terminal");
  lblStatus = Add<ui::Label>("lblStatus");
  // The station is looked up on Enter; typing a number alone loads nothing.
  edEstacion->OnEnterKey = [this] { TraeEstacion(static_cast<int>(edEstacion->Value())); };
  chkMostrar->OnClick = [this] { edPassword->SetPassword(!chkMostrar->Checked()); };
  btnNuevo->OnClick = [this] {
    Nuevo();
    lblStatus->SetCaption("Editando nuevo registro");
  };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnLeerDatos->OnClick = [this] { btnLeerDatosClick(); };
  // Comes last because it fills controls that are created above.
  Nuevo();
}

// Builds a row whose control names share one suffix: "IP" gives pnlIP, lblIP and edIP. The
// constructor reaches the password row through the edit's parent to put chkMostrar beside it.
ui::Edit* TfrmEstaciones::Field(const char* name, const char* caption) {
  ui::Panel* row = Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
  row->Add<ui::Label>(std::string("lbl") + name, caption)->SetWidth(90);
  ui::Edit* edit = row->Add<ui::Edit>(std::string("ed") + name);
  edit->SetStretch(true);
  return edit;
}

// Leaves edEstacion alone. Emptying the label detaches the form from the record it showed, so that
// Station falls back to the number in the edit.
void TfrmEstaciones::Clear() {
  lblEstacion->SetCaption("");
  for (ui::Edit* e : {edDescripcion, edIP, edModelo, edSerial, edPassword}) e->SetText("");
  edPuerto->SetValue(kPort);
}

void TfrmEstaciones::Nuevo() {
  Clear();
  const std::optional<int> next = db_ ? TerminalRegistry(*db_, kModule).MaxEstacion() : std::nullopt;
  // With no session or a failed read the edit shows -1, which btnGuardarClick and btnSuprimirClick
  // refuse as not positive.
  edEstacion->SetValue(next.value_or(-1));
}

// The label wins over the edit: with station 5 loaded and 9 typed without Enter, saving and
// deleting still act on 5. An empty label converts to 0 and lets the edit decide.
int TfrmEstaciones::Station() const {
  const int label = ToIntDef(lblEstacion->Caption(), 0);
  return label != 0 ? label : static_cast<int>(edEstacion->Value());
}

void TfrmEstaciones::TraeEstacion(int estacion) {
  if (estacion == 0) return ui::MessageInformation("Seleccione una Estación", "Marvek");
  // Cleared before the read, so that a failed look-up cannot leave the data of the previous
  // station under another number.
  Clear();
  std::optional<StationRow> row;
  // The registry's look-up lets database exceptions out, so they are logged and reported here.
  try {
    if (db_) row = TerminalRegistry(*db_, kModule).TraeEstacion(estacion);
  } catch (const std::exception& e) {
    RegistraError(kModule, "Error al leer la tabla Terminales", e.what());
    return ui::MessageError("Error al leer la tabla de Terminales", kTitle);
  }
  if (!row) return ui::MessageInformation("La Estación " + std::to_string(estacion) + " no ha sido registrada", kTitle);
  edEstacion->SetValue(estacion);
  lblEstacion->SetCaption(std::to_string(estacion));
  edDescripcion->SetText(row->descripcion);
  edIP->SetText(row->ip);
  edPuerto->SetValue(row->port);
  edModelo->SetText(row->modelo);
  edSerial->SetText(row->serial);
  edPassword->SetText(row->password);
}

void TfrmEstaciones::btnGuardarClick() {
  const int estacion = Station();
  if (estacion <= 0) return ui::MessageInformation("Para registrar una nueva estación oprima el botón Nuevo", kTitle);
  if (Trim(edDescripcion->Text()).empty()) return ui::MessageInformation("Falta la descripción", kTitle);
  if (Trim(edIP->Text()).empty()) return ui::MessageInformation("Falta la IP", "Marvek");
  if (Trim(edSerial->Text()).empty())
    return ui::MessageInformation("Oprima el botón \"Leer datos de la Terminal\"", kTitle);
  if (!db_) return;
  TerminalRegistry registry(*db_, kModule);
  // Asked at the moment of saving, because the answer chooses between update and insert. A failed
  // look-up stops here, since either choice would be a guess.
  const std::optional<bool> exists = registry.ExisteEstacion(estacion);
  if (!exists) return ui::MessageError("Error al leer la tabla de Terminales", kTitle);
  // The values follow the order of the fields in StationRow; a field moved there has to move here
  // as well.
  const StationRow row{estacion,          Trim(edDescripcion->Text()), Trim(edIP->Text()), static_cast<int>(edPuerto->Value()),
                       Trim(edModelo->Text()), Trim(edSerial->Text()),  Trim(edPassword->Text())};
  if (registry.SaveStation(row, *exists)) {
    // Turns a new record into a loaded one, so that the next save goes to this same station even
    // if the edit is changed.
    lblEstacion->SetCaption(std::to_string(estacion));
    lblStatus->SetCaption("Se actualizarón los datos");
  } else {
    lblStatus->SetCaption(*exists ? "Error al modificar la estación, consulte la bitácora"
                                  : "Error al añadir la estación, consulte la bitácora");
  }
}

void TfrmEstaciones::btnSuprimirClick() {
  const int estacion = Station();
  if (estacion <= 0) return ui::MessageInformation("Seleccione la estación que desea suprimir", kTitle);
  if (!db_) return;
  TerminalRegistry registry(*db_, kModule);
  const std::optional<bool> exists = registry.ExisteEstacion(estacion);
  // A failed look-up and a missing row get the same message; the registry has logged the failure.
  if (!exists || !*exists) return ui::MessageInformation("La estación ya ha sido suprimida o no existe", kTitle);
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", kTitle, ui::Answer::No) != ui::Answer::Yes) return;
  if (!registry.DeleteEstacion(estacion))
    return ui::MessageError("Error al suprimir la estación, consulte la bitácora", kTitle);
  ui::MessageInformation("¡Se suprimió la Terminal de la DB!", kTitle);
  // Empties the form and proposes the next number, so the deleted station is no longer the current
  // one.
  Nuevo();
}

// Fills the form without saving: the row changes when btnGuardarClick runs. Address, port and key
// come from the edits, so they can be tried before they are stored.
void TfrmEstaciones::btnLeerDatosClick() {
  const std::string ip = Trim(edIP->Text());
  if (ip.empty()) return ui::MessageInformation("Falta la IP", "Marvek Server");
  zkem::TerminalConnection connection;
  if (!connection.Open(ip, static_cast<int>(edPuerto->Value()), zkem::CommKeyOf(edPassword->Text()))) {
    // A refused key is told apart from a terminal that cannot be reached, because the operator
    // mends it in the password field.
    if (connection.KeyRefused()) return ui::MessageError("Terminal protegida por password de seguridad", kTitle);
    return ui::MessageError(
        "No se pudo establecer la conexión con la terminal Código de Error = " + std::to_string(connection.ErrorCode()),
        kTitle);
  }
  connection.Lock();
  const zkem::TerminalIdentity id = connection.Identify({false, false, false, false, false, false});
  edSerial->SetText(id.serial);
  edModelo->SetText(id.modelo);
  lblStatus->SetCaption("Se leyó Modelo y Serial de la Terminal");
  connection.End(false);
}

}  // namespace marvek::discovery
