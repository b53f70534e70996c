/*
 * Loads the punches of a text file into a database through a session separate from the host's. The
 * click handler checks the input and calls Run, which registers a KVProcesos row, has ReadRecords
 * pass decoded lines to RegistraChecada, and then stores the outcome in that row. run_ gathers the
 * counts for the status line, bCancelar carries the cancel click into the reading loop, and lote_
 * is set while Run reads so that punches are written in batches. The row comes before the first
 * punch because new punches are counted by its number.
 */
#include "LecturaArchivoZK.h"

#include <soci/soci.h>

#include <filesystem>
#include <fstream>

#include "AppPath.h"
#include "Bitacora.h"
#include "ModuleWindow.h"
#include "BloqueoEmpleado.h"
#include "CargaDeChecadas.h"
#include "Clock.h"
#include "Fallos.h"
#include "PushStamp.h"
#include "Text.h"
#include "Tools.h"
#include "TransaccionPorLotes.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kTitle = "Lectura de Archivo ZK";
constexpr const char* kModule = "Lectura de Archivo ZK";
constexpr const char* kOrigen = "Archivo ZK Dat";
constexpr int kTipoProcesoArchivo = 6;
constexpr int kConceptoArchivo = 53;

}  // namespace

TfrmLecturaArchivoZK::TfrmLecturaArchivoZK(ZkHost host, std::function<ConnectionParams()> secondConnection)
    : ui::Form("TfrmLecturaArchivoZK"), host_(std::move(host)), secondConnection_(std::move(secondConnection)) {
  SetCaption("Lectura de Archivo ZK");
  SetWidth(640);
  SetHeight(300);
  ui::Panel* file = Add<ui::Panel>("pnlArchivo", ui::Layout::Row);
  file->Add<ui::Label>("lblArchivo", "Archivo:");
  FilenameEdit = file->Add<ui::Edit>("FilenameEdit");
  FilenameEdit->SetWidth(420);
  btnArchivo = file->Add<ui::Button>("btnArchivo", "...");
  ui::Panel* dates = Add<ui::Panel>("pnlFechas", ui::Layout::Row);
  dates->Add<ui::Label>("lblFechaINI", "Registros del");
  dtFechaINI = dates->Add<ui::DateEdit>("dtFechaINI");
  dates->Add<ui::Label>("lblFechaFIN", "al");
  dtFechaFIN = dates->Add<ui::DateEdit>("dtFechaFIN");
  cbLeerTodos = Add<ui::CheckBox>("cbLeerTodos", "Leer todos los registros almacenados en el Archivo");
  cbLeerTodos->SetHint(
      "No recomendable si la terminal contiene miles de registros ya que la operación puede tardar horas");
  lblTiempo = Add<ui::Label>("lblTiempo");
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnIniciarProceso = buttons->Add<ui::Button>("btnIniciarProceso", "Iniciar proceso");
  btnCancelar = buttons->Add<ui::Button>("btnCancelar", "Cancelar");
  pnlStatus = Add<ui::Label>("pnlStatus");

  btnArchivo->OnClick = [this] {
    const auto chosen = ui::OpenFileDialog(kTitle, {{"Archivos ZK (*.dat)", {"*.dat"}}}, AppPath() + "ArchivosZK");
    if (chosen) FilenameEdit->SetText(*chosen);
  };
  btnIniciarProceso->OnClick = [this] { btnIniciarProcesoClick(); };
  // Only raises a flag; the reading loop stops at the line where it next looks at it, not inside a
  // database call.
  btnCancelar->OnClick = [this] { bCancelar = true; };

  // FormCreate
  const DateTime now = Now();
  // 240 hours are ten days, so the window opens on the range from ten days ago to today.
  dtFechaINI->SetDate(DateOf(now.AddHours(-240)));
  dtFechaFIN->SetDate(DateOf(now));
  lblTiempo->SetCaption("");
  if (!host_.state.ConnectDB()) Close();
}

TfrmLecturaArchivoZK::~TfrmLecturaArchivoZK() = default;

// Opens the session on first use and keeps it. A failed attempt is logged and leaves second_
// empty, so the next call tries again; callers must expect null.
soci::session* TfrmLecturaArchivoZK::Second() {
  if (second_) return second_.get();
  try {
    second_ = OpenSession(secondConnection_());
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al conectar con la base de datos", e.what()));
  }
  return second_.get();
}

// Gives -1 both when there is no session and when the query fails, and Run accepts no number below
// 1.
int TfrmLecturaArchivoZK::NextIDProceso() {
  try {
    soci::session* db = Second();
    if (!db) return -1;
    soci::transaction tr(*db);
    long long next = 0;
    *db << "select gen_id(NumKVProceso, 1) from rdb$database", soci::into(next);
    tr.commit();
    return static_cast<int>(next);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla KVProcesos", e.what()));
    return -1;
  }
}

// The row starts as kRunRegistrado with station 0, and keeps both if the run never reaches
// UpdateProceso. IP, Modelo and Serial all take the origin text because the data comes from a
// file.
bool TfrmLecturaArchivoZK::InsertProceso(int idProceso) {
  try {
    soci::session* db = Second();
    if (!db) return false;
    // Leaving by an exception before commit rolls the transaction back, so a failed statement
    // leaves no open transaction on the shared session.
    soci::transaction tr(*db);
    const std::string origen = kOrigen;
    *db << "insert into KVProcesos (ID_Proceso, ID_Programa, ID_ProgramaDia, TipoProceso, TipoEjecucion, FechaINI, "
           "FechaFIN, Intentos, Status, Estacion, IP, Modelo, Serial) values (:ID_Proceso, 0, 0, :TipoProceso, 0, "
           "current_timestamp, current_timestamp, 1, :Status, 0, :IP, :Modelo, :Serial)",
        soci::use(idProceso), soci::use(kTipoProcesoArchivo), soci::use(kRunRegistrado), soci::use(origen),
        soci::use(origen), soci::use(origen);
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al insertar en la tabla KVProcesos", e.what()));
    return false;
  }
}

bool TfrmLecturaArchivoZK::UpdateProceso(int idProceso, int estacion, int status) {
  try {
    soci::session* db = Second();
    if (!db) return false;
    soci::transaction tr(*db);
    *db << "update KVProcesos set Status = :Status, Estacion = :Estacion, FechaFIN = current_timestamp "
           "where ID_Proceso = :ID_Proceso",
        soci::use(status), soci::use(estacion), soci::use(idProceso);
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al actualizar la tabla KVProcesos", e.what()));
    return false;
  }
}

// Counts the rows stored under this run's number, so it has to follow the last commit. A failed
// count shows as 0 new punches and does not fail the run.
int TfrmLecturaArchivoZK::Nuevos(int idProceso) {
  try {
    soci::session* db = Second();
    if (!db) return 0;
    soci::transaction tr(*db);
    int n = 0;
    *db << "select count(*) from KVChecadas where ID_Proceso = :ID_Proceso", soci::use(idProceso), soci::into(n);
    tr.commit();
    return n;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla KVChecadas", e.what()));
    return 0;
  }
}

// False means this punch alone failed and the file goes on. A failed commit is thrown on to Run,
// because it can take with it punches for which true was already returned: inside a batch, true
// means accepted, not yet committed.
bool TfrmLecturaArchivoZK::RegistraChecada(const PunchFileRecord& r, int idProceso) {
  try {
    soci::session* db = Second();
    if (!db) return false;
    // Builds its bound values afresh on each call and keeps nothing between calls, so it can be
    // repeated for the same punch.
    const auto registra = [&] {
      const std::string origen = kOrigen;
      const std::tm fecha = r.fecha.ToTm();
      const int cero = 0;
      *db << "execute procedure P_R_ASISTENCIA(:ACLAVEEMPLEADO, :AHORACHECADA, :ATIPOCHECADA, :AVERIFICACION, "
             ":AWORKCODE, :ASERIAL, :AMODELO, :AIP, :AESTACION, :AID_PROGRAMA, :AID_PROGRAMADIA, :AID_PROCESO)",
          soci::use(r.clave), soci::use(fecha), soci::use(r.tipoChecada), soci::use(r.verificacion),
          soci::use(r.workCode), soci::use(origen), soci::use(origen), soci::use(origen), soci::use(r.estacion),
          soci::use(cero), soci::use(cero), soci::use(idProceso);
    };
    // With a batch open the punch joins it; otherwise it gets a transaction of its own below.
    if (lote_) {
      RepiteEnConflicto([&] { lote_->EnPunto(registra); });
      return true;
    }
    soci::transaction tr(*db);
    registra();
    tr.commit();
    return true;
  } catch (const FalloConfirmacion&) {
    throw;  // logged; the run lost records and stops
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al actualizar el Programa", e.what()));
    return false;
  }
}

void TfrmLecturaArchivoZK::ShowProgress(const DateTime& start, bool finished) {
  const DateTime now = Now();
  // Minutes are not turned into hours: 3725 seconds show as 62:5.
  const long long seconds = (now.Ms() - start.Ms()) / 1000;
  lblTiempo->SetCaption("Inicio: " + start.Format("HH:mm:ss") + (finished ? " - Fin: " : " - ") + now.Format("HH:mm:ss") +
                        "\t Tiempo transcurrido (minutos:segundos): " + std::to_string(seconds / 60) + ":" +
                        std::to_string(seconds % 60));
}

// Reads run_ as it stands, so Run fills in nuevos and the final errores before calling it.
// Failures are mentioned only when there are some.
std::string TfrmLecturaArchivoZK::CountsText() const {
  std::string text = "Leídos " + std::to_string(run_.leidos) + " de " + std::to_string(run_.total) +
                     (run_.errores ? " con errores. Procesados " : ". Procesados ") + std::to_string(run_.procesados) +
                     ". Nuevos " + std::to_string(run_.nuevos);
  if (run_.fallidos > 0) text += ". Fallidos " + std::to_string(run_.fallidos);
  return run_.cancelado ? "Proceso cancelado por el usuario. " + text : text;
}

void TfrmLecturaArchivoZK::btnIniciarProcesoClick() {
  const std::string file = Trim(FilenameEdit->Text());
  if (file.empty()) return ui::MessageInformation("Seleccione un archivo", kTitle);
  if (!std::filesystem::is_regular_file(file)) return ui::MessageError("El archivo no existe", kTitle);
  const bool leerTodos = cbLeerTodos->Checked();
  const DateTime from = MomentOf(dtFechaINI->Date()).AddMs(1);
  // The last day counts in full: a day less one millisecond is added, so a punch at 23:59:59 on it
  // is still within the range.
  const DateTime to = MomentOf(dtFechaFIN->Date()).AddMs(DateTime::kMsPerDay - 1);
  // The dates are not checked when everything is to be read, since ReadRecords then ignores them.
  if (!leerTodos && !RangoDeFechasValido(from, to, kTitle)) return;
  // Stops before Run, so a file without lines leaves no run row behind.
  if (CuentaLineas(file) == 0) return ui::MessageError("No hay registros por procesar", kTitle);
  // ReadRecords handles window messages while it works, so a second click could start another Run
  // over the same run_ and lote_. The destructor of Enable turns the button on again however Run
  // ends, by exception too.
  btnIniciarProceso->SetEnabled(false);
  struct Enable {
    ui::Button& b;
    ~Enable() { b.SetEnabled(true); }
  } enable{*btnIniciarProceso};
  Run(file, leerTodos, from, to);
}

void TfrmLecturaArchivoZK::Run(const std::string& file, bool leerTodos, const DateTime& from, const DateTime& to) {
  run_ = {};
  run_.total = CuentaLineas(file);
  // Clears a cancel click made while nothing was running, which would otherwise stop this run at
  // its first line.
  bCancelar = false;
  const DateTime start = Now();
  const int idProceso = NextIDProceso();
  // Without its run row no punch could be told apart from another run's.
  if (idProceso <= 0 || !InsertProceso(idProceso) || !Second()) {
    pnlStatus->SetCaption("");
    return ui::MessageError("No se pudo registrar el proceso, consulte la bitácora", kTitle);
  }
  std::ifstream in(file, std::ios::binary);
  // Filled through a reference rather than a return value, so the station found so far survives
  // when a failed commit breaks off ReadRecords.
  int estacion = 0;
  bool guardado = true;
  try {
    lote_ = std::make_unique<TransaccionPorLotes>(*Second(), ChecadasPorTransaccion());
    ReadRecords(in, leerTodos, from, to, start, idProceso, estacion);
    // Commits what the last batch still holds; with batches of 500, for instance, 1200 punches
    // leave 200 waiting here. A cancelled run leaves ReadRecords normally and also gets here, so
    // the punches read before the click are kept.
    lote_->Confirma();
  } catch (const FalloConfirmacion&) {
    guardado = false;  // logged where it failed
  }
  // The batch goes before UpdateProceso and Nuevos start transactions of their own on the same
  // session.
  lote_.reset();
  in.close();
  // A run whose records were not all committed is not concluded.
  UpdateProceso(idProceso, estacion, !guardado ? kRunRegistrado : run_.cancelado ? kRunCancelado : kRunConcluido);
  run_.nuevos = Nuevos(idProceso);
  run_.errores = run_.errores || !guardado;
  ShowProgress(start, true);
  pnlStatus->SetCaption(CountsText());
  host_.state.RegBitacora(kConceptoArchivo, "");
  if (!guardado) ui::MessageError("No se pudieron guardar los registros, consulte la bitácora", kTitle);
  ui::Beep();
}

// Every line taken from the file adds to leidos, but only those that decode and pass the dates add
// to procesados, and fallidos counts those of them that could not be stored. Ten lines with one
// faulty and three outside the dates give leidos 10 and procesados 6.
void TfrmLecturaArchivoZK::ReadRecords(std::istream& in, bool leerTodos, const DateTime& from, const DateTime& to,
                                       const DateTime& start, int idProceso, int& estacion) {
  std::string line;
  while (std::getline(in, line)) {
    ++run_.leidos;
    ShowProgress(start, false);
    pnlStatus->SetCaption("Registro " + std::to_string(run_.leidos) + " / " + std::to_string(run_.total));
    // This is what lets a cancel click through while the loop holds the window's thread. It runs
    // on every second line, and the flag is tested right after it, before the line is decoded.
    if (run_.leidos % 2 == 0) ui::ProcessMessages();
    if (bCancelar) {
      run_.cancelado = true;
      break;
    }
    const DecodedLine decoded = DecodePunchFileLine(line);
    // The last line that names a terminal wins, even one with a bad date or key or outside the
    // dates; Run stores it as the station of the whole file.
    if (decoded.estacion) estacion = *decoded.estacion;
    if (decoded.fault != LineFault::None) {
      // leidos counts blank lines as well, so the number logged is the line's position in the
      // file, starting at 1.
      EscribeBitacora(BitacoraStamp() + LineFaultLog(decoded.fault, run_.leidos));
      run_.errores = true;
      continue;
    }
    const PunchFileRecord& r = decoded.record;
    // Both limits belong to the range. A line left out here is neither an error nor processed.
    if (!leerTodos && (r.fecha < from || to < r.fecha)) continue;
    ++run_.procesados;
    if (!RegistraChecada(r, idProceso)) ++run_.fallidos;
  }
}

}  // namespace marvek::zkteco
