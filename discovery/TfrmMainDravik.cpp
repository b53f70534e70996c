/*
 * Searches the network for terminals and records those that answer with a serial in the registry,
 * which the grid shows. StartSearch hands hosts to RangeScan, whose workers post each result to
 * the window thread; there Handle drops results of other searches, records the terminal and counts
 * down. Serials that the registry holds under another address are collected and put to the
 * operator when the count reaches zero. The database session is opened when first needed and then
 * shared by the window's methods and the station form. The manual page also resolves names and
 * tests the terminal port.
 */
#include "TfrmMainDravik.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <soci/soci.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "AppPath.h"
#include "Bitacora.h"
#include "Installation.h"
#include "Settings.h"
#include "registry/Registry.h"
#include "TcpLink.h"
#include "TerminalRegistry.h"
#include "TfrmEstaciones.h"
#include "Text.h"
#include "Tools.h"
#include "ui/SerialColumn.h"
#include "ui/Skins.h"

namespace marvek::discovery {
namespace {

// Takes the first IPv4 address outside the 127 loopback block, followed by the host name in
// brackets. With no such address the text holds just the bracketed name; if the interfaces cannot
// be listed it is empty.
std::string LocalAddress() {
  std::string address;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return address;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface may have no address at all, so the pointer is tested before its family is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
    if (std::string(text).rfind("127.", 0) == 0) continue;
    address = text;
    break;
  }
  ::freeifaddrs(list);
  // The buffer starts as zeros and its last byte is kept out of the call, so a name cut to fit
  // still ends in a zero.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  return address + " (" + host + ")";
}

// The limits match the octets that RangeAddresses accepts, so what remains for the search to
// refuse is a last address below the first.
ui::NumberEdit* OctetEdit(ui::Control& parent, const char* name, int value) {
  ui::NumberEdit* e = parent.Add<ui::NumberEdit>(name, value);
  e->SetDecimals(0);
  e->SetRange(0, 254);
  e->SetWidth(50);
  return e;
}

int Octet(const ui::NumberEdit& e) { return static_cast<int>(e.Value()); }

// The IPv4 addresses of a name or address; empty when it does not resolve.
std::vector<std::string> Ipv4Addresses(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // With one socket type asked for, getaddrinfo does not repeat an address for each type it knows.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::vector<std::string> out;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return out;
  for (addrinfo* a = found; a; a = a->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
    out.push_back(text);
  }
  ::freeaddrinfo(found);
  return out;
}

}  // namespace

TfrmMainDravik::TfrmMainDravik(ScanOptions options) : ui::Form("TfrmMainDravik"), options_(options) {
  SetCaption("Registro de Dispositivos ZKSoftware " + TraeVersion());
  SetPlacement(ui::Placement::CentreScreen);
  SetWidth(760);
  SetHeight(560);
  mnuArchivoMenu = Add<ui::Menu>("mnuArchivoMenu");
  mnuEstaciones = mnuArchivoMenu->AddItem("mnuEstaciones", "Estaciones");
  mnuSalir = mnuArchivoMenu->AddItem("mnuSalir", "Salir");
  ui::Panel* menuBar = Add<ui::Panel>("pnlMenu", ui::Layout::Row);
  mnuArchivo = menuBar->Add<ui::Button>("mnuArchivo", "Archivo");
  mnuArchivo->SetDropDown(mnuArchivoMenu);
  BuildAppearanceMenu(*menuBar);
  mnuEstaciones->OnClick = [this] { mnuEstacionesClick(); };
  mnuSalir->OnClick = [this] { Close(); };
  pmGrid = Add<ui::Menu>("pmGrid");
  mnuSuprimir = pmGrid->AddItem("mnuSuprimir", "Suprimir");
  grdTerminales = Add<ui::Grid>("grdTerminales");
  grdTerminales->SetStretch(true);
  grdTerminales->SetContextMenu(pmGrid);
  // Station must stay the first column: mnuSuprimirClick reads the number to delete from cell 0.
  // Refresh fills the values in this same order.
  for (const char* c : {"Estación", "Descripción", "IP", "Modelo", "Serial"}) grdTerminales->AddColumn(ui::Column{c, c});
  pgcPrincipal = Add<ui::PageControl>("pgcPrincipal");
  BuildAutomaticPage();
  BuildManualPage();
  tsMensajes = pgcPrincipal->AddPage("tsMensajes", "Mensajes");
  lstMensajes = tsMensajes->Add<ui::ListBox>("lstMensajes");
  ui::Panel* status = Add<ui::Panel>("pnlStatus", ui::Layout::Row);
  lblStatus = status->Add<ui::Label>("lblStatus");
  lblStatus->SetStretch(true);
  pbProgreso = status->Add<ui::ProgressBar>("pbProgreso");
  pnlConexion = Add<ui::Label>("pnlConexion");
  mnuSuprimir->OnClick = [this] { mnuSuprimirClick(); };
  OnClose = [this](ui::CloseAction&) {
    // Stops handing out hosts but does not wait for running probes; the destructor does that.
    scan_.Cancel();
    if (ui::Backend* backend = ui::CurrentBackendOrNull()) backend->Quit();
  };
  // Runs after the pages and the status row are built, since it sets their state and may fill the
  // grid.
  FormCreate();
}

// The flag is cleared first, so a result already posted finds it false and does not touch the
// window. The workers are then joined while the members that their callback uses still exist.
TfrmMainDravik::~TfrmMainDravik() {
  *alive_ = false;
  scan_.Cancel();
  scan_.Wait();
}

void TfrmMainDravik::BuildAppearanceMenu(ui::Panel& menuBar) {
  mnuAparienciaMenu = Add<ui::Menu>("mnuAparienciaMenu");
  mnuPestanas = mnuAparienciaMenu->AddItem("mnuPestanas", "Pestañas");
  struct Side {
    // A reference to the member pointer, so the loop below stores the new item in the window's own
    // field.
    ui::MenuItem*& item;
    const char* name;
    const char* caption;
    const char* word;
  } sides[] = {{mnuTabArriba, "mnuTabArriba", "Arriba", "Top"},
               {mnuTabAbajo, "mnuTabAbajo", "Abajo", "Bottom"},
               {mnuTabDerecha, "mnuTabDerecha", "Derecha", "Right"},
               {mnuTabIzquierda, "mnuTabIzquierda", "Izquierda", "Left"}};
  for (Side& s : sides) {
    s.item = mnuPestanas->AddItem(s.name, s.caption);
    // The word is copied into the handler because the array of sides ends with this method.
    s.item->OnClick = [this, word = std::string(s.word)] { RegTabPosition(word); };
  }
  mnuApariencia = menuBar.Add<ui::Button>("mnuApariencia", "Apariencia");
  mnuApariencia->SetDropDown(mnuAparienciaMenu);
}

// Stores the English word and not the caption; FormCreate reads it back and turns it into a
// position with the same function.
void TfrmMainDravik::RegTabPosition(const std::string& sPosition) {
  pgcPrincipal->SetPosition(ui::TabPositionOfWord(sPosition));
  // A failed write is not reported: the tabs stay where the operator put them.
  WriteRegistryString(kRegistryKey, "Tab", sPosition);
}

void TfrmMainDravik::BuildAutomaticPage() {
  tsAutomatico = pgcPrincipal->AddPage("tsAutomatico", "Automático");
  ui::Panel* range = tsAutomatico->Add<ui::Panel>("pnlRango", ui::Layout::Row);
  range->Add<ui::Label>("lblRango", "Rango de direcciones");
  edOcteto1 = OctetEdit(*range, "edOcteto1", 192);
  edOcteto2 = OctetEdit(*range, "edOcteto2", 168);
  edOcteto3 = OctetEdit(*range, "edOcteto3", 1);
  edPrimero = OctetEdit(*range, "edPrimero", 1);
  range->Add<ui::Label>("lblA", "a");
  edUltimo = OctetEdit(*range, "edUltimo", 254);
  ui::Panel* key = tsAutomatico->Add<ui::Panel>("pnlPassword", ui::Layout::Row);
  key->Add<ui::Label>("lblPassword", "Password:");
  edPassword = key->Add<ui::Edit>("edPassword");
  edPassword->SetPassword(true);
  btnBuscar = key->Add<ui::Button>("btnBuscar", "Buscar");
  btnCancelar = key->Add<ui::Button>("btnCancelar", "Cancelar");
  lblIPLocal = tsAutomatico->Add<ui::Label>("lblIPLocal", "IP Local: " + LocalAddress());
  btnBuscar->OnClick = [this] { btnBuscarClick(); };
  btnCancelar->OnClick = [this] { btnCancelarClick(); };
}

void TfrmMainDravik::BuildManualPage() {
  tsManual = pgcPrincipal->AddPage("tsManual", "Manual");
  ui::Panel* row = tsManual->Add<ui::Panel>("pnlDireccion", ui::Layout::Row);
  row->Add<ui::Label>("lblDireccion", "Dirección IP o Nombre de Dominio");
  edDireccion = row->Add<ui::Edit>("edDireccion");
  edDireccion->SetStretch(true);
  ui::Panel* key = tsManual->Add<ui::Panel>("pnlPasswordManual", ui::Layout::Row);
  key->Add<ui::Label>("lblPasswordManual", "Password:");
  edPasswordManual = key->Add<ui::Edit>("edPasswordManual");
  edPasswordManual->SetPassword(true);
  btnPing = key->Add<ui::Button>("btnPing", "Ping");
  btnIPaND = key->Add<ui::Button>("btnIPaND", "IP > ND");
  btnNDaIP = key->Add<ui::Button>("btnNDaIP", "ND > IP");
  btnBucarUna = key->Add<ui::Button>("btnBucarUna", "Buscar");
  lstResultados = tsManual->Add<ui::ListBox>("lstResultados");
  btnPing->OnClick = [this] { btnPingClick(); };
  btnIPaND->OnClick = [this] { btnIPaNDClick(); };
  btnNDaIP->OnClick = [this] { btnNDaIPClick(); };
  btnBucarUna->OnClick = [this] { btnBucarUnaClick(); };
}

// Prepares the folders, reads the connection settings, restores skin and tabs, and connects last.
// A failed connection shows a message and leaves the window open with an empty grid.
void TfrmMainDravik::FormCreate() {
  EnsureAppFolder("DB");
  EnsureAppFolder("Bitacora");
  const Settings settings;
  // An installation with the server program keeps the password as it was typed.
  const bool plain = std::filesystem::exists(std::filesystem::path(AppPath()) / kServerProgram);
  try {
    params_ = ReadFirebirdSection(settings, CurrentInstallation().passwordPassphrase, plain);
    // No password stored: the installation's default one, as the main program's login takes it.
    if (!plain && settings.Get("Firebird", "Password").empty())
      params_.password = CurrentInstallation().defaultDbPassword;
  } catch (const std::exception& e) {
    // A password this installation cannot read: the connection fails and says how to mend it.
    RegistraError("Dravik", "Error al leer la contraseña de la DB", e.what());
    // Read again as plain text to keep the other connection settings; what that yields as password
    // is the unreadable stored text, so it is dropped.
    params_ = ReadFirebirdSection(settings, {}, true);
    params_.password.clear();
  }
  ui::ApplySkin(settings.Get("Marvek", "Skin", "Blue"));
  pgcPrincipal->SetPosition(ui::TabPositionOfWord(ReadRegistryString(kRegistryKey, "Tab").value_or("")));
  lblStatus->SetCaption("");
  pbProgreso->SetVisible(false);
  pgcPrincipal->SetActivePageIndex(0);
  if (ConnectDB()) Refresh();
}

// Callers use it as a guard before touching session_. An open session is answered at once, without
// a test of the link; after a failure session_ stays empty, so the next call tries again and
// reports again.
bool TfrmMainDravik::ConnectDB() {
  if (session_) return true;
  try {
    session_ = OpenSession(params_);
    pnlConexion->SetCaption("Conectado a " + params_.database + " | Usuario: " + params_.user);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Dravik", "Error al conectarse a la DB", e.what());
    ui::MessageError("Error al conectarse a " + params_.database + " | Usuario: " + params_.user +
                         "\n\rUse MarvekDBFB para configurar la DB",
                     kTitle);
    return false;
  }
}

void TfrmMainDravik::Refresh() {
  // Cleared before the session is tested, so that old rows do not stay on view when nothing can be
  // read.
  grdTerminales->ClearRows();
  if (!session_) return;
  try {
    // Read in a transaction of its own: one left open would hide what other programs write later.
    soci::transaction tr(*session_);
    soci::rowset<soci::row> rows =
        (session_->prepare << "Select Estacion, Descripcion, IP, Modelo, Serial From Terminales Order By Estacion");
    for (const soci::row& r : rows) {
      std::vector<ui::Value> values{static_cast<long long>(r.get<int>(0))};
      // Columns 1 to 4 are text and may be null, which shows as empty; get would throw on a null,
      // so the indicator is asked first.
      for (std::size_t i = 1; i < 5; ++i)
        values.emplace_back(r.get_indicator(i) == soci::i_null ? std::string() : r.get<std::string>(i));
      grdTerminales->AddRow(std::move(values));
    }
    tr.commit();
    grdTerminales->FitColumns();
    ui::FitSerialColumn(*grdTerminales);
  } catch (const std::exception& e) {
    RegistraError("Dravik", "Error al leer la tabla", e.what());
    ui::MessageError("Error al leer la tabla de Terminales", kTitle);
  }
}

void TfrmMainDravik::btnBuscarClick() {
  std::vector<std::string> hosts =
      RangeAddresses(Octet(*edOcteto1), Octet(*edOcteto2), Octet(*edOcteto3), Octet(*edPrimero), Octet(*edUltimo));
  if (hosts.empty()) return ui::MessageError("Error en el rango de direcciones", kTitle);
  StartSearch(std::move(hosts), edPassword->Text());
}

// A search over a list of one host, with the same messages, counting and recording as a range. The
// text may be a domain name and is passed on unresolved.
void TfrmMainDravik::btnBucarUnaClick() {
  const std::string address = Trim(edDireccion->Text());
  if (address.empty()) return ui::MessageError("Seleccine una IP válida", kTitle);
  StartSearch({address}, edPasswordManual->Text());
}

void TfrmMainDravik::StartSearch(std::vector<std::string> hosts, const std::string& password) {
  // One count per host. The search ends when it reaches zero, which works because the scan calls
  // back for each host it probes, found or not.
  procesos_ = totalProcesos_ = static_cast<int>(hosts.size());
  sharedSerials_.clear();  // those of a replaced search are not asked about
  pgcPrincipal->SetActivePage(*tsMensajes);
  lstMensajes->SetItems({});
  pbProgreso->SetRange(0, totalProcesos_);
  pbProgreso->SetPosition(0);
  pbProgreso->SetVisible(true);
  lblStatus->SetCaption("Por checar " + std::to_string(procesos_) + " nodos de " + std::to_string(totalProcesos_));
  // Kept as text for the registry, while the scan needs a number: a key that is not numeric
  // becomes 0, which stands for none.
  scanPassword_ = Trim(password);
  ScanOptions options = options_;
  options.commKey = ToIntDef(scanPassword_, 0);
  std::weak_ptr<bool> alive = alive_;
  // The probes hand their results to the window thread; those of an earlier search are dropped there.
  currentScan_ = scan_.Start(std::move(hosts), options, [this, alive](int scan, const ProbeResult& result) {
    // The result is copied into the posted call, because the worker's own one is gone by the time
    // the window thread gets to it.
    ui::CurrentBackend().Post([this, alive, scan, result] {
      if (auto a = alive.lock(); a && *a) Handle(scan, result);
    });
  });
}

void TfrmMainDravik::btnCancelarClick() {
  // Zero means that no search is under way, so there is nothing to stop or to redraw.
  if (procesos_ == 0) return;
  scan_.Cancel();
  procesos_ = 0;
  // Scan numbers start at 1, so 0 matches none and results still on their way are dropped by
  // Handle.
  currentScan_ = 0;
  sharedSerials_.clear();
  pbProgreso->SetVisible(false);
  lblStatus->SetCaption("Cancelado");
  // Terminals recorded before the cancelling stay in the registry, and the grid is read again to
  // show them.
  Refresh();
}

void TfrmMainDravik::Handle(int scan, const ProbeResult& result) {
  // Has to come before the count: a late result of a replaced search would otherwise shorten the
  // current one.
  if (scan != currentScan_) return;
  if (result.found) {
    AddMessage("Respondiendo desde " + result.ip + " en " + std::to_string(result.milliseconds) + " msecs");
    // The serial is the key by which a found terminal is looked up, so one without a serial is
    // announced in the messages but not recorded.
    if (!Trim(result.serial).empty() && ConnectDB())
      Record({result.ip, options_.port, result.modelo, Trim(result.serial), scanPassword_});
  }
  // Also for hosts where no terminal was found, or the count would not reach zero.
  CountDown();
}

void TfrmMainDravik::AddMessage(const std::string& line) {
  std::vector<std::string> items = lstMensajes->Items();
  items.push_back(line);
  lstMensajes->SetItems(std::move(items));
}

// Needs an open session; Handle calls ConnectDB first. A serial stored with the same address, or
// not stored at all, goes to the registry, which updates or inserts. If station 3 holds the serial
// under another address, nothing is written and the pair waits for the end of the search.
void TfrmMainDravik::Record(const FoundTerminal& found) {
  TerminalRegistry registry(*session_);
  // An empty answer also covers a failed read; the registry's Record then looks the serial up
  // itself and writes nothing if that fails too.
  if (const auto holder = registry.EstacionDeSerial(found.serial); holder && holder->second != found.ip) {
    // Two terminals cannot share a serial: the row stays until the operator says which address is right.
    AddMessage("La terminal de " + found.ip + " tiene el mismo número de serie que la Estación " +
               std::to_string(holder->first) + " (" + holder->second + ")");
    sharedSerials_.push_back({found, holder->first, holder->second});
    return;
  }
  registry.Record(found);
}

void TfrmMainDravik::AskAboutSharedSerials() {
  std::vector<SharedSerial> pending;
  // The list is moved to a local one first, so the loop does not depend on the member while a
  // question is open.
  pending.swap(sharedSerials_);
  for (const SharedSerial& s : pending) {
    const std::string question = "La terminal de " + s.found.ip + " tiene el mismo número de serie que la Estación " +
                                 std::to_string(s.estacion) + " (" + s.ip + ").\n¿Desea cambiar la IP de la Estación " +
                                 std::to_string(s.estacion) + " a " + s.found.ip + "?";
    if (ui::AskYesNo(question, kTitle, ui::Answer::No) == ui::Answer::Yes && ConnectDB())
      TerminalRegistry(*session_).UpdateEstacion(s.found);
  }
}

// With 10 hosts and 4 left the bar stands at 6. The last result hides it and closes the search.
void TfrmMainDravik::CountDown() {
  --procesos_;
  pbProgreso->SetPosition(totalProcesos_ - procesos_);
  if (procesos_ > 0) {
    lblStatus->SetCaption("Por checar " + std::to_string(procesos_) + " nodos de " + std::to_string(totalProcesos_));
    return;
  }
  pbProgreso->SetVisible(false);
  lblStatus->SetCaption("Fin");
  // Asked before the grid is read again, so that accepted address changes are already in what it
  // shows.
  AskAboutSharedSerials();
  Refresh();
}

void TfrmMainDravik::mnuSuprimirClick() {
  const int row = grdTerminales->FocusedRow();
  // The row is checked before ConnectDB, so a click with no row in focus does not attempt a
  // connection.
  if (row < 0 || row >= grdTerminales->RowCount() || !ConnectDB()) return;
  const int estacion = static_cast<int>(ui::ValueToInt(grdTerminales->Cell(row, 0)));
  if (ui::AskYesNo("¿Desea suprimir este registro de la DB?", kTitle, ui::Answer::No) != ui::Answer::Yes) return;
  // The row leaves the grid once the database has confirmed the deletion, which saves reading the
  // table again.
  if (TerminalRegistry(*session_).DeleteEstacion(estacion))
    grdTerminales->DeleteRow(row);
  else
    ui::MessageError("Error al suprimir la estación, consulte la bitácora", kTitle);
}

void TfrmMainDravik::mnuEstacionesClick() {
  {
    // Without a connection the form gets a null session and opens all the same; reading model and
    // serial from a terminal needs no database.
    TfrmEstaciones form(ConnectDB() ? session_.get() : nullptr);
    form.ShowModal();
  }
  // The form may have added, changed or deleted stations, so the grid is read again after it has
  // closed.
  if (ConnectDB()) Refresh();
}

void TfrmMainDravik::btnIPaNDClick() {
  const std::string address = Trim(edDireccion->Text());
  if (address.empty()) return ui::MessageInformation("No hay una IP válida", kTitle);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  char host[NI_MAXHOST] = {};
  // inet_pton answers 1 for a well-formed IPv4 address, so a name typed here ends as unknown.
  // NI_NAMEREQD makes getnameinfo fail when the address has no name, where it would otherwise give
  // back the address as text.
  const bool named =
      ::inet_pton(AF_INET, address.c_str(), &in.sin_addr) == 1 &&
      ::getnameinfo(reinterpret_cast<sockaddr*>(&in), sizeof in, host, sizeof host, nullptr, 0, NI_NAMEREQD) == 0;
  AddResult(named ? std::string(host) : "Desconocido Host " + address);
}

void TfrmMainDravik::btnNDaIPClick() {
  const std::string name = Trim(edDireccion->Text());
  if (name.empty()) return ui::MessageInformation("No hay un URL válido", kTitle);
  const std::vector<std::string> addresses = Ipv4Addresses(name);
  if (addresses.empty()) return AddResult("Desconocido Host " + name);
  // A name may have several addresses; each gets a line of its own.
  for (const std::string& a : addresses) AddResult(a);
}

void TfrmMainDravik::AddResult(const std::string& line) {
  std::vector<std::string> items = lstResultados->Items();
  items.push_back(line);
  lstResultados->SetItems(std::move(items));
}

// Reachability as the scan sees it: a TCP connection to the terminal port
// (an ICMP echo needs privileges this program does not have).
void TfrmMainDravik::btnPingClick() {
  const std::string name = Trim(edDireccion->Text());
  if (name.empty()) return ui::MessageInformation("No hay una IP válida", kTitle);
  AddResult("Resolviendo host " + name);
  const std::vector<std::string> addresses = Ipv4Addresses(name);
  if (addresses.empty()) return AddResult("Desconocido Host " + name);
  // The first address is the one tested, even when the name has several. The list was checked for
  // being empty just above, which front requires.
  const std::string& ip = addresses.front();
  const std::string port = std::to_string(options_.port);
  AddResult("Haciendo ping a " + name + " en el puerto " + port);
  ui::WaitCursor wait;
  // Started after the name is resolved, so the time shown is that of the connection alone.
  const auto start = std::chrono::steady_clock::now();
  zkem::TcpLink link;
  // Runs on the window thread, which waits up to the connection time-out of the scan options, 1500
  // ms by default.
  if (!link.Connect(ip, options_.port, options_.connectTimeout))
    return AddResult("No se puede hacer ping con (" + ip + ") : no acepta conexiones en el puerto " + port);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  AddResult("Respuesta desde " + ip + ": puerto " + port + " tiempo=" + std::to_string(ms.count()) + "ms");
}

}  // namespace marvek::discovery
