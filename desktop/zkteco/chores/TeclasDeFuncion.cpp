/*
 * Moves the legends of eight function keys between the edit boxes, a terminal and table
 * TipoChecada. The constructor fills the boxes from the table; TraeEstacion then puts a station's
 * address into the labels, and those labels, not the number box, tell Connect where to dial. Both
 * buttons open a connection of their own through Connect, go through the keys in order and call
 * End before the final status is shown. Writing goes to the terminal first and to the table
 * second, and the table gets no more keys than the terminal accepted.
 */
#include "TeclasDeFuncion.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "TerminalConnection.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Teclas de Función";
constexpr int kConceptoTeclas = 54;
// Sent as the function of each key, with n - 1 as its state, so F1 carries state 0 and F8 state 7.
constexpr int kFuncionEstado = 1;
const std::string kSinCambioAutomatico = "00:00;00:00;00:00;00:00;00:00;00:00;00:00;";

}  // namespace

TfrmTeclasDeFuncion::TfrmTeclasDeFuncion(ZkHost host) : ui::Form("TfrmTeclasDeFuncion"), host_(std::move(host)) {
  SetCaption("Configurar las teclas de función de la terminal");
  SetWidth(620);
  SetHeight(520);
  ui::Panel* station = Add<ui::Panel>("pnlEstacion", ui::Layout::Row);
  station->Add<ui::Label>("lblEstacionCaption", "Estación:");
  edEstacion = station->Add<ui::NumberEdit>("edEstacion");
  edEstacion->SetDecimals(0);
  btnSeleccionaEstaciones = station->Add<ui::Button>("btnSeleccionaEstaciones", "...");
  lblEstacion = station->Add<ui::Label>("lblEstacion");
  lblDescripcion = station->Add<ui::Label>("lblDescripcion");
  ui::Panel* identity = Add<ui::Panel>("pnlTerminal", ui::Layout::Row);
  auto labelled = [&](const char* name, const char* caption) {
    identity->Add<ui::Label>(std::string(name) + "Caption", caption);
    return identity->Add<ui::Label>(name);
  };
  lblIP = labelled("lblIP", "IP:");
  lblPort = labelled("lblPort", "Puerto:");
  lblModelo = labelled("lblModelo", "Modelo:");
  lblSerial = labelled("lblSerial", "Serial:");
  // Key n lives in edF[n - 1] and stands for punch type n - 1: F1 is edF[0] and code 0, F8 is
  // edF[7] and code 7. Reading, writing and the table queries all rely on this shift.
  for (int n = 1; n <= kTeclasDeFuncion; ++n) {
    ui::Panel* key = Add<ui::Panel>("pnlF" + std::to_string(n), ui::Layout::Row);
    key->Add<ui::Label>("lblF" + std::to_string(n), "F" + std::to_string(n));
    edF[n - 1] = key->Add<ui::Edit>("edF" + std::to_string(n));
    edF[n - 1]->SetMaxLength(80);
  }
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnLeeDatosTerminal = buttons->Add<ui::Button>("btnLeeDatosTerminal", "Leer datos");
  btnLeeDatosTerminal->SetHint("Esta opción lee las Leyendas de las teclas de función de la terminal");
  btnEscribeDatosTerminal = buttons->Add<ui::Button>("btnEscribeDatosTerminal", "Escribir datos");
  btnEscribeDatosTerminal->SetHint("Esta opción escribe las Leyendas de las teclas de función a la terminal y a la DB");
  pnlStatus = Add<ui::Label>("pnlStatus");

  edEstacion->OnEnterKey = [this] { TraeEstacion(static_cast<int>(edEstacion->IntValue())); };
  btnSeleccionaEstaciones->OnClick = [this] {
    employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host_), "TeclasDeFuncion", *this,
                          btnSeleccionaEstaciones);
  };
  btnLeeDatosTerminal->OnClick = [this] { btnLeeDatosTerminalClick(); };
  btnEscribeDatosTerminal->OnClick = [this] { btnEscribeDatosTerminalClick(); };

  // FormCreate
  ClearLabels();
  // The return matters as much as Close: the loop below needs the database session for each key.
  if (!host_.state.ConnectDB()) {
    ui::MessageError("Esta opción no puede ejecutarse. Revise la bitácora", kModule);
    Close();
    return;
  }
  for (int n = 1; n <= kTeclasDeFuncion; ++n) edF[n - 1]->SetText(TraeTipoChecada(n - 1));
}

// Blanking lblIP also blocks both terminal buttons, because Connect refuses an empty address.
void TfrmTeclasDeFuncion::ClearLabels() {
  for (ui::Label* label : {lblEstacion, lblDescripcion, lblIP, lblPort, lblModelo, lblSerial}) label->SetCaption("");
}

// True only once all six labels come from the row found. A failed read or an unknown number blanks
// them, so the address of the station shown before cannot be dialled under a new number; station 0
// leaves them as they were.
bool TfrmTeclasDeFuncion::TraeEstacion(int estacion) {
  if (estacion == 0) {
    ui::MessageInformation("Seleccione una Estación", "Marvek");
    return false;
  }
  Rows rows;
  try {
    rows = Select(host_.state.Session(),
                  "select Estacion, Descripcion, IP, Port, Modelo, Serial from Terminales where Estacion = :Estacion",
                  estacion);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla Terminales", e.what()));
    ClearLabels();
    return false;
  }
  if (rows.values.empty()) {
    ClearLabels();
    ui::MessageInformation("La Estación " + std::to_string(estacion) + " no ha sido registrada", "Marvek");
    return false;
  }
  const auto& row = rows.values.front();
  // The call need not come from the number box, so the box is brought into line with the station
  // shown.
  edEstacion->SetValue(estacion);
  // The labels stand in the order of the selected columns. Both lists must change together, or a
  // value such as the port would land under another caption.
  ui::Label* labels[] = {lblEstacion, lblDescripcion, lblIP, lblPort, lblModelo, lblSerial};
  for (int i = 0; i < 6; ++i) labels[i]->SetCaption(ui::ValueText(row[i]));
  return true;
}

// Works from the captions TraeEstacion filled; a port or station that is not a whole number
// becomes 0. After true the terminal is locked and the caller has to finish with End, as both
// buttons do.
bool TfrmTeclasDeFuncion::Connect(zkem::TerminalConnection& connection, const std::string& statusText) {
  const std::string ip = Trim(lblIP->Caption());
  if (ip.empty()) {
    ui::MessageInformation("Falta la IP", "Teclas de Función");
    return false;
  }
  const int port = zkem::WholeNumber(Trim(lblPort->Caption())).value_or(0);
  const int estacion = zkem::WholeNumber(Trim(lblEstacion->Caption())).value_or(0);
  // The key is looked up before dialling, so one that cannot be obtained ends the attempt without
  // contacting the terminal.
  const std::optional<int> key = ConnectionKey(host_.state.Session(), estacion, kModule);
  if (!key) {
    pnlStatus->SetCaption(kClaveIlegibleText);
    return false;
  }
  if (!connection.Open(ip, port, *key)) {
    pnlStatus->SetCaption(connection.KeyRefused() ? "Terminal protegida por password de seguridad"
                                                  : "No se pudo establecer la conexión con la terminal Código de "
                                                    "Error = " +
                                                        std::to_string(connection.ErrorCode()));
    return false;
  }
  connection.Lock();
  std::string serial, modelo;
  // What the device reports replaces the table's values, so the log entry made after a write
  // carries the serial of the terminal that answered. A query that fails keeps the value already
  // shown.
  if (connection.Sdk().GetSerialNumber(1, serial)) lblSerial->SetCaption(serial);
  if (connection.Sdk().GetProductCode(1, modelo)) lblModelo->SetCaption(Trim(modelo).empty() ? "SinModelo" : modelo);
  pnlStatus->SetCaption(statusText + ip);
  // The caller's loop is about to occupy the thread, so pending messages are handled now to let
  // the status appear.
  ui::ProcessMessages();
  return true;
}

// A key that cannot be read keeps the text already in its box and is only counted, so one failure
// does not stop the rest: six good reads leave unread at 2. Nothing is stored in the database
// here.
void TfrmTeclasDeFuncion::btnLeeDatosTerminalClick() {
  zkem::TerminalConnection connection(host_.NewSdk());
  if (!Connect(connection, "Leyendo datos de la terminal en ")) return;
  int unread = 0;
  for (int n = 1; n <= kTeclasDeFuncion; ++n) {
    int function = 0, state = 0, autoChange = 0;
    std::string name, times;
    if (connection.Sdk().SSR_GetShortkey(n, function, state, name, autoChange, times))
      edF[n - 1]->SetText(name);
    else
      ++unread;
  }
  connection.End(false);
  pnlStatus->SetCaption(unread == 0 ? "Proceso concluido"
                                    : "Proceso concluido. Teclas que no se pudieron leer: " + std::to_string(unread));
}

// taken counts an unbroken run starting at F1. If the terminal refuses F4, taken is 3, F5 to F8
// are not tried, and only codes 0 to 2 go to the table.
void TfrmTeclasDeFuncion::btnEscribeDatosTerminalClick() {
  zkem::TerminalConnection connection(host_.NewSdk());
  if (!Connect(connection, "Escribiendo datos a la terminal en ")) return;
  // Keys are written in order; the first the terminal refuses ends the loop.
  int taken = 0;
  for (int n = 1; n <= kTeclasDeFuncion; ++n) {
    if (!connection.Sdk().SSR_SetShortkey(n, kFuncionEstado, n - 1, edF[n - 1]->Text(), 0, kSinCambioAutomatico)) {
      ui::MessageError("Error: Verifique que la terminal soporte teclas de función", kModule);
      break;
    }
    ++taken;
  }
  // The terminal is released before the database work starts. The flag is true once one key was
  // accepted, even if a later one was refused.
  connection.End(taken > 0);
  pnlStatus->SetCaption("Actualizando la Base de Datos... ");
  ui::ProcessMessages();
  // Only what the terminal took becomes the punch types' descriptions.
  int stored = 0;
  // A failed table write adds 0 and the loop goes on, so stored can end below taken.
  for (int n = 1; n <= taken; ++n) stored += UpdateTipoChecada(n - 1, edF[n - 1]->Text()) ? 1 : 0;
  host_.state.RegBitacora(kConceptoTeclas, "Estación: " + lblEstacion->Caption() + " " + lblDescripcion->Caption() +
                                               " IP: " + lblIP->Caption() + " Serial: " + lblSerial->Caption());
  // The short text needs all eight keys in both places; taken 8 with stored 7 gives the longer one
  // with both counts.
  pnlStatus->SetCaption(taken == kTeclasDeFuncion && stored == taken
                            ? "Proceso concluido"
                            : "Proceso concluido. Teclas escritas en la terminal: " + std::to_string(taken) +
                                  " de 8; en la DB: " + std::to_string(stored));
}

std::string TfrmTeclasDeFuncion::TraeTipoChecada(int code) {
  try {
    std::string text;
    // The indicator lets a NULL description be read without an exception, and got_data covers the
    // missing row; both end as an empty string.
    soci::indicator ind = soci::i_null;
    host_.state.Session() << "select DescripcionTipoChecada from TipoChecada where TipoChecada = :TipoChecada",
        soci::use(code), soci::into(text, ind);
    return ind == soci::i_ok && host_.state.Session().got_data() ? text : std::string();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla TipoChecada", e.what()));
    return {};
  }
}

// Does not catch a failed query itself. UpdateTipoChecada calls it inside the guarded lambda,
// where the failure is logged with the write's.
bool TfrmTeclasDeFuncion::ExisteTipoChecada(int code) {
  int count = 0;
  host_.state.Session() << "select count(*) from TipoChecada where TipoChecada = :TipoChecada", soci::use(code),
      soci::into(count);
  return count > 0;
}

// The row is looked for first because an update that matches no row raises no error, and the
// legend would be lost unnoticed.
bool TfrmTeclasDeFuncion::UpdateTipoChecada(int code, const std::string& text) {
  return WriteGuarded(host_.state.Session(), kModule, "Error al actualizar la tabla TipoChecada", [&] {
    soci::session& db = host_.state.Session();
    if (ExisteTipoChecada(code))
      db << "update TipoChecada set DescripcionTipoChecada = :Descripcion where TipoChecada = :TipoChecada",
          soci::use(text), soci::use(code);
    else
      db << "insert into TipoChecada (TipoChecada, DescripcionTipoChecada) values (:TipoChecada, :Descripcion)",
          soci::use(code), soci::use(text);
  });
}

}  // namespace marvek::zkteco
