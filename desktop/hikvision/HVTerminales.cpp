/*
 * Maintains the table of terminals with a grid that lists them and a panel that edits one.
 * OpenData fills the grid, and RefreshData loads the panel from the database for the focused row.
 * Saving inserts or updates according to whether the station exists; reading the serial number and
 * changing the IP run as jobs against the terminal itself. While bEditing is true a change of
 * focused row does not reload the panel, so code that alters the grid sets it around its work.
 * lblEstacion carries the number of the stored station on the panel and is blank for a new one.
 */
#include "HVTerminales.h"

#include <arpa/inet.h>

#include "BotonesExportar.h"
#include "Bitacora.h"
#include "HVEstaciones.h"
#include "HVJob.h"
#include "HVTextos.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::hikvision {
namespace {

using employees::DbRow;
using employees::SqlCommand;

constexpr const char* kEstaciones = "Estaciones";
constexpr const char* kLeerDatos = "Leer datos de la Terminal";
constexpr int kConceptoTerminales = 48;
// The port a blank panel starts with, both at construction and in Nuevo.
constexpr int kPuertoNuevo = 8000;

// A dotted IPv4 address.
bool DireccionValida(const std::string& ip) {
  in_addr a{};
  // inet_pton returns 1 only for a complete four-part decimal address, so host names and partial
  // addresses are refused. Outer spaces fail too, which is why the caller trims first.
  return inet_pton(AF_INET, ip.c_str(), &a) == 1;
}

// Takes a long long so that the box's value is tested before it is narrowed. Port 0 fails here
// although edPort accepts it.
bool PuertoValido(long long port) { return port >= 1 && port <= 65535; }

// Disables a control for the length of a scope and enables it again on each way out, early returns
// and exceptions included. The handlers need this because Status processes messages during a job,
// and a second press could start another one. The control must outlive the object, which holds
// only a reference.
class Disabled {
public:
  explicit Disabled(ui::Control& c) : c_(c) { c_.SetEnabled(false); }
  ~Disabled() { c_.SetEnabled(true); }

private:
  ui::Control& c_;
};

}  // namespace

TfrmHVTerminales::TfrmHVTerminales(MainState& state) : ui::Form("TfrmHVTerminales"), state_(state) {
  SetCaption("Terminales HIKVISION");
  SetWidth(1000);
  SetHeight(650);
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  AgregaExportaciones(*this, "pnlExportar", *gcTerminales, "Marvek Terminales HIKVISION");
  pcTerminal = Add<ui::PageControl>("pcTerminal");
  BuildInformationPage();
  BuildIpPage();
  pnlStatus = Add<ui::Label>("pnlStatus");

  // Moving through the grid loads each row into the panel, except while code is changing the grid
  // itself.
  gcTerminales->OnFocusedRowChanged = [this] {
    if (!bEditing) RefreshData();
  };
  // After Nuevo the old row may still have the focus, and clicking it changes no focus. Reloading
  // on each click brings that station back to the panel and ends any editing state.
  gcTerminales->OnCellClick = [this](int, int) {
    bEditing = false;
    RefreshData();
    Status("");
  };
  // The password is readable only while the mouse button is held on the image.
  imgVePassword->OnMouseDown = [this] { edPassword->SetPassword(false); };
  imgVePassword->OnMouseUp = [this] { edPassword->SetPassword(true); };
  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnLeerDatosTerminal->OnClick = [this] { btnLeerDatosTerminalClick(); };
  btnCambiarIP->OnClick = [this] { btnCambiarIPClick(); };

  // FormCreate
  pcTerminal->SetActivePageIndex(0);
  // The blank panel is prepared first, so it is what remains when the table is empty or cannot be
  // read; otherwise OpenData replaces it with the first row.
  Nuevo();
  // Keeps the focus handler quiet while the grid is filled; OpenData loads the panel once at its
  // end.
  bEditing = true;
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraStamp() + "|Marvek|Error al abrir la tabla de Terminales HIKVISION");
  bEditing = false;
}

void TfrmHVTerminales::BuildInformationPage() {
  ui::TabSheet* page = pcTerminal->AddPage("tsInformacion", "Información");
  auto row = [&](const char* name) { return page->Add<ui::Panel>(name, ui::Layout::Row); };
  ui::Panel* r = row("pnlEstacion");
  r->Add<ui::Label>("lblEstacionCaption", "Estación: ");
  edEstacion = r->Add<ui::NumberEdit>("edEstacion");
  edEstacion->SetDecimals(0);
  // The upper limit is the largest 32-bit int, since the number is later cast to int.
  edEstacion->SetRange(0, 2147483647);
  lblEstacion = r->Add<ui::Label>("lblEstacion");
  r = row("pnlDescripcion");
  r->Add<ui::Label>("lblDescripcionCaption", "Descripción: ");
  edDescripcion = r->Add<ui::Edit>("edDescripcion");
  edDescripcion->SetMaxLength(200);
  r = row("pnlIP");
  r->Add<ui::Label>("lblIPCaption", "IP: ");
  edIP = r->Add<ui::Edit>("edIP");
  edIP->SetMaxLength(200);
  r->Add<ui::Label>("lblPortCaption", "Puerto: ");
  edPort = r->Add<ui::NumberEdit>("edPort", kPuertoNuevo);
  edPort->SetDecimals(0);
  edPort->SetRange(0, 65535);
  r = row("pnlModelo");
  r->Add<ui::Label>("lblModeloCaption", "Modelo: ");
  edModelo = r->Add<ui::Edit>("edModelo");
  edModelo->SetMaxLength(100);
  r->Add<ui::Label>("lblSerialCaption", "Serial: ");
  edSerial = r->Add<ui::Edit>("edSerial");
  // Read-only because the number is to come from the terminal through HVGetSN, and btnGuardarClick
  // refuses to save without it.
  edSerial->SetReadOnly(true);
  r = row("pnlAdministrador");
  r->Add<ui::Label>("lblUserNameCaption", "Administrador: ");
  edUserName = r->Add<ui::Edit>("edUserName");
  edUserName->SetMaxLength(50);
  r->Add<ui::Label>("lblPasswordCaption", "Password: ");
  edPassword = r->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  imgVePassword = r->Add<ui::Image>("imgVePassword");
  imgVePassword->SetHint("Ver Password");
  imgVePassword->SetWidth(24);
  r = row("pnlCapacidades");
  cbRostro = r->Add<ui::CheckBox>("cbRostro", "Rostro: ");
  cbHuella = r->Add<ui::CheckBox>("cbHuella", "Huella: ");
  cbCard = r->Add<ui::CheckBox>("cbCard", "Tarjeta: ");
  r = row("pnlBotones");
  btnNuevo = r->Add<ui::Button>("btnNuevo", "Nuevo");
  btnNuevo->SetHint("Nuevo");
  btnGuardar = r->Add<ui::Button>("btnGuardar", "Guardar");
  btnGuardar->SetHint("Guardar");
  btnSuprimir = r->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnSuprimir->SetHint("Suprimir");
  btnLeerDatosTerminal = r->Add<ui::Button>("btnLeerDatosTerminal", kLeerDatos);
  edSegundos = r->Add<ui::NumberEdit>("edSegundos", kEsperaRegistro);
  edSegundos->SetDecimals(0);
  // The hidden wait serves both jobs of this window, and its range keeps it from going under
  // kEsperaMinima.
  edSegundos->SetRange(kEsperaMinima, 100000);
  edSegundos->SetVisible(false);
}

void TfrmHVTerminales::BuildIpPage() {
  ui::TabSheet* page = pcTerminal->AddPage("tsCambiarIP", "Cambiar IP de la Terminal");
  ui::Panel* r = page->Add<ui::Panel>("pnlNuevaIP", ui::Layout::Row);
  r->Add<ui::Label>("lblNuevaIP", "Nueva IP: ");
  edNuevaIP = r->Add<ui::Edit>("edNuevaIP");
  btnCambiarIP = r->Add<ui::Button>("btnCambiarIP", "Cambiar IP");
}

// The text is painted at once, even in the middle of a job. Handlers that have no wait ahead set
// pnlStatus directly.
void TfrmHVTerminales::Status(const std::string& text) {
  pnlStatus->SetCaption(text);
  ui::ProcessMessages();
}

// Refills the grid and then loads the panel, returning false when the read failed. The caller's
// bEditing is saved and put back instead of being set to false, so a caller such as
// btnGuardarClick can keep the focus handler off past this call.
bool TfrmHVTerminales::OpenData() {
  const bool editing = bEditing;
  bEditing = true;
  const bool ok = Lectura(state_, "Enroll", "Error al leer la tabla de Terminales Hikvision", [&] {
    gcTerminales->Clear();
    // The order must match the Select below, because rows go in by position. The names are the
    // ones that BuscaReg, UpdateIP and WriteFocusedRow look up.
    static const char* kNames[] = {"Estacion", "Descripcion", "Modelo", "Serial", "IP",
                                   "Port",     "UserName",    "Rostro", "Huella", "Card"};
    static const char* kCaptions[] = {"Estación", "Descripción",   "Modelo ", "Serial ", "IP ",
                                      "Puerto",   "Administrador", "Rostro ", "Huella ", "Tarjeta"};
    for (int i = 0; i < 10; ++i) gcTerminales->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
    const std::vector<DbRow> rows =
        SqlCommand("Select Estacion, Descripcion, Modelo, Serial, IP, Port, UserName, Rostro, Huella, Card "
                   "From HVTerminales Order By Estacion ")
            .Rows(state_.Session());
    for (const DbRow& r : rows) gcTerminales->AddRow(r);
    gcTerminales->FitColumns();
    if (gcTerminales->RowCount() > 0) gcTerminales->SetFocusedRow(0);
  });
  bEditing = editing;
  // Called directly, so the panel is loaded even when the caller has bEditing set.
  if (ok) RefreshData();
  return ok;
}

// Takes only the station number from the grid and reads the rest from the database, which gives
// current values and the password, a column the grid does not have. An empty grid or a station no
// longer stored leaves the panel as it was.
void TfrmHVTerminales::RefreshData() {
  if (gcTerminales->RowCount() == 0) return;
  const int row = gcTerminales->FocusedRow() >= 0 ? gcTerminales->FocusedRow() : 0;
  const int estacion = EstacionDeFila(*gcTerminales, row);
  const auto t = LeeTerminal(state_, estacion, "Enroll");
  if (!t) return;
  edEstacion->SetValue(t->estacion);
  // A filled label marks the panel as showing a stored station; PanelEstacion and the IP change go
  // by it.
  lblEstacion->SetCaption(std::to_string(t->estacion));
  edDescripcion->SetText(t->descripcion);
  edIP->SetText(t->ip);
  // The new address starts as the current one, ready to be edited.
  edNuevaIP->SetText(t->ip);
  edPort->SetValue(t->port);
  edModelo->SetText(t->modelo);
  edSerial->SetText(t->serial);
  edUserName->SetText(t->userName);
  edPassword->SetText(t->password);
  cbRostro->SetChecked(t->rostro);
  cbHuella->SetChecked(t->huella);
  cbCard->SetChecked(t->card);
}

// Clears the panel for a station not yet stored, proposing the next free number. Nothing is
// written until btnGuardarClick.
void TfrmHVTerminales::Nuevo() {
  edEstacion->SetValue(MaxEstacion());
  // With the label blank, PanelEstacion falls back to the number in edEstacion.
  lblEstacion->SetCaption("");
  for (ui::Edit* e : {edDescripcion, edIP, edModelo, edSerial, edUserName, edPassword}) e->SetText("");
  edPort->SetValue(kPuertoNuevo);
  for (ui::CheckBox* c : {cbRostro, cbHuella, cbCard}) c->SetChecked(false);
  pnlStatus->SetCaption("");
}

// One more than the highest number: with 7 as the highest it gives 8, and an empty table gives 1,
// since Max is null there and Coalesce makes it 0. Gaps left by deleted stations below the highest
// are not filled. A failed read gives -1, which is under the lowest number that btnGuardarClick
// accepts.
int TfrmHVTerminales::MaxEstacion() {
  return Leido(state_, kEstaciones, "Error al leer la tabla TerminalesHV", -1, [&] {
    return static_cast<int>(
               SqlCommand("Select COALESCE(Max(Estacion),0) as Estacion From HVTerminales").Scalar(state_.Session())) +
           1;
  });
}

// A failed read gives false, the same result as a station that is not there.
bool TfrmHVTerminales::ExisteEstacion(int estacion) {
  return Leido(state_, kEstaciones, "Error al leer la tabla TerminalesHV", false, [&] {
    SqlCommand query("Select Count(*) as Existe From HVTerminales Where Estacion = :Estacion ");
    query.Bind("Estacion", estacion);
    return query.Scalar(state_.Session()) > 0;
  });
}

// Writes the panel to the table as one transaction. A single chain of binds serves both
// statements, so a column added to one must be added to the other with the same parameter name,
// and bound below.
bool TfrmHVTerminales::WriteStation(int estacion, bool insert) {
  SqlCommand write(insert ? "Insert Into HVTerminales (Estacion, Descripcion, IP, Port, Modelo, Serial, UserName, "
                            "Password, PasswordB, Rostro, Huella, Card) Values (:Estacion, :Descripcion, :IP, :Port, "
                            ":Modelo, :Serial, :UserName, :Password, :PasswordB, :Rostro, :Huella, :Card)"
                          : "Update HVTerminales Set Descripcion = :Descripcion, IP = :IP, Port = :Port, "
                            "Modelo = :Modelo, Serial = :Serial, UserName = :UserName, Password = :Password, "
                            "PasswordB = :PasswordB, Rostro = :Rostro, Huella = :Huella, Card = :Card "
                            "Where Estacion = :Estacion");
  // The values come straight from the panel, which btnGuardarClick has checked; the password is
  // trimmed and passed through CifraPassword before it is bound. The three check boxes are stored
  // as 1 or 0.
  write.Bind("Estacion", estacion)
      .Bind("Descripcion", edDescripcion->Text())
      .Bind("IP", edIP->Text())
      .Bind("Port", static_cast<int>(edPort->IntValue()))
      .Bind("Modelo", edModelo->Text())
      .Bind("Serial", edSerial->Text())
      .Bind("UserName", edUserName->Text())
      .Bind("Password", CifraPassword(Trim(edPassword->Text())))
      .Bind("PasswordB", std::string())
      .Bind("Rostro", cbRostro->Checked() ? 1 : 0)
      .Bind("Huella", cbHuella->Checked() ? 1 : 0)
      .Bind("Card", cbCard->Checked() ? 1 : 0);
  return EnTransaccion(state_.Session(), kEstaciones,
                       insert ? "Error al actualizar la Estación HV en la DB" : "Error al modificar la Estación HV en la DB",
                       [&] { write.Execute(state_.Session()); });
}

bool TfrmHVTerminales::InsertEstacion(int estacion) { return WriteStation(estacion, true); }
bool TfrmHVTerminales::UpdateEstacion(int estacion) { return WriteStation(estacion, false); }

bool TfrmHVTerminales::DeleteEstacion(int estacion) {
  return EnTransaccion(state_.Session(), kEstaciones, "Error al suprimir una estación HV", [&] {
    SqlCommand del("Delete From HVTerminales Where Estacion = :Estacion");
    del.Bind("Estacion", estacion).Execute(state_.Session());
  });
}

// Moves the focus to the station's row. Unless bEditing is set, this also reloads the panel
// through the focus handler.
bool TfrmHVTerminales::BuscaReg(int estacion) {
  const int row = gcTerminales->FindRow(gcTerminales->ColumnIndex("Estacion"), static_cast<long long>(estacion));
  if (row < 0) return false;
  gcTerminales->SetFocusedRow(row);
  return true;
}

// Stores the new address and then brings the grid and edIP into line with it. The log entry is
// made only after the transaction succeeded. With an empty grid the result is false although the
// database has been updated, as there is no cell to write.
bool TfrmHVTerminales::UpdateIP(int estacion, const std::string& ip) {
  const bool ok = EnTransaccion(state_.Session(), "Terminales", "Error al actualizar la IP de la terminal", [&] {
    SqlCommand update("Update HVTerminales Set IP = :IP Where Estacion = :Estacion");
    update.Bind("IP", ip).Bind("Estacion", estacion).Execute(state_.Session());
  });
  if (!ok) return false;
  state_.RegBitacora(kConceptoTerminales, "Cambio de IP");
  if (gcTerminales->RowCount() == 0) return false;
  const int row = gcTerminales->FocusedRow() >= 0 ? gcTerminales->FocusedRow() : 0;
  bEditing = true;
  gcTerminales->SetCell(row, gcTerminales->ColumnIndex("IP"), ip);
  bEditing = false;
  edIP->SetText(ip);
  return true;
}

// The label wins over the box: with label 5 and 9 typed in edEstacion the result is 5, so typing
// another number does not renumber a stored station. The box counts only when the label gives 0,
// as on a new record.
int TfrmHVTerminales::PanelEstacion() const {
  const int shown = ValorEntero(lblEstacion->Caption());
  return shown != 0 ? shown : static_cast<int>(edEstacion->IntValue());
}

// Copies the saved panel into the focused row, which spares a reload of the grid and keeps the
// user's place in it. Without a focused row nothing is done.
void TfrmHVTerminales::WriteFocusedRow(int estacion) {
  const int row = gcTerminales->FocusedRow();
  if (row < 0) return;
  bEditing = true;
  // Columns are found by name, so their order in the grid does not matter here.
  auto set = [&](const char* column, ui::Value v) { gcTerminales->SetCell(row, gcTerminales->ColumnIndex(column), v); };
  set("Estacion", static_cast<long long>(estacion));
  set("Descripcion", edDescripcion->Text());
  set("Modelo", edModelo->Text());
  set("Serial", edSerial->Text());
  set("IP", edIP->Text());
  set("Port", edPort->IntValue());
  set("UserName", edUserName->Text());
  set("Rostro", static_cast<long long>(cbRostro->Checked()));
  set("Huella", static_cast<long long>(cbHuella->Checked()));
  set("Card", static_cast<long long>(cbCard->Checked()));
  bEditing = false;
}

void TfrmHVTerminales::btnNuevoClick() {
  Nuevo();
  pnlStatus->SetCaption("Editando nuevo registro");
}

// Checks the panel, then updates the station if it exists or inserts it. An update touches just
// the focused row, while an insert reloads the grid because the new row is not in it yet.
void TfrmHVTerminales::btnGuardarClick() {
  pnlStatus->SetCaption("");
  const int estacion = PanelEstacion();
  auto refuse = [](const std::string& text, const char* title = kEstaciones) { InfoBox(text, title); };
  if (estacion <= 0) return refuse("Para registrar una nueva estación oprima el botón Nuevo");
  if (Trim(edDescripcion->Text()).empty()) return refuse("Falta la descripción");
  if (Trim(edIP->Text()).empty()) return refuse("Falta la IP", kTituloMarvek);
  // The serial box cannot be typed in, so the message sends the user to the button that reads it
  // from the terminal.
  if (Trim(edSerial->Text()).empty()) return refuse(std::string("Oprima el botón \"") + kLeerDatos + "\"");
  if (Trim(edUserName->Text()).empty())
    return refuse("Se requiere nombre de administrador y password que se configuró en el dispositivo");
  if (Trim(edPassword->Text()).empty()) return refuse("Se requiere el password que se configuró en el dispositivo");
  if (ExisteEstacion(estacion)) {
    if (!UpdateEstacion(estacion)) return ErrorBox("Error al modificar la estación, consulte la bitácora", kEstaciones);
    WriteFocusedRow(estacion);
  } else {
    if (!InsertEstacion(estacion)) return ErrorBox("Error al añadir la estación, consulte la bitácora", kEstaciones);
    // OpenData focuses the first row and BuscaReg then moves to the new one. The flag keeps that
    // move from loading the panel, and RefreshData does it once afterwards, which also fills
    // lblEstacion so that the next save is an update.
    bEditing = true;
    OpenData();
    BuscaReg(estacion);
    bEditing = false;
    RefreshData();
  }
  // Set last, after the reload, so that the confirmation is what the user sees.
  pnlStatus->SetCaption("Se actualizarón los datos");
}

// The station is looked up before the question is asked, so the user is not asked about a record
// already gone. The grid row is removed only after the database delete succeeded.
void TfrmHVTerminales::btnSuprimirClick() {
  const int estacion = PanelEstacion();
  if (estacion <= 0) return InfoBox("Seleccione la estación que desea suprimir", kEstaciones);
  if (!ExisteEstacion(estacion)) return InfoBox("La estación ya ha sido suprimida o no existe", kEstaciones);
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", kEstaciones, ui::Answer::No) != ui::Answer::Yes) return;
  if (!DeleteEstacion(estacion)) return ErrorBox("Error al suprimir la estación, consulte la bitácora", kEstaciones);
  const int row = gcTerminales->FindRow(gcTerminales->ColumnIndex("Estacion"), static_cast<long long>(estacion));
  // Removing the focused row can move the focus, and the flag keeps that from loading a neighbour
  // into the panel, which Nuevo clears next.
  bEditing = true;
  if (row >= 0) gcTerminales->DeleteRow(row);
  bEditing = false;
  Nuevo();
  pnlStatus->SetCaption("¡Se suprimió la Terminal de la DB!");
}

// Works on what is typed in the panel, not on a stored station, so a terminal can be read before
// it is first saved.
void TfrmHVTerminales::btnLeerDatosTerminalClick() {
  pnlStatus->SetCaption("");
  const std::string ip = Trim(edIP->Text());
  const int port = static_cast<int>(edPort->IntValue());
  if (ip.empty()) return InfoBox("Falta la IP de la Terminal");
  if (port == 0) return InfoBox("Falta el Puerto de la Terminal");
  if (Trim(edUserName->Text()).empty()) return InfoBox("Se requiere el Nombre del Administrador de la Terminal");
  if (Trim(edPassword->Text()).empty()) return InfoBox("Se requiere el Password de la Terminal");
  // Lives until the handler returns, so the button stays disabled through the whole of HVGetSN.
  Disabled busy(*btnLeerDatosTerminal);
  HVGetSN(ip, port, edUserName->Text(), edPassword->Text());
}

// Asks the terminal for its serial number and puts it in edSerial only; it reaches the database
// when the user saves.
void TfrmHVTerminales::HVGetSN(const std::string& ip, int port, const std::string& userName, const std::string& psw) {
  HVJob job;
  if (!job.AddDevice({ip, userName, psw, port, "", "", ""})) return;
  const JobTexts texts{"Conectando con la terminal en " + ip + ".", "Leyendo datos de la terminal " + ip + " . Seg. ",
                       "Error al leer los datos de la terminal, consulte la bitacora"};
  const JobEnd end = job.Run("getSN", {}, texts, static_cast<int>(edSegundos->IntValue()),
                             [this](const std::string& t) { Status(t); });
  // With no answer, the last text shown by Run stays in view.
  if (end != JobEnd::Answered) return;
  const std::string serial = job.TrimmedAnswer();
  // The job can be answered and still have failed: the word ERROR or a blank reply leaves the
  // serial box unchanged.
  if (serial != "ERROR" && !serial.empty()) {
    edSerial->SetText(serial);
    pnlStatus->SetCaption("Se leyó el número de Serie de la Terminal");
  } else {
    pnlStatus->SetCaption("Error al leer el número de Serie de la Terminal");
  }
}

// Requires a stored station, so it reads lblEstacion alone and not the box as PanelEstacion does.
// The warning names both addresses before anything is sent.
void TfrmHVTerminales::btnCambiarIPClick() {
  const int estacion = ValorEntero(lblEstacion->Caption());
  if (estacion <= 0) return ui::ShowMessage("Seleccione una terminal");
  const std::string nueva = Trim(edNuevaIP->Text());
  if (nueva.empty() || !DireccionValida(nueva)) return ui::ShowMessage("La Nueva IP no es válida");
  if (ui::AskYesNo("Se cambiará la IP " + edIP->Text() + " por " + nueva + "\n¿Esta seguro de proceder?",
                   "Marvek ¡Advertencia!", ui::Answer::No, ui::MessageKind::Warning) != ui::Answer::Yes)
    return;
  Disabled busy(*btnCambiarIP);
  CambiarIP();
}

void TfrmHVTerminales::CambiarIP() {
  const int estacion = ValorEntero(lblEstacion->Caption());
  const std::string nueva = Trim(edNuevaIP->Text());
  // Read again because the terminal must be reached at its stored address, whatever is now typed
  // in edIP, and because the station may have been deleted meanwhile.
  const auto stored = LeeTerminal(state_, estacion, "Terminales");
  if (!stored) return pnlStatus->SetCaption("La estación ya ha sido suprimida o no existe");
  // The command carries the panel's port (what the terminal is to listen on);
  // devices.dat reaches the terminal by the stored one.
  const long long port = edPort->IntValue();
  if (!PuertoValido(port)) return ui::ShowMessage("El puerto de la terminal no es válido");
  HVJob job;
  if (!job.AddDevice(DeviceOf(*stored))) return;
  const JobEnd end = job.Run("setIP", {nueva, std::to_string(port)}, TextosConectando(false),
                             static_cast<int>(edSegundos->IntValue()), [this](const std::string& t) { Status(t); });
  if (end != JobEnd::Answered) return;
  const std::string answer = job.TrimmedAnswer();
  // The database follows only once the terminal has confirmed the change; until then the stored
  // address must remain the one at which the terminal was reached.
  if (answer == "OK") {
    pnlStatus->SetCaption("¡ La IP ha sido cambiada !");
    UpdateIP(estacion, nueva);
  } else if (answer == "ERROR") {
    pnlStatus->SetCaption("¡ Error al cambiar la IP !, consulte la bitácora.");
  } else {
    // A reply other than OK or ERROR is shown as it came, and the stored address stays unchanged.
    pnlStatus->SetCaption(job.Answer());
  }
}

}  // namespace marvek::hikvision
