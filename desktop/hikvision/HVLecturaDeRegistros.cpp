/*
 * Shows a window that fetches punches from the ticked HIKVISION terminals for a date range and
 * stores the ones not yet in the database. The read button leads to Lee, which puts the device
 * requests into an HVJob, runs the helper with getRecords and hands records.dat to ReadRecords.
 * There a line is parsed, matched with its terminal and user, looked up in Checadas, given to the
 * calculation engine if new, and shown as a grid row. It all runs inside the click handler, with
 * events pumped during the wait so that the Cancel button can set bCancelar.
 */
#include "HVLecturaDeRegistros.h"

#include "Bitacora.h"
#include "CalculaAsistencia.h"
#include "Clock.h"
#include "Fallos.h"
#include "HVEstaciones.h"
#include "HVFiles.h"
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

constexpr const char* kModule = "Lectura de Registros Manual";
// The verify mode of the word "?": HIKVISION punches carry no verify mode here.
constexpr int kVerificacion = kVerifyModeDesconocido;

}  // namespace

TfrmHVLecturaDeRegistros::TfrmHVLecturaDeRegistros(MainState& state)
    : ui::Form("TfrmHVLecturaDeRegistros"), state_(state) {
  SetCaption("Lectura de Registros HIKVISION");
  SetWidth(1100);
  SetHeight(700);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  cbSelTerminales = top->Add<ui::CheckBox>("cbSelTerminales", "Sel");
  top->Add<ui::Label>("lblFechaINI", "Registros del");
  dtFechaINI = top->Add<ui::DateEdit>("dtFechaINI");
  tmFechaINI = top->Add<ui::TimeEdit>("tmFechaINI");
  tmFechaINI->SetShowSeconds(true);
  top->Add<ui::Label>("lblFechaFIN", "al");
  dtFechaFIN = top->Add<ui::DateEdit>("dtFechaFIN");
  tmFechaFIN = top->Add<ui::TimeEdit>("tmFechaFIN");
  tmFechaFIN->SetShowSeconds(true);
  top->Add<ui::Label>("lblSegundos", "Segundos de Espera: ");
  edSegundos = top->Add<ui::NumberEdit>("edSegundos", kEsperaLectura);
  edSegundos->SetDecimals(0);
  edSegundos->SetRange(kEsperaMinima, 100000);
  btnActualizarDB = top->Add<ui::Button>("btnActualizarDB", "Leer Registros");
  btnCancelar = top->Add<ui::Button>("btnCancelar", "Cancelar");
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  gcRegistros = Add<ui::Grid>("gcRegistros");
  gcRegistros->SetStretch(true);
  pnlStatus = Add<ui::Label>("pnlStatus");

  ConTickAlternable(*gcTerminales);
  cbSelTerminales->OnChange = [this] { MarcaTodas(*gcTerminales, cbSelTerminales->Checked()); };
  btnActualizarDB->OnClick = [this] { btnActualizarDBClick(); };
  btnCancelar->OnClick = [this] { btnCancelarClick(); };

  // FormCreate
  const DateTime today = Today();
  // The proposed range is the whole of today, 00:00:00 to 23:59:59; Fin() adds the last 999
  // milliseconds.
  dtFechaINI->SetDate(ToUiDate(today));
  tmFechaINI->SetTime({0, 0, 0});
  dtFechaFIN->SetDate(ToUiDate(today));
  tmFechaFIN->SetTime({23, 59, 59});
  bCancelar = false;
  // When the connection or the terminal list fails, engine_ stays null, and ReadRecords needs it.
  // The form therefore closes as soon as it is shown, which has to wait for OnShow because the
  // window is not on screen while its constructor runs.
  if (!state_.ConnectDB() || !OpenDataTerminales()) {
    EscribeBitacora(BitacoraStamp() + "|" + kModule + "|Error al abrir la tabla de Terminales");
    ui::ShowMessage("Error al consultar el catálogo de Terminales");
    OnShow = [this] { Close(); };
    return;
  }
  engine_ = std::make_unique<CalculaAsistencia>(state_.Session());
}

// Defined here and not in the header, which only forward-declares CalculaAsistencia: unique_ptr
// needs the complete type to delete engine_.
TfrmHVLecturaDeRegistros::~TfrmHVLecturaDeRegistros() = default;

bool TfrmHVLecturaDeRegistros::OpenDataTerminales() {
  return CargaTerminales(state_, *gcTerminales, true, "Lectura de Registros Manual HIKVISION");
}

// Handling the pending events repaints the label while the click handler is still busy. It also
// lets other clicks in, so callers must expect window state such as bCancelar to change across
// this call.
void TfrmHVLecturaDeRegistros::Status(const std::string& text) {
  pnlStatus->SetCaption(text);
  ui::ProcessMessages();
}

DateTime TfrmHVLecturaDeRegistros::Inicio() const {
  const DateTime d = FromUiDate(dtFechaINI->Date());
  const ui::Time t = tmFechaINI->Time();
  return DateTime::FromParts(d.Year(), d.Month(), d.Day(), t.hour, t.minute, t.second);
}

// The time field stops at whole seconds, so 999 milliseconds are added to take in the whole last
// second: 23:59:59 becomes 23:59:59.999. Inicio() needs no such step.
DateTime TfrmHVLecturaDeRegistros::Fin() const {
  const DateTime d = FromUiDate(dtFechaFIN->Date());
  const ui::Time t = tmFechaFIN->Time();
  return DateTime::FromParts(d.Year(), d.Month(), d.Day(), t.hour, t.minute, t.second, 999);
}

// The result starts with the requested IP and station 0, so a terminal without a row in
// HVTerminales still gives a usable value and its punches are still processed.
TEstacion TfrmHVLecturaDeRegistros::GetEstacion(const std::string& ip) {
  TEstacion found{"", "", ip, 0, ""};
  Lectura(state_, kModule, "Error al leer la tabla HVTerminales", [&] {
    SqlCommand query("Select Serial, Modelo, IP, Estacion, Descripcion From HVTerminales Where IP = :IP");
    query.Bind("IP", ip);
    for (const DbRow& r : query.Rows(state_.Session()))
      found = {ui::ValueText(r[0]), ui::ValueText(r[1]), ui::ValueText(r[2]), static_cast<int>(ui::ValueToInt(r[3])),
               ui::ValueText(r[4])};
  });
  return found;
}

// An ID without a row keeps its number and the name "No Registrado"; the punch is shown and stored
// all the same.
TUser TfrmHVLecturaDeRegistros::GetUser(int id) {
  TUser found{id, "No Registrado"};
  Lectura(state_, kModule, "Error al leer la tabla HVUsuariosTerminal", [&] {
    SqlCommand query("Select ID, Nombre From HVUsuariosTerminal Where ID = :ID");
    query.Bind("ID", id);
    const std::vector<DbRow> rows = query.Rows(state_.Session());
    if (!rows.empty()) found = {static_cast<int>(ui::ValueToInt(rows[0][0])), ui::ValueText(rows[0][1])};
  });
  return found;
}

// The optional is filled once the count has come back, so a failed query stays distinct from a
// count of zero. ReadRecords relies on that: false means store the punch, empty means stop reading
// that terminal.
std::optional<bool> TfrmHVLecturaDeRegistros::existeChecada(int id, const DateTime& fecha) {
  std::optional<bool> exists;
  Lectura(state_, kModule, "Error al consultar la tabla Checadas", [&] {
    SqlCommand query("Select Count(*) as Num From Checadas Where ID = :ID and Fecha = :Fecha ");
    query.Bind("ID", id).Bind("Fecha", fecha.ToTm());
    exists = query.Scalar(state_.Session()) > 0;
  });
  return exists;
}

// The cells follow the column order of kNames in Lee; a column added or moved there must be
// changed here too. The IP shown is the one from the answer line.
void TfrmHVLecturaDeRegistros::AddRow(int id, const std::string& nombre, const DateTime& fecha,
                                      const std::string& status, const std::string& temperatura,
                                      const TEstacion& estacion, const std::string& ip) {
  gcRegistros->AddRow({static_cast<long long>(id), nombre, ToUiMoment(fecha), status, temperatura,
                       static_cast<long long>(estacion.Estacion), estacion.Descripcion, std::string("12"), ip,
                       estacion.Serial, estacion.Modelo});
}

void TfrmHVLecturaDeRegistros::ReadRecords(const std::string& archivo) {
  // A terminal whose punches cannot be checked is read no further: handing
  // them on unchecked would store them twice.
  std::set<std::string> stopped;
  // One load spans all the lines of the file and is confirmed after the last one. An exception
  // inside the loop skips Confirma; other than FalloConfirmacion, it travels up to
  // btnActualizarDBClick, which logs it.
  CargaDeChecadas carga(*engine_);
  try {
    for (const std::string& line : LeeLineas(archivo)) {
      const auto record = ParseRecordAnswer(line);
      if (!record || stopped.count(record->ip)) continue;
      // Without a date the punch can be neither looked up in Checadas nor stored, so the line is
      // logged and the reading goes on with the next.
      if (!record->fecha) {
        EscribeBitacora(
            BitacoraEvento({kModule, "Registro sin fecha válida: " + BitacoraUnaLinea(line)}));
        continue;
      }
      const TEstacion estacion = GetEstacion(record->ip);
      TRecordTerminal terminal;
      terminal.Verificacion = kVerificacion;
      terminal.Serial = estacion.Serial;
      terminal.Modelo = estacion.Modelo;
      terminal.IP = estacion.IP;
      terminal.Estacion = estacion.Estacion;
      const TUser user = GetUser(record->id);
      const auto exists = existeChecada(record->id, *record->fecha);
      if (!exists) {
        stopped.insert(record->ip);
        continue;
      }
      // The row says what became of the punch: one the engine refused (logged there) is not new.
      const bool guardada = *exists || engine_->RegistraChecada(record->id, terminal, *record->fecha, origen::kHikvision);
      // Three outcomes: a punch found in Checadas short-circuits the engine call and shows "Ya hay
      // un registro"; one not found shows "Nuevo" if the engine took it and "Rechazado" if not.
      AddRow(record->id, user.Nombre, *record->fecha, *exists ? "Ya hay un registro" : guardada ? "Nuevo" : "Rechazado",
             record->temperatura, estacion, record->ip);
      // guardada is also true for a punch that was already stored, so reading the same range again
      // still writes its temperature. A rejected punch has no record to update.
      if (guardada && !record->temperatura.empty())
        engine_->UpdateTemperatura(record->id, record->temperatura, *record->fecha);
    }
    carga.Confirma();
  } catch (const FalloConfirmacion&) {
    // Logged where it failed: the rows shown as new are not all stored.
    ErrorBox("No se pudieron guardar los registros leídos, consulte la bitácora");
  }
}

void TfrmHVLecturaDeRegistros::btnActualizarDBClick() {
  if (!RangoDeFechasValido(Inicio(), Fin(), "Marvek Server")) return;
  if (gcTerminales->RowCount() == 0) return InfoBox("No hay terminales en la DB");
  ui::WaitCursor wait;
  // Events are handled while Lee runs, so an enabled button could start a second reading inside
  // the first. The catch below makes sure the code that enables it again is reached.
  btnActualizarDB->SetEnabled(false);
  try {
    Lee();
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraStamp() + "|" + kModule + "|Marvek|" + e.what());
  }
  bCancelar = false;
  btnActualizarDB->SetEnabled(true);
}

void TfrmHVLecturaDeRegistros::Lee() {
  gcRegistros->Clear();
  static const char* kNames[] = {"ID", "Nombre", "Fecha",  "Status", "Temperatura", "Estacion",
                                 "Descripcion", "TipoVerificacion", "IP", "Serial", "Modelo"};
  static const char* kCaptions[] = {"ID", "Nombre", "Fecha", "Status ", "Temperatura ", "Terminal",
                                    "Descripción", "Tipo Verificación", "IP", "Serial", "Modelo"};
  // The count must match the length of both arrays above.
  for (int i = 0; i < 11; ++i) gcRegistros->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
  bCancelar = false;
  Status("Leyendo Registros ...");
  // The job's destructor empties the exchange folder, so records.dat has to be read before this
  // function returns; the early returns free the folder the same way.
  HVJob job;
  if (GetAllDevices(state_, job, *gcTerminales) == 0) return InfoBox("No hay Terminales seleccionados");
  // Cleared right before the wait, since Run watches this same flag through the pointer and a
  // value left set would end the job as cancelled.
  bCancelar = false;
  const JobTexts texts{"Leyendo Registros ...", "Leyendo registros de las terminales seleccionadas. Seg. ",
                       kErrorActualizar, true};
  const JobEnd end = job.Run("getRecords", RangoRegistros(Inicio(), Fin()), texts,
                             static_cast<int>(edSegundos->IntValue()), [this](const std::string& t) { Status(t); },
                             &bCancelar);
  if (end != JobEnd::Answered) return;
  Status(job.Answer());
  // An answer may come without a records file; the grid then keeps its headings and no rows.
  if (job.Exists("records.dat")) ReadRecords(job.PathOf("records.dat"));
  gcRegistros->FitColumns();
}

}  // namespace marvek::hikvision
