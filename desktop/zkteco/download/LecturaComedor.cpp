/*
 * Reads the punch logs of the ticked canteen terminals and stores each punch not yet in
 * ChecadasComedor. A click checks the dates, makes a new engine_ and lets batch.Run call
 * LeeAttLogs for one terminal at a time. LeeAttLogs copies the log while the terminal is locked,
 * lets it go and only then passes the punches to Store, which needs engine_ to exist. Store looks
 * each punch up before and after the insert, because only the table tells whether it was stored.
 * The result comes back as a CanteenRead, whose text goes in the terminal's row and whose new
 * punches add to the run's total.
 */
#include "LecturaComedor.h"

#include <soci/soci.h>

#include <algorithm>

#include "Bitacora.h"
#include "ModuleWindow.h"
#include "CalculaAsistencia.h"
#include "Clock.h"
#include "PunchFetch.h"
#include "PushStamp.h"
#include "TRecordTerminal.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Lectura de Registros del Comedor Manual";
constexpr int kConceptoLectura = 41;

}  // namespace

// The failed and unreadable counts go in as the extra text, which ReadStatusText shows only for
// kLeidoOk. With 120 read, 8 new, 2 failed and none unreadable the text is "OK. Leidos: 120
// Nuevos: 8 Fallidos: 2".
std::string CanteenStatusText(const CanteenRead& read) {
  return ReadStatusText(read.code, read.leidos, read.nuevos,
                        (read.fallidos > 0 ? " Fallidos: " + std::to_string(read.fallidos) : "") +
                            IlegiblesText(read.ilegibles));
}

// The captions pair by position with the selected columns, so a change to one list needs the same
// change in the other.
BatchSource CanteenTerminals() {
  return {"select Estacion, Descripcion, IP, Port, Modelo, Serial from TerminalesComedor order by Estacion",
          {"Estación", "Descripción", "IP ", "Puerto", "Modelo ", "Serial "},
          [](soci::session& db, int estacion) { return RequiredCanteenKeyText(db, estacion); }};
}

// batch is declared before host_ in the class and so is built first, from a host that is still
// whole; with the two members swapped it would be given one already moved from.
TfrmLecturaDeRegistrosComedor::TfrmLecturaDeRegistrosComedor(ZkHost host)
    : ui::Form("TfrmLecturaDeRegistrosComedor"),
      batch(*this, host, kModule, CanteenTerminals()),
      host_(std::move(host)) {
  SetCaption("Lectura de Registros del Comedor");
  SetWidth(1000);
  SetHeight(700);
  ui::Panel* dates = Add<ui::Panel>("pnlFechas", ui::Layout::Row);
  dates->Add<ui::Label>("lblFechaINI", "Registros del");
  dtFechaINI = dates->Add<ui::DateEdit>("dtFechaINI");
  dates->Add<ui::Label>("lblFechaFIN", "al");
  dtFechaFIN = dates->Add<ui::DateEdit>("dtFechaFIN");
  cbLeerTodos = dates->Add<ui::CheckBox>("cbLeerTodos", "Leer todos los registros almacenados en cada terminal");
  cbLeerTodos->SetHint(
      "No recomendable si la terminal contiene miles de registros ya que la operación puede tardar horas");
  btnActualizarDB = dates->Add<ui::Button>("btnActualizarDB", "Leer Registros");
  gcChecadas = Add<ui::Grid>("gcChecadas");
  gcChecadas->SetStretch(true);
  btnActualizarDB->OnClick = [this] { btnActualizarDBClick(); };

  // FormCreate
  const DateTime now = Now();
  dtFechaFIN->SetDate(DateOf(now));
  // 168 hours are 7 days: opened on the 20th, the window proposes the 13th to the 20th.
  dtFechaINI->SetDate(DateOf(now.AddHours(-168)));
  InitDatos();
}

// Defined here because the header only forward-declares CalculaAsistencia, and destroying the
// unique_ptr needs the complete type.
TfrmLecturaDeRegistrosComedor::~TfrmLecturaDeRegistrosComedor() = default;

void TfrmLecturaDeRegistrosComedor::InitDatos() { batch.InitDatos("Error al abrir la tabla de Terminales"); }

// Lists by the date of reading, not of the punch: an old punch read today appears, whichever run
// stored it. On failure the grid stays emptied and the result is false.
bool TfrmLecturaDeRegistrosComedor::OpenDataChecadas() {
  gcChecadas->Clear();
  try {
    const DateTime today = MomentOf(DateOf(Now()));
    // The day is half open, from today 00:00 up to but not including tomorrow 00:00, so no reading
    // falls between two days.
    const std::tm from = today.ToTm(), to = today.AddDays(1).ToTm();
    // The left join keeps punches whose ID has no employee, and coalesce turns a missing name part
    // into empty text; otherwise one null part would make the whole name null.
    soci::rowset<soci::row> rs =
        (host_.state.Session().prepare
             << "select c.ID, trim(coalesce(e.Nombre, '') || ' ' || coalesce(e.ApellidoPaterno, '') || ' ' || "
                "coalesce(e.ApellidoMaterno, '')) as Nombre, c.Fecha, c.Serial, c.Modelo, c.IP, c.NumChecadaComedor "
                "from ChecadasComedor c left join Empleados e on e.ClaveEmpleado = c.ID "
                "where c.FechaLectura >= :Desde and c.FechaLectura < :Hasta order by c.Modelo, c.ID, c.Fecha",
         soci::use(from), soci::use(to));
    static const char* kNames[] = {"ID", "Nombre", "Fecha", "Serial", "Modelo", "IP", "NumChecadaComedor"};
    static const char* kCaptions[] = {"ID", "Nombre", "Fecha", "Serial", "Modelo", "IP", "Núm. Checada"};
    // ValuesOf gives the cells by position, so names and captions must keep the order of the
    // select.
    for (int i = 0; i < 7; ++i) gcChecadas->AddColumn({.name = kNames[i], .caption = kCaptions[i]});
    for (const soci::row& row : rs) gcChecadas->AddRow(ValuesOf(row));
    gcChecadas->FitColumns();
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla", e.what()));
    return false;
  }
}

void TfrmLecturaDeRegistrosComedor::btnActualizarDBClick() {
  DownloadRange range;
  // With this ticked the two date boxes are neither checked nor used, and range.from and range.to
  // keep their defaults.
  range.leerTodos = cbLeerTodos->Checked();
  if (!range.leerTodos) {
    xFechaINI = MomentOf(dtFechaINI->Date()).AddMs(1);
    // The end is the last millisecond of the chosen day, 23:59:59.999, so that the whole day
    // counts.
    xFechaFIN = MomentOf(dtFechaFIN->Date()).AddMs(DateTime::kMsPerDay - 1);
    if (!RangoDeFechasValido(xFechaINI, xFechaFIN, "Marvek 3")) return;
    range.from = xFechaINI;
    range.to = xFechaFIN;
  }
  // Made for each run: the main connection may have been opened anew since the last one.
  engine_ = std::make_unique<CalculaAsistencia>(host_.state.Session());
  int total = 0;
  const BatchOutcome outcome = batch.Run("Leyendo Registros ...", *btnActualizarDB, [&](const BatchTerminal& t) {
    batch.gcTerminales->SetCell(t.row, TerminalBatch::kStatus, std::string("Leyendo..."));
    batch.Status("Leyendo de " + t.ip + "...");
    ui::ProcessMessages();
    const CanteenRead read = LeeAttLogs(t, range);
    // Also adds the punches of a read that failed half way, since Store leaves in nuevos only what
    // stayed in the table.
    total += read.nuevos;
    return CanteenStatusText(read);
  });
  // These two outcomes leave before the list, the closing text and the audit event.
  if (outcome == BatchOutcome::Cancelled || outcome == BatchOutcome::Failed) return;
  OpenDataChecadas();
  batch.bCancelar = false;
  batch.Status("Proceso concluido. Total de Registros Nuevos: " + std::to_string(total));
  host_.state.RegBitacora(kConceptoLectura, "Registros del Comedor: " + std::to_string(total));
}

void TfrmLecturaDeRegistrosComedor::LogFailure(const BatchTerminal& t, const std::string& error) const {
  EscribeBitacora(BitacoraEvento({kModule, std::to_string(t.estacion), t.ip + "|Error: " + error}));
}

// Three answers: stored, not stored, or empty for not known. The time is compared in whole
// seconds, as std::tm holds nothing finer.
std::optional<bool> TfrmLecturaDeRegistrosComedor::ExisteChecada(int id, const DateTime& fecha) {
  try {
    int count = 0;
    const std::tm t = fecha.ToTm();
    host_.state.Session() << "select count(*) from ChecadasComedor where ID = :ID and Fecha = :Fecha", soci::use(id),
        soci::use(t), soci::into(count);
    return count > 0;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al consultar la tabla Checadas", e.what()));
    return std::nullopt;
  }
}

// Stores the punches through engine_ and fills nuevos and fallidos of read. A punch that fails is
// counted and passed over; an exception, such as a failed commit, goes on to LeeAttLogs once
// nuevos has been corrected.
void TfrmLecturaDeRegistrosComedor::Store(const std::vector<PunchRow>& punches, const BatchTerminal& t,
                                          const std::string& serial, const std::string& modelo, CanteenRead& read) {
  TRecordTerminal terminal;
  terminal.Serial = serial;
  terminal.Modelo = modelo;
  terminal.IP = t.ip;
  terminal.Estacion = t.estacion;
  const std::vector<PunchRow> ordered = InEmployeeOrder(punches);
  // The pointers refer to elements of ordered, which is const and declared outside the try, so
  // they still hold in the handler.
  std::vector<const PunchRow*> nuevas;  // stored by this read, in the run's transaction
  try {
    // Declared inside the try, so that it is already destroyed when the handler counts again what
    // stayed in the table.
    CargaDeChecadas carga(*engine_);
    int position = 0;
    for (const PunchRow& punch : ordered) {
      batch.Status("Procesando registro " + std::to_string(++position) + " de " + std::to_string(punches.size()));
      ui::ProcessMessages();
      terminal.Verificacion = punch.verifyMode;
      terminal.WorkCode = punch.workCode;
      // Without knowing whether it is stored, storing it could make a duplicate.
      const std::optional<bool> known = ExisteChecada(punch.id, punch.fecha);
      if (!known) {
        ++read.fallidos;
        continue;
      }
      // Also catches a punch that the log holds twice: the second one finds the row that the first
      // one stored.
      if (*known) continue;
      engine_->InsertChecadaComedor(punch.id, terminal, punch.fecha);
      // The insert reports its own failure only to the log: the row itself says whether it was stored.
      if (ExisteChecada(punch.id, punch.fecha).value_or(false)) {
        ++read.nuevos;
        nuevas.push_back(&punch);
      } else {
        ++read.fallidos;
      }
    }
    carga.Confirma();  // a failure passes on: the read is not complete
  } catch (...) {
    // A failed commit took back what was stored since the commit before it: only what stayed is new.
    read.nuevos = static_cast<int>(std::count_if(nuevas.begin(), nuevas.end(), [&](const PunchRow* p) {
      return ExisteChecada(p->id, p->fecha).value_or(false);
    }));
    throw;
  }
}

// Exceptions from reading the log or storing the punches end as kErrorLectura in the result, so
// the batch gets a status for this terminal.
CanteenRead TfrmLecturaDeRegistrosComedor::LeeAttLogs(const BatchTerminal& t, const DownloadRange& range) {
  CanteenRead read;
  zkem::TerminalConnection connection(batch.NewSdk());
  // Open gives an empty value on success, otherwise the code that becomes the result of this
  // terminal.
  if (const auto failed = batch.Open(connection, t, kProtegida)) {
    read.code = *failed;
    return read;
  }
  zkem::TCZKEM& sdk = connection.Sdk();
  FetchedPunches fetched;
  std::string modelo, serial;
  try {
    sdk.GetProductCode(1, modelo);
    sdk.GetSerialNumber(1, serial);
    const bool tft = sdk.IsTFTMachine(1);
    int stored = 0;
    sdk.GetDeviceStatus(1, 6, stored);
    connection.Lock();
    // A refused read is not always an error: with error code 0 the terminal simply has no records,
    // and any other code is a failed read.
    if (!sdk.ReadGeneralLogData(1)) {
      int error = 0;
      sdk.GetLastError(error);
      connection.End(false);
      read.code = error == 0 ? kSinRegistros : kErrorLectura;
      return read;
    }
    fetched = FetchPunches(sdk, tft, stored, t.ip, range, {[this](const std::string& s) { batch.Status(s); },
                                                           [] { ui::ProcessMessages(); }},
                           FechasAdmitidas::Todas);
    connection.End(false);  // released before anything is stored
  } catch (const std::exception& e) {
    LogFailure(t, e.what());
    // The failed path ends the connection with true, the two regular ones with false.
    connection.End(true);
    read.code = kErrorLectura;
    return read;
  }
  // Set before Store, so the counts of what was read stand even if storing fails.
  read.leidos = fetched.leidos;
  read.ilegibles = fetched.ilegibles;
  LogIlegibles(kModule, t.estacion, t.ip, read.ilegibles);
  try {
    Store(fetched.punches, t, serial, modelo, read);
  } catch (const std::exception& e) {
    LogFailure(t, e.what());
    read.code = kErrorLectura;
    return read;
  }
  read.code = kLeidoOk;
  return read;
}

}  // namespace marvek::zkteco
