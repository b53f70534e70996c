/*
 * Builds the manager's window, reads its settings and drives the server from one button. bActivo
 * holds the state the window believes in; it decides whether the button starts or stops, and
 * whether the window may close. ShowRunning is where it changes, together with the labels and the
 * port edit, after a probe, a start, a stop or an answer of the watch. The port travels from the
 * edit through the settings file to the server.
 */
#include "TfrmMainOstrana.h"

#include "AppPath.h"
#include "Database.h"
#include "Settings.h"
#include "ui/Skins.h"
#include "Text.h"

namespace marvek::push::manager {
namespace {

constexpr const char* kDefaultHttpPort = "5000";
constexpr const char* kServerTitle = "Servidor ADMS";
constexpr const char* kStopFirst = "El servidor esta ejecutandose, detenga primero el servicio";
constexpr const char* kStoppedUnasked =
    "El servidor se detuvo sin que se le pidiera; las terminales no se atienden hasta que se inicie de nuevo";

}  // namespace

// The order matters: the pages must exist before FormCreate fills their labels, and the watch
// comes last because its answers use those controls.
TfrmMainOstrana::TfrmMainOstrana(ServerWaits waits)
    : ui::Form("TfrmMainOstrana"), state_(*this), control_(AppPath(), waits) {
  SetCaption(kCaption);
  SetWidth(900);
  SetHeight(600);
  pgcPrincipal = Add<ui::PageControl>("pgcPrincipal");
  pgcPrincipal->SetStretch(true);
  BuildServerPage();
  BuildTaskPages();
  StatusBar1 = Add<ui::StatusBar>("StatusBar1", 1);
  StatusBar1->SetPanelWidth(0, 600);
  btnServicio->OnClick = [this] { btnServicioClick(); };
  lblURL->OnClick = [this] { lblURLClick(); };
  OnCloseQuery = [this] { return FormCloseQuery(); };
  OnClose = [](ui::CloseAction&) {
    if (ui::Backend* backend = ui::CurrentBackendOrNull()) backend->Quit();
  };
  FormCreate();
  watch_ = std::make_unique<ServerWatch>([this](bool running) { ServerSeen(running); }, waits.watch);
  watch_->SetPort(PortValue());
}

// Members go in reverse order of declaration, so the watch joins its thread before the server
// control and the state are destroyed.
TfrmMainOstrana::~TfrmMainOstrana() = default;

void TfrmMainOstrana::BuildServerPage() {
  tsServidor = pgcPrincipal->AddPage("tsServidor", "Servidor");
  ui::Panel* row = tsServidor->Add<ui::Panel>("pnlServidor", ui::Layout::Row);
  row->Add<ui::Label>("lblPuerto", "Puerto:");
  edtPuerto = row->Add<ui::Edit>("edtPuerto", kDefaultHttpPort);
  edtPuerto->SetMaxLength(5);
  btnServicio = row->Add<ui::Button>("btnServicio", "Iniciar");
  lblURL = tsServidor->Add<ui::Label>("lblURL");
  lblEstadoServidor = tsServidor->Add<ui::Label>("lblEstadoServidor");
}

void TfrmMainOstrana::SetLogin(const std::string& user, const std::string& password) {
  state_.gLogin = user;
  state_.gPassword = password;
}

void TfrmMainOstrana::FormCreate() {
  pgcPrincipal->SetActivePageIndex(0);
  Status("");
  for (ui::Label* l : {lblEstacion, lblDescripcion, lblModelo, lblSerial, lblEstacionEnroll, lblDescripcionEnroll,
                       lblModeloEnroll, lblSerialEnroll, lblClaveEmpleado, lblNombreEmpleado})
    l->SetCaption("");
  edClaveEmpleado->SetValue(0);
  EnsureAppFolder("Bitacora");
  ReadSettings();
  lblURL->SetCaption(Address());
  // A server left running by an earlier window is recognised here, so the button offers to stop
  // it.
  ShowRunning(ServerRunning(PortValue()));
}

void TfrmMainOstrana::ReadSettings() {
  state_.gAppPath = AppPath();
  const Settings settings;
  // Without a settings file the edit keeps the port it was built with, and the connection values
  // stay as they were.
  if (!settings.Exists()) return;
  state_.gServer = settings.Get("Firebird", "Server", "localhost");
  state_.gDataBase = settings.Get("Firebird", "DataBase", DefaultDatabasePath());
  state_.gPort = settings.GetInt("Firebird", "Port", ConnectionParams::kDefaultPort);
  const int httpPort = settings.GetInt("Server", "Port", 5000);
  edtPuerto->SetText(std::to_string(httpPort));
  ui::ApplySkin(settings.Get("Marvek", "Skin", "Blue"));
}

// Text that is no number becomes 0, which the probe answers as not running without sending a
// request.
int TfrmMainOstrana::PortValue() const { return ToIntDef(Trim(edtPuerto->Text()), 0); }

std::string TfrmMainOstrana::Address() const {
  return std::string("http://localhost:") + Trim(edtPuerto->Text());
}

// The edit is locked while the server runs, so that later probes and the stop go to the port the
// server was started on.
void TfrmMainOstrana::ShowRunning(bool running) {
  bActivo = running;
  btnServicio->SetCaption(running ? "Detener" : "Iniciar");
  lblURL->SetEnabled(running);
  edtPuerto->SetEnabled(!running);
  const std::string state =
      running ? "Servidor escuchando en el puerto " + Trim(edtPuerto->Text()) : std::string("Servidor detenido");
  lblEstadoServidor->SetCaption(state);
  Status(state);
}

void TfrmMainOstrana::ServerSeen(bool running) {
  watch_->SetPort(PortValue());
  // A server stopped or started from outside shows as it is; asked once more
  // here, as an answer may have waited in the queue across a start or a stop.
  if (running != bActivo && ServerRunning(PortValue()) == running) {
    ShowRunning(running);
    // Said once: from now on the window holds the server for stopped.
    if (!running) ui::MessageInformation(kStoppedUnasked, kServerTitle);
  }
  ReloadShownPage();
}

void TfrmMainOstrana::btnServicioClick() {
  // The port may have been edited since the address was last shown.
  lblURL->SetCaption(Address());
  ui::WaitCursor wait;
  if (!bActivo) return StartServer();
  const bool stopped = control_.Stop(PortValue());
  // A failed stop leaves the window in the running state, so the button still offers to stop and
  // the close rule still holds.
  ShowRunning(!stopped);
  if (stopped) {
    Status("Servidor Detenido");
  } else {
    Status("No se pudo detener el servidor");
    ui::MessageError("El servidor no se detuvo; sigue ejecutandose", kServerTitle);
  }
}

void TfrmMainOstrana::StartServer() {
  const std::string port = Trim(edtPuerto->Text());
  Status("Iniciando el servidor en el puerto " + port + "...");
  // Lets the status text be painted before Start blocks the window thread for up to its whole time
  // limit.
  ui::ProcessMessages();
  // The server reads its port from the settings file as it starts; a start
  // that fails puts back the port that was there.
  const Settings settings;
  // Empty when there is no settings file, in which case there is nothing to put back.
  const std::optional<std::string> before =
      settings.Exists() ? std::optional(settings.Get("Server", "Port")) : std::nullopt;
  GuardarConfig();
  const StartResult result = control_.Start(PortValue(), Trim(state_.gPassword));
  ShowRunning(result.started);
  if (result.started) return;
  // Example: the file holds 5000 and a start on 5001 fails. The file goes back to 5000, while the
  // edit keeps 5001 for another try.
  if (before && *before != port) settings.Set("Server", "Port", *before);
  Status("No se pudo iniciar el servidor");
  ui::MessageError("No se pudo iniciar el servidor en el puerto " + port + ": " + result.reason, kServerTitle);
}

void TfrmMainOstrana::lblURLClick() { ui::OpenDocument(lblURL->Caption()); }

// Returning false keeps the window open. A running server refuses the close in either case; only
// the way of saying so differs, since a box at a logout would wait for an answer.
bool TfrmMainOstrana::FormCloseQuery() {
  if (bActivo) {
    if (terminating_) Status(kStopFirst);
    else ui::MessageInformation(kStopFirst, kServerTitle);
    return false;
  }
  // Nobody is there to answer at a logout.
  return terminating_ || ui::AskYesNo("¿Desea salir del Servidor?", kServerTitle, ui::Answer::No) == ui::Answer::Yes;
}

void TfrmMainOstrana::CloseOnTerminate() {
  terminating_ = true;
  Close();
  // Cleared again because the close may have been refused; a later close by the operator must ask
  // as usual.
  terminating_ = false;
}

bool TfrmMainOstrana::GuardarConfig() {
  const Settings settings;
  // A missing file is tested first and counts as a failure, so nothing is written then.
  if (!settings.Exists() || !settings.Set("Server", "Port", Trim(edtPuerto->Text()))) {
    ui::MessageError("Error al guardar la configuración del Servidor", "Velquora");
    return false;
  }
  return true;
}

// These overrides take the title first, while the toolkit's boxes take the text first.
void TfrmMainOstrana::Error(const std::string& title, const std::string& text) { ui::MessageError(text, title); }
void TfrmMainOstrana::Information(const std::string& title, const std::string& text) {
  ui::MessageInformation(text, title);
}
bool TfrmMainOstrana::AskYesNo(const std::string& title, const std::string& text) {
  return ui::AskYesNo(text, title, ui::Answer::No) == ui::Answer::Yes;
}
void TfrmMainOstrana::ProcessMessages() { ui::ProcessMessages(); }

}  // namespace marvek::push::manager
