// The enrolment window's frame: its controls, the default terminal of the
// settings file, the choice of the terminal, the connection, and loading and
// saving the user data.
#include "Enroll.h"

#include <soci/soci.h>

#include <sstream>

#include "AppPath.h"
#include "Bitacora.h"
#include "IniFile.h"
#include "ModuleWindow.h"
#include "TerminalKey.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Enroll";
constexpr const char* kSection = "Enrol";
constexpr auto kPumpInterval = std::chrono::milliseconds(100);

// Returns the row itself, so a caller can chain the edit or combo box onto it; an empty caption
// adds no label.
ui::Panel* Row(ui::Control& parent, const std::string& name, const std::string& caption, int captionWidth = 110) {
  ui::Panel* row = parent.Add<ui::Panel>("pnl" + name, ui::Layout::Row);
  if (!caption.empty()) row->Add<ui::Label>("lbl" + name + "Caption", caption)->SetWidth(captionWidth);
  return row;
}

std::optional<int> WholeNumberOf(const std::string& text) { return zkem::WholeNumber(Trim(text)); }

}  // namespace

// The base class takes host before the member initializer moves it away. FormCreate comes last
// because it writes to labels and check boxes that the Build methods create.
TfrmEnroll::TfrmEnroll(ZkHost host, bool pumpEvents)
    : ui::Form("TfrmEnroll"),
      EnrollPerfilFotos(host, {.opcion = "Enroll", .conservaSinRegistro = false}),
      host_(std::move(host)),
      pumpEvents_(pumpEvents) {
  SetCaption("Enroll");
  SetWidth(900);
  SetHeight(640);
  BuildTopBand();
  pcEnroll = Add<ui::PageControl>("pcEnroll");
  pcEnroll->SetStretch(true);
  BuildDatosTerminal(*pcEnroll->AddPage("tsDatosTerminal", "Datos Terminal"));
  BuildHuellas(*pcEnroll->AddPage("tsHuellas", "Huellas"));
  BuildRostro(*pcEnroll->AddPage("tsRostro", "Rostro (Template)"));
  BuildPerfilPersonal(*pcEnroll->AddPage("tsPerfilPersonal", "Perfil de Marvek Personal"));
  BuildPerfilGrupo(*pcEnroll->AddPage("tsPerfilGrupo", "Perfil de Marvek por Grupo"));
  BuildFoto(*pcEnroll->AddPage("tsFoto", "Foto"), *this);
  pnlMensaje = Add<ui::Label>("pnlMensaje");
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { TraeTemplateRostro(UserNumber()); };
  FormCreate();
}

// The pump goes first: its callback polls connection_, which must not happen while the connection
// is being ended.
TfrmEnroll::~TfrmEnroll() {
  pump_.reset();
  if (isConnectedTerminal) EndConnection();
}

void TfrmEnroll::BuildTopBand() {
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  top->Add<ui::Label>("lblEnrolarDesde", "Enrolar desde");
  lblEstacion = top->Add<ui::Label>("lblEstacion");
  lblEstacion->SetWidth(60);
  lblModelo = top->Add<ui::Label>("lblModelo");
  lblModelo->SetWidth(120);
  lblPort = top->Add<ui::Label>("lblPort");
  lblPort->SetWidth(60);
  top->Add<ui::Panel>("pnlTopSpace")->SetStretch(true);
  btnSeleccionaEstaciones = top->Add<ui::Button>("btnSeleccionaEstaciones", "...");
  btnSeleccionaEstaciones->SetHint("Guardar");
  btnConectar = top->Add<ui::Button>("btnConectar", "Conectar");
  btnConectar->SetHint("Conectar a la Terminal");
  btnDesconectar = top->Add<ui::Button>("btnDesconectar", "Desconectar");
  btnDesconectar->SetHint("Desconectar de la Terminal");
  // The address line grows to the terminal's firmware, SDK and algorithm once connected.
  lblIP = Add<ui::Label>("lblIP");
  btnSeleccionaEstaciones->OnClick = [this] { btnSeleccionaEstacionesClick(); };
  btnConectar->OnClick = [this] { btnConectarClick(); };
  btnDesconectar->OnClick = [this] { btnDesconectarClick(); };
}

void TfrmEnroll::BuildDatosTerminal(ui::TabSheet& page) {
  page.SetLayout(ui::Layout::Row);
  ui::Panel* data = page.Add<ui::Panel>("pnlDatos");
  data->SetStretch(true);
  ui::Panel* r = Row(*data, "ID", "ID");
  lblID = r->Add<ui::Label>("lblID");
  edNombre = Row(*data, "Nombre", "Nombre")->Add<ui::Edit>("edNombre");
  r = Row(*data, "Password", "Password");
  edPassword = r->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  cbMostrar = r->Add<ui::CheckBox>("cbMostrar", "Mostrar");
  // The item position is stored as the role code (claveRol), so the order of these texts is data:
  // 0 is Usuario and 3 is Administrador. Reordering them would change the meaning of saved users.
  cbRol = Row(*data, "Rol", "Rol")->Add<ui::ComboBox>(
      "cbRol", std::vector<std::string>{"Usuario", "Enrolador", "Supervisor", "Administrador"});
  cbRol->SetItemIndex(0);
  r = Row(*data, "RFID", "RFID");
  edRFID = r->Add<ui::Edit>("edRFID");
  btnDeleteRFID = r->Add<ui::Button>("btnDeleteRFID", "X");
  btnDeleteRFID->SetHint("Suprime de la DB el RFID");
  cbLecturaRF = data->Add<ui::CheckBox>("cbLecturaRF", "Modo de lectura de Tarjeta RF");
  cbMarvekPorGrupo = data->Add<ui::CheckBox>("cbMarvekPorGrupo", "Marvek por Grupo");
  btnGuardar = data->Add<ui::Button>("btnGuardar", "Guardar");
  ui::GroupBox* terminal = data->Add<ui::GroupBox>("gbTerminal", "Terminal", ui::Layout::Row);
  btnEscribirTerminal = terminal->Add<ui::Button>("btnEscribirTerminal", "Escribir");
  btnEscribirTerminal->SetHint(
      "Esta opción registra en la terminal la información de la DB, datos e información biométrica");
  btnLeerTerminal = terminal->Add<ui::Button>("btnLeerTerminal", "Leer");
  btnLeerTerminal->SetHint("Esta opción lee los datos y la información biométrica de la terminal y la registra en la DB");
  btnSuprimirTerminal = terminal->Add<ui::Button>("btnSuprimirTerminal", "Suprimir");
  btnSuprimirTerminal->SetHint(
      "Esta opción suprime de la terminal la información de la DB, datos e información biométrica");
  imgFotoDatos = page.Add<ui::Image>("imgFotoDatos");
  imgFotoDatos->SetWidth(160);
  imgFotoDatos->SetHeight(200);

  cbMostrar->OnChange = [this] { cbMostrarClick(); };
  cbLecturaRF->OnChange = [this] { cbMostrarClick(); };
  cbMarvekPorGrupo->OnChange = [this] { cbMostrarClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnDeleteRFID->OnClick = [this] { btnDeleteRFIDClick(); };
  btnEscribirTerminal->OnClick = [this] { btnEscribirTerminalClick(); };
  btnLeerTerminal->OnClick = [this] { btnLeerTerminalClick(); };
  btnSuprimirTerminal->OnClick = [this] { btnSuprimirTerminalClick(); };
}

// Puts the window in its empty state and then restores the last terminal. ShowEnroll sets the
// user's number and department after the constructor, since this method clears both.
void TfrmEnroll::FormCreate() {
  ClaveDepartamento = 0;
  lblEstacion->SetCaption("");
  lblModelo->SetCaption("");
  lblIP->SetCaption("");
  lblPort->SetCaption("");
  lblID->SetCaption("");
  cbMarvekPorGrupo->SetChecked(false);
  ClearZH();
  isIFace = false;
  NumZH = 1;
  // Has to precede TraeEstacion, which queries through the session.
  host_.state.ConnectDB();
  const IniFile ini(IniPath());
  if (ini.Exists()) {
    Estacion = WholeNumberOf(ini.ReadString(kSection, "Estacion", "0")).value_or(0);
    IP = ini.ReadString(kSection, "IP");
    Modelo = ini.ReadString(kSection, "Modelo");
    Serial = ini.ReadString(kSection, "Serial");
    // The table wins over the settings file: a row found here replaces all four values and is
    // written back. Without a row the values from the file stay in the fields, while the labels
    // remain empty.
    if (Estacion > 0 && !IP.empty()) TraeEstacion(Estacion);
  }
  isConnectedTerminal = false;
  pcEnroll->SetActivePageIndex(0);
}

// Opening the window already writes to the database. The stored row is loaded first, the name
// given by ShowEnroll fills in only when the name box is still blank, and the save then inserts a
// user who has no row yet.
void TfrmEnroll::FormShow() {
  TraeID(UserNumber(-1));
  if (Trim(edNombre->Text()).empty()) edNombre->SetText(Nombre);
  btnGuardarClick();
}

std::string TfrmEnroll::IniPath() const { return AppPath() + "Marvek.ini"; }

// The ID label's caption is where the window keeps the user number, so changing that text changes
// which user is loaded and saved. The fallback is returned when it holds no whole number.
int TfrmEnroll::UserNumber(int fallback) const { return WholeNumberOf(lblID->Caption()).value_or(fallback); }

// Processes pending messages so that the text is painted before a blocking call that may follow,
// such as opening the connection.
void TfrmEnroll::ShowMessageLine(const std::string& text) {
  pnlMensaje->SetCaption(text);
  ui::ProcessMessages();
}

// Makes a station the window's current terminal and remembers it as the default. An unknown
// station or a failed query is logged and returns false before the fields and labels are touched.
bool TfrmEnroll::TraeEstacion(int estacion) {
  try {
    soci::session& db = host_.state.Session();
    std::string ip, modelo, serial;
    int port = 0;
    // The indicators let a null column through: without one, SOCI throws when it fetches a null.
    // Nulls become an empty text, or 0 for the port.
    soci::indicator ind[4];
    db << "Select first 1 IP, Port, Modelo, Serial From Terminales Where Estacion = :Estacion",
        soci::use(estacion, "Estacion"), soci::into(ip, ind[0]), soci::into(port, ind[1]), soci::into(modelo, ind[2]),
        soci::into(serial, ind[3]);
    const bool found = db.got_data();
    // Comes before the check on found, so the read's transaction is closed for an unknown station
    // too.
    db.commit();
    if (!found) {
      EscribeBitacora(BitacoraStamp() + "|Enroll|La estación " + std::to_string(estacion) + " no existe");
      return false;
    }
    Estacion = estacion;
    IP = ind[0] == soci::i_ok ? ip : "";
    Port = ind[1] == soci::i_ok ? port : 0;
    Modelo = ind[2] == soci::i_ok ? modelo : "";
    Serial = ind[3] == soci::i_ok ? serial : "";
    lblEstacion->SetCaption(std::to_string(Estacion));
    lblIP->SetCaption(IP);
    lblPort->SetCaption(std::to_string(Port));
    lblModelo->SetCaption(Modelo);
    SaveDefaultTerminal();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|MarvekEnroll|" + e.what());
    return false;
  }
}

// Does nothing when the settings file is absent, so choosing a terminal does not create one.
void TfrmEnroll::SaveDefaultTerminal() {
  const IniFile ini(IniPath());
  if (!ini.Exists()) return;
  ini.Write(kSection, "Estacion", std::to_string(Estacion));
  ini.Write(kSection, "IP", IP);
  ini.Write(kSection, "Modelo", Modelo);
  ini.Write(kSection, "Serial", Serial);
}

// Disconnects first, so that the window is not still tied to one terminal while another is being
// chosen.
void TfrmEnroll::btnSeleccionaEstacionesClick() {
  btnDesconectarClick();
  employees::OpenPicker(std::make_unique<TfrmSeleccionarEstaciones>(host_), "Enroll", *this, btnSeleccionaEstaciones);
}

std::string TfrmEnroll::FirmwareText() const {
  std::ostringstream text;
  text << FirmwareVersion;
  return text.str();
}

// A snapshot of what the last connection found out, handed over as one value; ProductVersion,
// EngineVersion and the flags are filled in by btnConectarClick and AttachEvents.
zkem::TerminalIdentity TfrmEnroll::Terminal() const {
  zkem::TerminalIdentity t;
  t.modelo = Modelo;
  t.serial = Serial;
  t.productVersion = ProductVersion;
  t.engineVersion = EngineVersion;
  t.zkAlgoritmo = ZKAlgoritmo;
  t.cardFun = CardFun;
  t.isIFace = isIFace;
  t.firmwareVersion = FirmwareVersion;
  t.isTFTMachine = isTFTMachine;
  return t;
}

// Drops any earlier connection, opens a new one with the station's key, checks that the right
// terminal answered, reads its traits, and only then attaches events and enables the buttons. An
// unreadable key, a failed opening or a wrong serial number returns early with its reason in the
// message line.
void TfrmEnroll::btnConectarClick() {
  if (isConnectedTerminal) DetachEvents();
  if (Trim(IP).empty()) {
    ui::MessageInformation("Seleccione una terminal", "Marvek");
    return;
  }
  ui::WaitCursor wait;
  try {
    ShowMessageLine("Conectandose a la terminal en " + IP);
    // Stopped before the old connection is ended and replaced, because the pump's callback reads
    // connection_.
    pump_.reset();
    if (connection_) EndConnection();
    connection_ = std::make_unique<zkem::TerminalConnection>(host_.NewSdk());
    const std::optional<int> key = ConnectionKey(host_.state.Session(), Estacion, kModule);
    if (!key) {
      isConnectedTerminal = false;
      pnlMensaje->SetCaption(kClaveIlegibleText);
      return;
    }
    isConnectedTerminal = connection_->Open(Trim(IP), Port, *key);
    if (!isConnectedTerminal) {
      pnlMensaje->SetCaption(zkem::ReaderFailureText(connection_->ErrorCode()));
      return;
    }
    zkem::TCZKEM& sdk = connection_->Sdk();
    std::string productCode, serial;
    sdk.GetProductCode(1, productCode);
    sdk.GetSerialNumber(1, serial);
    // Another device may answer at the stored address, so its serial number has to match the
    // station's before user data can be read from or written to it. Both sides are trimmed, so
    // padding alone makes no difference.
    if (Trim(serial) != Trim(Serial)) {
      EndConnection();
      pnlMensaje->SetCaption("Los datos de la Terminal difieren de los de la DB");
      return;
    }
    sdk.RegEvent(1, 65535);
    // Starts at -1 so that a call that leaves it untouched counts as no face support, just as 0
    // does; only a positive value sets isIFace.
    int faces = -1;
    sdk.GetDeviceStatus(1, 22, faces);
    isIFace = faces > 0;
    std::string algorithm;
    sdk.GetSysOption(1, "~ZKFPVersion", algorithm);
    ZKAlgoritmo = WholeNumberOf(algorithm).value_or(0);
    sdk.GetSDKVersion(EngineVersion);
    // From here Modelo is the terminal's own product code instead of the table's text. It is not
    // saved here, so the settings file keeps the earlier value.
    sdk.GetProductCode(1, Modelo);
    sdk.GetFirmwareVersion(1, ProductVersion);
    // Must be known before AttachEvents, which chooses the enrolment event by it.
    isTFTMachine = sdk.IsTFTMachine(1);
    FirmwareVersion = zkem::FirmwareLevel(ProductVersion);
    lblIP->SetCaption("IP: " + IP + "      Firmware Version: " + FirmwareText() + "      SDK Version: " +
                      EngineVersion + "     Algoritmo: " + std::to_string(ZKAlgoritmo));
    lblModelo->SetCaption(Modelo);
    AttachEvents();
    SetTerminalButtons(true);
    pnlMensaje->SetCaption("Conectado a " + IP);
    // The timeout of 0 asks for pending events without waiting, so the timer does not hold up the
    // window. With pumpEvents_ false no pump exists, and events arrive only when
    // PumpTerminalEvents is called.
    if (pumpEvents_) pump_ = std::make_unique<TerminalEventPump>([this] { PumpTerminalEvents(0); }, kPumpInterval);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|Enroll|" + e.what());
  }
}

// Routes the SDK's events to this window. Colour-screen terminals report a finished enrolment
// through OnEnrollFingerEx and the others through OnEnrollFinger; both lambdas pass on just the
// result, so one handler serves the two.
void TfrmEnroll::AttachEvents() {
  zkem::TCZKEM& sdk = connection_->Sdk();
  sdk.OnFingerFeature = [this](int score) { CZKEMFingerFeature(score); };
  if (isTFTMachine) sdk.OnEnrollFingerEx = [this](const std::string&, int, int result, int) { CZKEMEnrollFinger(result); };
  else sdk.OnEnrollFinger = [this](int, int, int result, int) { CZKEMEnrollFinger(result); };
  // Cleared first, so that a terminal that does not answer GetCardFun does not inherit the
  // previous one's value.
  CardFun = 0;
  int cardFun = 0;
  if (sdk.GetCardFun(1, cardFun)) {
    CardFun = cardFun;
    // Values 1 and 2 subscribe to card numbers and show the card reading check box; another value,
    // such as 0, hides it.
    const bool cards = CardFun == 1 || CardFun == 2;
    if (cards) sdk.OnHIDNum = [this](int card) { CZKEMHIDNum(card); };
    cbLecturaRF->SetVisible(cards);
  }
}

// The handlers capture this window, so they must be gone before it is. Both enrolment events are
// cleared whatever the terminal type, which spares a check of isTFTMachine.
void TfrmEnroll::DetachEvents() {
  if (!connection_) return;
  zkem::TCZKEM& sdk = connection_->Sdk();
  sdk.OnFingerFeature = nullptr;
  sdk.OnEnrollFinger = nullptr;
  sdk.OnEnrollFingerEx = nullptr;
  sdk.OnHIDNum = nullptr;
}

void TfrmEnroll::SetTerminalButtons(bool connected) {
  btnConectar->SetEnabled(!connected);
  for (ui::Button* b : {btnIniciaEnroll, btnCancelar, btnEscribirTerminal, btnLeerTerminal, btnSuprimirTerminal,
                        btnSuprimirHuellaTerminal})
    b->SetEnabled(connected);
  // The face buttons also need isIFace, so that flag has to be set before this method is called.
  btnLeerRostro->SetEnabled(connected && isIFace);
  btnEscribirRostro->SetEnabled(connected && isIFace);
}

// Handlers are removed before the connection ends, so closing it cannot call back into the window.
// The pump and the buttons are left alone: callers stop the pump beforehand and update the buttons
// themselves. The connection object is kept, so isConnectedTerminal, not connection_, tells
// whether a terminal is open.
void TfrmEnroll::EndConnection() {
  DetachEvents();
  if (connection_) connection_->End(true);
  isConnectedTerminal = false;
}

// Returns at once when not connected, so btnSeleccionaEstacionesClick can call it unconditionally.
void TfrmEnroll::btnDesconectarClick() {
  if (!isConnectedTerminal) return;
  pump_.reset();
  EndConnection();
  pnlMensaje->SetCaption("Desconectado de " + IP);
  SetTerminalButtons(false);
}

int TfrmEnroll::PumpTerminalEvents(int timeoutMs) {
  if (!isConnectedTerminal || !connection_) return 0;
  return connection_->Sdk().PollEvents(timeoutMs);
}

// Takes the terminal out of use while its data is worked on. Pair it with Unlock on every path, or
// the terminal stays disabled for its users.
void TfrmEnroll::Lock() {
  if (connection_) connection_->Sdk().EnableDevice(1, false);
}

// Refreshes before enabling, so that written data is in effect by the time people can use the
// terminal again.
void TfrmEnroll::Unlock() {
  if (!connection_) return;
  connection_->Sdk().RefreshData(1);
  connection_->Sdk().EnableDevice(1, true);
}

// Only an explicit Yes counts; any other answer is treated as a refusal.
bool TfrmEnroll::Ask(const std::string& text, const std::string& title, ui::MessageKind icon) {
  return ui::AskYesNo(text, title, ui::Answer::No, icon) == ui::Answer::Yes;
}

bool TfrmEnroll::RequireConnection() {
  if (isConnectedTerminal) return true;
  ui::MessageInformation("Necesita conectarse con una terminal", "Marvek Server");
  return false;
}

// Fills the window from the user's stored row. A failed read and a missing row both return false
// before a control is changed, which lets FormShow fall back on the name it was given.
bool TfrmEnroll::TraeID(int id) {
  std::optional<TerminalUserRow> row;
  if (!Lectura(host_.state, kModule, "Error al leer la tabla", [&] { row = ReadTerminalUser(host_.state.Session(), id); }))
    return false;
  if (!row) return false;
  lblID->SetCaption(std::to_string(id));
  edNombre->SetText(row->nombre);
  edPassword->SetText(row->password);
  cbRol->SetItemIndex(row->claveRol);
  edRFID->SetText(row->rfid);
  TraePerfilUsuario(*row);
  cbMarvekPorGrupo->SetChecked(row->marvekPorGrupo != 0);
  // Photo, fingerprints and face belong to numbered users only. Fingerprints are loaded before
  // they are decoded and marked, and the face template is placed in Templates before
  // DecodeTemplateRostro, which receives no argument.
  if (id > 0) {
    TraeFoto(id);
    TraeHuellas(id);
    DecodeTemplateData();
    ShapeColor(FingerFreeColour());
    MarcaConTemplate();
    Templates.templateFace = row->templateFace;
    DecodeTemplateRostro();
  }
  // Applies the Mostrar check box to the password just loaded.
  cbMostrarClick();
  return true;
}

// Inserts or updates, whichever works. A known user skips the insert and is updated; a new one is
// inserted and the update is skipped.
void TfrmEnroll::btnGuardarClick() {
  TerminalUserData data;
  data.id = UserNumber(-1);
  data.nombre = edNombre->Text();
  data.password = edPassword->Text();
  data.claveRol = cbRol->ItemIndex();
  data.claveDepartamento = ClaveDepartamento;
  data.rfid = edRFID->Text();
  data.marvekPorGrupo = cbMarvekPorGrupo->Checked() ? 1 : 0;
  soci::session& db = host_.state.Session();
  bool exists = false;
  const bool counted = Lectura(host_.state, kModule, "Error al leer la tabla UsuariosTerminal",
                               [&] { exists = TerminalUserExists(db, data.id); });
  bool saved = false;
  // A failed look-up also tries the insert, since nothing is known about the row. If the insert
  // fails, saved stays false and the update below gets its turn.
  if (!counted || !exists)
    saved = EnTransaccion(db, kModule, "Error al actualizar los datos del usuario", [&] { InsertTerminalUser(db, data); });
  if (!saved)
    saved = EnTransaccion(db, kModule, "Error al actualizar los datos del usuario", [&] { UpdateTerminalUser(db, data); });
  if (saved) ShowMessageLine("Se actualizaron los datos en la DB");
}

void TfrmEnroll::btnDeleteRFIDClick() {
  const int id = UserNumber();
  if (!Ask("¿Desea suprimir el RDID del usuario " + std::to_string(id) + " de la DB?") || id == 0) return;
  soci::session& db = host_.state.Session();
  // Blanks the card number and keeps the user's row. The box is emptied only after the transaction
  // succeeds, so on failure it still shows the stored number; the terminal itself is not touched.
  if (EnTransaccion(db, kModule, "Error al suprimir el RFID del usuario", [&] { WriteCard(db, id, ""); }))
    edRFID->SetText("");
}

void TfrmEnroll::cbMostrarClick() { edPassword->SetPassword(!cbMostrar->Checked()); }

// The values are set between construction and ShowModal: earlier, FormCreate would clear them, and
// later, FormShow would already have loaded and saved without them. The window is destroyed on
// return, which also ends a connection left open.
void ShowEnroll(ZkHost host, int id, const std::string& nombre, int claveDepartamento) {
  auto w = std::make_unique<TfrmEnroll>(std::move(host));
  w->SetCaption("Enrolando a " + nombre);
  w->Nombre = nombre;
  w->lblID->SetCaption(std::to_string(id));
  w->ClaveDepartamento = claveDepartamento;
  w->ShowModal();
}

}  // namespace marvek::zkteco
