/*
 * Fills a grid with the terminals a BatchSource selects and runs a window's work over the ticked
 * rows, one after another on the calling thread. InitDatos connects and loads the list that Run
 * later walks. Run turns a ticked row into a BatchTerminal, passes it to the work and stores the
 * returned text as the row's status. The work can call Open, which fetches the station's key first
 * and then connects. Cells are addressed by the header's column constants, so the order in which
 * columns are added must match them.
 */
#include "TerminalBatch.h"

#include "Bitacora.h"
#include "Text.h"
#include "TickList.h"
#include "TerminalKey.h"
#include "ToolkitGridExport.h"
#include "ZkDb.h"

namespace marvek::zkteco {

std::string ChoreStatusText(int code) {
  switch (code) {
    case kChoreOk: return "OK";
    case kChoreSinConexion: return "Sin conexión";
    case kChoreProtegida: return "Terminal Protegida por password";
    default: return "Error";
  }
}

BatchSource NetworkTerminals() {
  BatchSource source = RegistryTerminals();
  // The key look-up stays the registry's; the select and the captions are replaced. Firebird's
  // containing ignores case, so an address such as 'usb0' is left out too, and so is a null IP,
  // for which the test is unknown.
  source.sql = "select Estacion, Descripcion, IP, Port, Modelo, Serial from Terminales "
               "where IP not containing 'USB' order by Estacion";
  source.captions = {"Estacion", "Descripción Estación", "IP", "Port", "Modelo", "Serial"};
  return source;
}

BatchSource RegistryTerminals() {
  return {"select Estacion, Descripcion, IP, Port, Modelo, Serial from Terminales order by Estacion",
          {"Estación", "Descripción", "IP", "Port", "Modelo", "Serial"},
          [](soci::session& db, int estacion) { return RequiredKeyText(db, estacion); }};
}

TerminalBatch::TerminalBatch(ui::Control& parent, const ZkHost& host, std::string moduleWord, BatchSource source)
    : host_(host), module_(std::move(moduleWord)), source_(std::move(source)) {
  ui::Panel* bar = parent.Add<ui::Panel>("pnlSeleccion", ui::Layout::Row);
  cbSelTerminales = bar->Add<ui::CheckBox>("cbSelTerminales", "Sel");
  btnCancelar = bar->Add<ui::Button>("btnCancelar", "Cancelar");
  gcTerminales = parent.Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  pnlStatus = parent.Add<ui::Label>("pnlStatus");
  WireTicks(*cbSelTerminales, *gcTerminales, kSel);
  // The click just raises the flag, which Run reads at the next ticked row. The handler holds
  // this, so the batch must stay at its address while the button lives.
  btnCancelar->OnClick = [this] { bCancelar = true; };
}

bool TerminalBatch::InitDatos(const std::string& failureText, const std::string& failureModule) {
  if (!host_.state.ConnectDB()) return false;
  if (OpenDataTerminales()) {
    gcTerminales->FitColumns();
    return true;
  }
  EscribeBitacora(BitacoraEvento({failureModule.empty() ? module_ : failureModule, failureText}));
  return false;
}

bool TerminalBatch::OpenDataTerminales() {
  gcTerminales->Clear();
  gcTerminales->AddColumn({.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
  gcTerminales->AddColumn({.name = "columnStatus", .caption = "Status", .width = 60});
  static const char* kNames[] = {"Estacion", "Descripcion", "IP", "Port", "Modelo", "Serial"};
  // These six land in columns 2 to 7, kEstacion to kSerial, in the order of the select. A source
  // needs six captions: at() throws on a missing one, outside the try below.
  for (int i = 0; i < 6; ++i) gcTerminales->AddColumn({.name = kNames[i], .caption = source_.captions.at(i)});
  try {
    const Rows rows = Select(host_.state.Session(), source_.sql);
    for (const auto& values : rows.values) {
      // A bool tick and an empty status go ahead of the selected values, so the station, first in
      // the select, sits in cell 2. Run and Ticked read the tick with std::get<bool>, which throws
      // on another type.
      std::vector<ui::Value> row = {false, std::string()};
      row.insert(row.end(), values.begin(), values.end());
      gcTerminales->AddRow(std::move(row));
    }
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(module_, "Error al leer la tabla", e.what()));
    return false;
  }
}

int TerminalBatch::TraeNumColumn(const std::string& name) const {
  for (int i = 0; i < gcTerminales->ColumnCount(); ++i)
    if (ToLowerAscii(gcTerminales->ColumnAt(i).name) == ToLowerAscii(name)) return i;
  // A value never lands in a column it does not belong to.
  EscribeBitacora(BitacoraEvento({module_, "No existe la columna " + name}));
  return -1;
}

std::optional<int> TerminalBatch::TraePassword(int estacion) const {
  try {
    return zkem::CommKeyOf(source_.storedKey(host_.state.Session(), estacion));
  } catch (const std::exception& e) {
    // Tried without its key the terminal would only refuse, or take a key it should not need.
    EscribeBitacora(BitacoraError(module_, kClaveIlegibleText, e.what()));
    Status(kClaveIlegibleText);
    return std::nullopt;
  }
}

std::optional<int> TerminalBatch::Open(zkem::TerminalConnection& connection, const BatchTerminal& t,
                                       int protectedCode) const {
  const std::optional<int> key = TraePassword(t.estacion);
  if (!key) return kChoreError;
  // An empty result means connected, so a caller treats a value as the failure. With protectedCode
  // 4, a refused key gives 4 and another connection failure gives 3.
  if (connection.Open(t.ip, t.port, *key)) return std::nullopt;
  Status(zkem::ReaderFailureText(connection.ErrorCode()));
  return connection.KeyRefused() ? protectedCode : kChoreSinConexion;
}

BatchTerminal TerminalBatch::TerminalOf(int row) const {
  return {row, Trim(ui::ValueText(gcTerminales->Cell(row, kIP))),
          static_cast<int>(ui::ValueToInt(gcTerminales->Cell(row, kPort))),
          static_cast<int>(ui::ValueToInt(gcTerminales->Cell(row, kEstacion)))};
}

std::vector<BatchTerminal> TerminalBatch::Ticked() const {
  std::vector<BatchTerminal> ticked;
  for (int row = 0; row < gcTerminales->RowCount(); ++row)
    if (std::get<bool>(gcTerminales->Cell(row, kSel))) ticked.push_back(TerminalOf(row));
  return ticked;
}

void TerminalBatch::LogFailure(const std::string& error) const {
  EscribeBitacora(BitacoraEvento({module_, "MarvekServer", error}));
}

BatchOutcome TerminalBatch::Run(const std::string& startText, ui::Button& runButton,
                                const std::function<std::string(const BatchTerminal&)>& work) {
  Status("");
  // A click left over from before the run would otherwise cancel it at the first ticked row.
  bCancelar = false;
  std::optional<ui::WaitCursor> wait(std::in_place);
  Status(startText);
  ui::ProcessMessages();
  runButton.SetEnabled(false);
  // The destructor enables the button again on each way out, whether by return or by exception.
  struct Enable {
    ui::Button& b;
    ~Enable() { b.SetEnabled(true); }
  } enable{runButton};
  int ticked = 0;
  try {
    for (int row = 0; row < gcTerminales->RowCount(); ++row) {
      if (!std::get<bool>(gcTerminales->Cell(row, kSel))) continue;
      ++ticked;
      // Work already under way is not interrupted. A click during the last ticked terminal meets
      // no further check, so that run still ends as Done.
      if (bCancelar) {
        wait.reset();
        Status("Proceso cancelado por el usuario");
        return BatchOutcome::Cancelled;
      }
      gcTerminales->SetCell(row, kStatus, work(TerminalOf(row)));
      gcTerminales->FitColumn(kStatus);
      ui::ProcessMessages();
    }
  } catch (const std::exception& e) {
    // An exception from the work ends the whole run, and the rows after it keep the status they
    // had.
    LogFailure(e.what());
    return BatchOutcome::Failed;
  }
  wait.reset();
  Status(ticked > 0 ? "Proceso concluido" : "Proceso concluido. No se seleccionaron terminales");
  ui::ProcessMessages();
  return ticked > 0 ? BatchOutcome::Done : BatchOutcome::NoneTicked;
}

void AddGridExports(ui::Control& parent, ui::Grid& grid, const std::string& title) {
  ui::Panel* panel = parent.Add<ui::Panel>("pnlExportar", ui::Layout::Row);
  const struct {
    const char* name;
    const char* hint;
    void (*exporta)(const ui::Grid&, const std::string&);
  } buttons[] = {{"btnExportaExcel", "Exporta a Excel", &ExportaGridExcel},
                 {"btnExportaXML", "Exporta a XML", &ExportaGridXML},
                 {"btnExportaTXT", "Exporta a TXT", &ExportaGridTXT},
                 {"btnExportaHTML", "Exporta a HTML", &ExportaGridHTML}};
  for (const auto& b : buttons) {
    // Skips the ten letters of "btnExporta", so "btnExportaExcel" gives the text "Excel". A new
    // name needs the same prefix.
    ui::Button* button = panel->Add<ui::Button>(b.name, std::string(b.name + 10));
    button->SetHint(b.hint);
    // The grid is held by reference and must outlive the button. The title and the function
    // pointer are copied, since the originals may be gone when a click comes.
    button->OnClick = [&grid, title, exporta = b.exporta] { exporta(grid, title); };
  }
}

}  // namespace marvek::zkteco
