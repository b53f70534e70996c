/*
 * Opens the door of one access terminal on request and keeps the window responsive while the door
 * is held open. Choosing a zone refills the grid through OpenDataTerminalesZA; a press on the
 * button cell leads to AbrirClick, which reads station, address and port from the row and calls
 * AbrePuerta. That method obtains the communication key, connects and hands the live connection to
 * Unlock, which sends the signal, waits and closes. The select, the AddColumn calls and the
 * constants kPuerta to kSerial share one column order, so all three must change together.
 */
#include "MarvekManual.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Bitacora.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"
#include "ZkRecords.h"
#include "ZoneList.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Marvek Manual";
// Names the log lines about loading zones and their terminals; kModule names those about opening a
// door.
constexpr const char* kListModule = "Asignar Terminales a Zonas de Marvek";
constexpr int kConceptoTerminales = 48;  // "Accedió a la Opción Terminales"
constexpr int kMaxDelay = 30;

// Waits without freezing the window: events run, then the thread sleeps 20 ms, until the deadline.
// A wait of 5 seconds takes at most 250 rounds. The steady clock keeps a change of the system time
// from stretching or cutting the wait; with 0 seconds the loop body does not run.
void PumpFor(int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    ui::ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

// Espera starts as PumpFor but is a public member, so the wait can be replaced without touching
// Unlock.
TfrmMarvekManual::TfrmMarvekManual(ZkHost host) : ui::Form("TfrmMarvekManual"), Espera(PumpFor), host_(std::move(host)) {
  SetCaption("Marvek Manual");
  SetWidth(860);
  SetHeight(480);
  ui::Panel* r = Add<ui::Panel>("pnlZona", ui::Layout::Row);
  r->Add<ui::Label>("lblZonasMarvek", "Zona de Marvek: ");
  cbZonasMarvek = r->Add<ui::ComboBox>("cbZonasMarvek");
  r->Add<ui::Label>("lblDelay", "Tiempo de Apertura en Seg.");
  edDelay = r->Add<ui::NumberEdit>("edDelay", 5);
  edDelay->SetDecimals(0);
  edDelay->SetRange(0, kMaxDelay);
  gcZonasMarvek = Add<ui::Grid>("gcZonasMarvek");
  gcZonasMarvek->SetStretch(true);
  gcZonasMarvek->SetSortable(false);
  pnlStatus = Add<ui::Label>("pnlStatus");

  // While InitDatos fills the list bInit is true, so changes made by the filling do not query the
  // terminals of a half-loaded list.
  cbZonasMarvek->OnChange = [this] {
    if (!bInit) OpenDataTerminalesZA();
  };
  gcZonasMarvek->OnCellButtonClick = [this](int, int column) {
    if (column == kPuerta) AbrirClick();
  };
  pnlStatus->SetCaption("");
  InitDatos();
  if (!cbZonasMarvek->Items().empty()) cbZonasMarvek->SetItemIndex(0);
  ui::ProcessMessages();
}

void TfrmMarvekManual::InitDatos() {
  if (!host_.state.ConnectDB()) return;
  bInit = true;
  if (!LoadZoneList(host_.state.Session(), *cbZonasMarvek, kListModule))
    EscribeBitacora(BitacoraEvento({kListModule, "Error al leer el catálogo de ZonasMarvek"}));
  bInit = false;
  if (!OpenDataTerminalesZA()) EscribeBitacora(BitacoraEvento({kListModule, "Error al abrir la tabla de ZonasMarvek"}));
}

bool TfrmMarvekManual::OpenDataTerminalesZA() {
  try {
    // The left join keeps a station assigned to the zone even when Terminales has no row for it;
    // its address and port are then null.
    const Rows rows = Select(host_.state.Session(),
                             "select cast('Abrir' as varchar(5)) as Puerta, Z.Estacion, T.Descripcion, T.IP, T.Port, "
                             "T.Modelo, T.Serial from ZonasTerminal Z left join Terminales T on T.Estacion = Z.Estacion "
                             "where Z.ClaveZA = :ClaveZA order by Z.Estacion",
                             GetClaveZA());
    // Cleared only after the select has succeeded, so a failed read leaves the previous rows on
    // screen.
    gcZonasMarvek->Clear();
    gcZonasMarvek->AddColumn({.name = "Puerta", .caption = "Abrir Puerta ", .kind = ui::ColumnKind::Button});
    gcZonasMarvek->AddColumn({.name = "Estacion", .caption = "Estación", .kind = ui::ColumnKind::Number});
    gcZonasMarvek->AddColumn({.name = "Descripcion", .caption = "Descripción"});
    gcZonasMarvek->AddColumn({.name = "IP", .caption = "IP "});
    gcZonasMarvek->AddColumn({.name = "Port", .caption = "Puerto", .kind = ui::ColumnKind::Number});
    gcZonasMarvek->AddColumn({.name = "Modelo", .caption = "Modelo "});
    gcZonasMarvek->AddColumn({.name = "Serial", .caption = "Serial "});
    gcZonasMarvek->SetRows(rows.values);
    gcZonasMarvek->FitColumns();
    if (gcZonasMarvek->RowCount() > 0) gcZonasMarvek->SetFocusedRow(0);
    // The result tells whether there is at least one row: a zone without terminals gives false,
    // just as a failed read does.
    return gcZonasMarvek->RowCount() > 0;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kListModule, "Error al leer la tabla ZonasMarvek", e.what()));
    ui::MessageError("Error al leer la tabla ZonasMarvek, consulte la bitácora", kModule);
    return false;
  }
}

int TfrmMarvekManual::GetClaveZA() const { return ChosenZone(*cbZonasMarvek); }

void TfrmMarvekManual::AbrirClick() {
  if (gcZonasMarvek->RowCount() == 0) return;
  // A negative FocusedRow means that no row has the focus.
  const int row = gcZonasMarvek->FocusedRow() >= 0 ? gcZonasMarvek->FocusedRow() : 0;
  const int estacion = static_cast<int>(ui::ValueToInt(gcZonasMarvek->Cell(row, kEstacion)));
  const std::string ip = Trim(ui::ValueText(gcZonasMarvek->Cell(row, kIP)));
  const int port = static_cast<int>(ui::ValueToInt(gcZonasMarvek->Cell(row, kPort)));
  // AbrePuerta processes events while it works, so an enabled grid could start a second opening
  // inside the first.
  gcZonasMarvek->SetEnabled(false);
  AbrePuerta(estacion, ip, port);
  gcZonasMarvek->SetEnabled(true);
}

// Gives between 1 and kMaxDelay seconds: 0 becomes 1, and the box is corrected so that the user
// sees the time really used.
int TfrmMarvekManual::Delay() {
  int delay = static_cast<int>(edDelay->IntValue());
  if (delay < 1) {
    delay = 1;
    edDelay->SetValue(1);
  }
  return std::min(delay, kMaxDelay);
}

void TfrmMarvekManual::Failed(int estacion, const std::string& ip, const std::string& text) {
  pnlStatus->SetCaption(text);
  EscribeBitacora(BitacoraEvento({kModule, text, std::to_string(estacion), ip}));
}

void TfrmMarvekManual::AbrePuerta(int estacion, const std::string& ip, int port) {
  pnlStatus->SetCaption("Conectandose a la terminal en " + ip + "...");
  {
    ui::WaitCursor wait;
    // Read before events are processed, so the signal, the wait and the audit text all use the
    // same number even if the box is edited meanwhile.
    const int delay = Delay();
    ui::ProcessMessages();
    try {
      std::string key;
      try {
        // Three cases follow: a key that cannot be read throws and ends here, an empty or blank
        // one connects with 0, and text that is not a whole number is refused before a connection
        // is made.
        key = Trim(RequiredKeyText(host_.state.Session(), estacion));
      } catch (const std::exception& e) {
        return Failed(estacion, ip, std::string(kClaveIlegibleText) + ": " + e.what());
      }
      const std::optional<int> number = key.empty() ? std::optional<int>(0) : zkem::WholeNumber(key);
      if (!number)
        return Failed(estacion, ip, "La clave de comunicación de la terminal no es un número; no se envió la señal");
      zkem::TerminalConnection connection(host_.NewSdk());
      if (!connection.Open(ip, port, *number)) {
        const int code = connection.ErrorCode();
        pnlStatus->SetCaption(connection.KeyRefused()
                                  ? "Terminal protegida por password de seguridad"
                                  : "No se pudo establecer la conexión con la terminal Código de Error = " +
                                        std::to_string(code));
        EscribeBitacora(zkem::FailureLogLine(kModule, code, estacion, ip));
      } else {
        connection.Lock();
        if (!connection.HasAccessControl()) {
          connection.End(false);
          pnlStatus->SetCaption("La terminal no soporta Apertura de Puertas");
          return;
        }
        Unlock(connection, estacion, ip, delay);
      }
    } catch (const std::exception& e) {
      EscribeBitacora(BitacoraError(kModule, "Error al leer los datos de la terminal: " + ip, e.what()));
      ui::MessageError("Error al leer los datos de la terminal: " + ip + "|\r\r" + e.what(), "Marvek Server");
    }
  }
  host_.Status("Operación concluida");
}

void TfrmMarvekManual::Unlock(zkem::TerminalConnection& connection, int estacion, const std::string& ip, int delay) {
  // The same delay goes to the terminal and to Espera below, so the connection stays open for as
  // long as the door was asked to. A refused signal ends the connection at once and leaves no
  // audit event.
  if (!connection.Sdk().ACUnlock(1, delay)) {
    connection.End(false);
    return Failed(estacion, ip, "No se pudo enviar la señal de apertura a " + ip);
  }
  pnlStatus->SetCaption("Enviando la señal de apertura a " + ip + " ...");
  ui::ProcessMessages();
  Espera(delay);
  connection.End(false);
  pnlStatus->SetCaption("Se envió la señal de apertura a " + ip);
  // Reached only after an accepted signal and the full wait.
  host_.state.RegBitacora(kConceptoTerminales, "Abrió la puerta de la estación " + std::to_string(estacion) + " por " +
                                                   std::to_string(delay) + " seg.");
}

}  // namespace marvek::zkteco
