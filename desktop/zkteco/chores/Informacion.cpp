/*
 * Reads identification, versions, counters and capacities from each ticked terminal and shows them
 * in the batch's own grid, on the row of that terminal. The table kItems drives both ends: it
 * creates the numeric columns once the terminals are loaded and later names the status item to
 * read for each of them. Cells are found by column name, so the columns must exist before a read
 * can show anything.
 */
#include "Informacion.h"

#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Información";
constexpr int kConceptoInformacion = 51;
// A terminal without faces may report nonsense for them.
constexpr int kMaxFaces = 10000;

struct StatusItem {
  const char* name;
  const char* caption;
  int item;
  bool faces;
};
// The array order is the column order in the grid. The name is the key that ties a column to its
// value, so it must be unique; the item is the number passed to GetDeviceStatus. A new counter
// needs only a new entry here.
constexpr StatusItem kItems[] = {
    {"Administradores", "Administradores", 1, false}, {"Usuarios", "Usuarios", 2, false},
    {"Huellas", "Huellas", 3, false},                 {"Passwords", "Passwords", 4, false},
    {"Rostros", "Rostros", 21, true},                 {"Logs", "Logs", 5, false},
    {"Checadas", "Checadas", 6, false},               {"CapHuellas", "Cap. Huellas", 7, false},
    {"CapUsuarios", "Cap. Usuarios", 8, false},       {"CapRostros", "Cap. Rostros", 22, true},
    {"CapChecadas", "Cap. Checadas", 9, false},       {"HuellasQueQuedan", "Huellas que quedan", 10, false},
    {"UsuariosQueQuedan", "Usuarios que quedan", 11, false}, {"ChecadasQueQuedan", "Checadas que quedan", 12, false},
};

}  // namespace

TfrmInformacion::TfrmInformacion(ZkHost host) : ui::Form("TfrmInformacion"), batch(*this, host, kModule) {
  SetCaption("Leer información básica de las terminales");
  SetWidth(1100);
  SetHeight(600);
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnRefresh = buttons->Add<ui::Button>("btnRefresh", "   Leer información");
  AddGridExports(*buttons, *batch.gcTerminales, "Marvek Server, Información de Terminales");
  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  OnResize = [this] { batch.gcTerminales->FitColumns(); };
  InitDatos();
}

// Without a terminal list no columns are added. They come after batch.InitDatos, so they follow
// the columns the batch set up.
void TfrmInformacion::InitDatos() {
  if (!batch.InitDatos("Error al abrir la tabla de Terminales")) return;
  AddInformationColumns();
  batch.gcTerminales->FitColumns();
}

void TfrmInformacion::AddInformationColumns() {
  ui::Grid& grid = *batch.gcTerminales;
  grid.AddColumn({.name = "Firmware", .caption = "Firmware"});
  grid.AddColumn({.name = "SDK", .caption = "SDK"});
  // A template for the numeric columns: the lambda below copies it and fills in only name and
  // caption.
  const ui::Column number{.name = {}, .caption = {}, .kind = ui::ColumnKind::Number, .alignment = ui::Alignment::Centre};
  auto numeric = [&](const char* name, const char* caption) {
    ui::Column c = number;
    c.name = name;
    c.caption = caption;
    grid.AddColumn(c);
  };
  numeric("VerAlgoritmo", "Ver. Algoritmo");
  for (const StatusItem& item : kItems) numeric(item.name, item.caption);
}

// A column the grid does not have gives a negative index and the value is dropped, so a read still
// works when AddInformationColumns did not run.
void TfrmInformacion::Put(int row, const std::string& column, ui::Value value) {
  const int index = batch.TraeNumColumn(column);
  if (index >= 0) batch.gcTerminales->SetCell(row, index, std::move(value));
}

// The columns are fitted whatever the outcome, since a cancelled or failed batch may have filled
// some rows; the audit event needs Done.
void TfrmInformacion::btnRefreshClick() {
  const BatchOutcome outcome =
      batch.Run("Leyendo información...", *btnRefresh, [this](const BatchTerminal& t) { return ChoreStatusText(LeeTerminal(t)); });
  if (outcome == BatchOutcome::Done) batch.State().RegBitacora(kConceptoInformacion, "");
  batch.gcTerminales->FitColumns();
}

// Fills the row piece by piece, so after an exception the cells already written stay and the code
// is kChoreError.
int TfrmInformacion::LeeTerminal(const BatchTerminal& t) {
  zkem::TerminalConnection connection(batch.NewSdk());
  if (const auto failed = batch.Open(connection, t, kChoreProtegida)) return *failed;
  zkem::TCZKEM& sdk = connection.Sdk();
  try {
    std::string modelo, serial;
    sdk.GetProductCode(1, modelo);
    if (Trim(modelo).empty()) modelo = "SinModelo";
    sdk.GetSerialNumber(1, serial);
    connection.Lock();
    ui::Grid& grid = *batch.gcTerminales;
    grid.SetCell(t.row, TerminalBatch::kModelo, modelo);
    grid.SetCell(t.row, TerminalBatch::kSerial, serial);
    std::string firmware, sdkVersion, algorithm;
    sdk.GetFirmwareVersion(1, firmware);
    sdk.GetSDKVersion(sdkVersion);
    sdk.GetSysOption(1, "~ZKFPVersion", algorithm);
    Put(t.row, "Firmware", firmware);
    Put(t.row, "SDK", sdkVersion);
    // Only an answer that reads as 10 shows 10. A blank answer, text that is no number, or any
    // other number shows 9.
    Put(t.row, "VerAlgoritmo", static_cast<long long>(zkem::WholeNumber(Trim(algorithm)).value_or(0) == 10 ? 10 : 9));
    for (const StatusItem& item : kItems) {
      // Starts again at 0 for each item, so no count carries over from the previous one.
      int value = 0;
      sdk.GetDeviceStatus(1, item.item, value);
      // Applies only to the items marked as faces: 10000 is still shown, 10001 becomes 0, while a
      // punch count of 50000 stays as it is.
      if (item.faces && value > kMaxFaces) value = 0;
      Put(t.row, item.name, static_cast<long long>(value));
    }
    connection.End(true);
    return kChoreOk;
  } catch (const std::exception& e) {
    batch.LogFailure(e.what());
    connection.End(true);
    return kChoreError;
  }
}

}  // namespace marvek::zkteco
