/*
 * Downloads the punches of one terminal and stores those not yet in Checadas, and also makes the
 * status texts that the download windows show. LeeAttLogs gets the key, connects, reserves a
 * process row, copies the log under a lock and ends the connection before Register hands the
 * punches to engine_. Register learns from the table, not from the engine, whether a punch was
 * stored, and sorts the refused ones by reason. The process ID ties it together: each punch is
 * handed over with it, and Nuevos counts the rows that carry it.
 */
#include "PunchDownload.h"

#include <soci/soci.h>

#include <algorithm>

#include "Bitacora.h"
#include "CalculaAsistencia.h"
#include "PunchFetch.h"
#include "Clock.h"
#include "ModuleWindow.h"
#include "TRecordTerminal.h"
#include "TerminalConnection.h"
#include "TerminalKey.h"
#include "ZkRecords.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Lectura de Registros Manual";
constexpr const char* kEmpleadoNoRegistrado = "empleado no registrado";
constexpr const char* kSinPlan = "sin plan de asistencia";

}  // namespace

// The counts and the extra text appear only for kLeidoOk; the other codes give a fixed text, and a
// code without a case, such as kErrorLectura, gives "Error".
std::string ReadStatusText(int code, int leidos, int nuevos, const std::string& extra) {
  switch (code) {
    case kLeidoOk: return "OK. Leidos: " + std::to_string(leidos) + " Nuevos: " + std::to_string(nuevos) + extra;
    case kSinConexion: return "Sin conexión";
    case kSinRegistros: return "No hay registros por leer";
    case kProtegida: return "Terminal Protegida por password";
    case kClaveIlegible: return kClaveIlegibleText;
    default: return "Error";
  }
}

std::string IlegiblesText(int ilegibles) {
  return ilegibles > 0 ? " Ilegibles: " + std::to_string(ilegibles) : "";
}

// Writes nothing for a count of zero, so a regular read leaves no line in the log.
void LogIlegibles(const std::string& module, int estacion, const std::string& ip, int ilegibles) {
  if (ilegibles <= 0) return;
  EscribeBitacora(BitacoraEvento(
      {module, std::to_string(estacion), ip + "|Registros ilegibles: " + std::to_string(ilegibles)}));
}

// With 40 read, 8 new, 2 not stored and none unreadable: "OK. Leidos: 40 Nuevos: 8 Sin registrar:
// 2".
std::string StatusText(const TerminalRead& read) {
  return ReadStatusText(read.code, read.leidos, read.nuevos,
                        (read.NoGuardadas() == 0 ? "" : " Sin registrar: " + std::to_string(read.NoGuardadas())) +
                            IlegiblesText(read.ilegibles));
}

// The result begins with a full stop because it is appended to a sentence, and is empty when
// nothing was refused. Two punches without a plan and none without an employee give ". Sin
// registrar: 2 (sin plan de asistencia)".
std::string SinRegistrarText(const SinRegistrarPorMotivo& refused) {
  std::string reasons;
  const auto add = [&](int count, const char* reason) {
    if (count == 0) return;
    reasons += (reasons.empty() ? "" : ", ") + std::to_string(count) + " (" + reason + ")";
  };
  add(refused.sinEmpleado, kEmpleadoNoRegistrado);
  add(refused.sinPlan, kSinPlan);
  return reasons.empty() ? "" : ". Sin registrar: " + reasons;
}

// Sorts by employee, then by time: 7 at 09:00, 3 at 10:00, 7 at 08:00 becomes 3 at 10:00, 7 at
// 08:00, 7 at 09:00. The sort is stable, so of two punches with the same ID and time the first in
// the log is the one stored.
std::vector<PunchRow> InEmployeeOrder(std::vector<PunchRow> punches) {
  std::stable_sort(punches.begin(), punches.end(), [](const PunchRow& a, const PunchRow& b) {
    return a.id != b.id ? a.id < b.id : a.fecha < b.fecha;
  });
  return punches;
}

// The exact-time look-up, prepared once.
struct PunchDownload::Lookup {
  explicit Lookup(soci::session& db)
      : statement((db.prepare << "select count(*) from Checadas where ID = :ID and Fecha = :Fecha",
                   soci::into(count), soci::use(id), soci::use(fecha))) {}
  int count = 0;
  int id = 0;
  std::tm fecha{};
  // Bound by reference to the three members above, so a Lookup must stay where it was built; the
  // unique_ptr lookup_ sees to that. Declared last, it is also destroyed first, while they still
  // exist.
  soci::statement statement;
};

struct PunchDownload::Fetched {
  std::vector<PunchRow> punches;
  int leidos = 0;
  int ilegibles = 0;
};

PunchDownload::PunchDownload(soci::session& db, Hooks hooks)
    : db_(db), hooks_(std::move(hooks)), runs_(db), engine_(std::make_unique<CalculaAsistencia>(db)) {}

// Defined here, where Lookup and CalculaAsistencia are complete types, as the unique_ptr members
// need.
PunchDownload::~PunchDownload() = default;

void PunchDownload::Status(const std::string& text) const {
  if (hooks_.status) hooks_.status(text);
}

// An empty result means that the key could not be read, and LeeAttLogs then does not try to
// connect at all.
std::optional<int> PunchDownload::TraePassword(int estacion) {
  return ConnectionKey(db_, estacion, kModule);
}

void PunchDownload::LogFailure(int estacion, const std::string& ip, const std::string& error) {
  EscribeBitacora(BitacoraEvento({kModule, std::to_string(estacion), ip + "|Error: " + error}));
}

// Sets the bound values and runs the prepared statement again, which writes the new result to
// count. Unlike Nuevos it lets database errors pass, so a caller must not take a failure for "not
// stored".
bool PunchDownload::ExisteChecada(int id, const DateTime& fecha) {
  if (!lookup_) lookup_ = std::make_unique<Lookup>(db_);
  lookup_->id = id;
  lookup_->fecha = fecha.ToTm();
  lookup_->statement.execute(true);
  return lookup_->count > 0;
}

// Keeps both answers, yes and no, so an unknown ID with hundreds of punches costs one query. A
// query that throws leaves nothing in the map, and the next punch asks again.
bool PunchDownload::ExisteEmpleado(int id) {
  if (const auto known = empleados_.find(id); known != empleados_.end()) return known->second;
  const bool existe = ExisteClaveEn(db_, "Empleados", "ClaveEmpleado", id);
  empleados_.emplace(id, existe);
  return existe;
}

// Counts in the table rather than in the loop, so the number is right even after part of the load
// was taken back. It gives 0 when the count itself fails, so 0 does not prove that nothing was
// stored.
int PunchDownload::Nuevos(int idProceso) {
  try {
    int n = 0;
    db_ << "select count(*) from Checadas where ID_Proceso = :ID_Proceso", soci::use(idProceso), soci::into(n);
    return n;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla KVProgramas", e.what()));
    return 0;
  }
}

PunchDownload::Fetched PunchDownload::Fetch(zkem::TCZKEM& sdk, bool tft, int stored, const std::string& ip,
                                            const DownloadRange& range) {
  FetchedPunches fetched = FetchPunches(sdk, tft, stored, ip, range, {hooks_.status, hooks_.processMessages},
                                        FechasAdmitidas::DelCalendario);
  return {std::move(fetched.punches), fetched.leidos, fetched.ilegibles};
}

// Gives false as soon as a look-up in Checadas fails, and throws when the load cannot be
// confirmed; LeeAttLogs treats both as a failed read. Punches the engine refuses do not stop it:
// they go to the lists in read.
bool PunchDownload::Register(const std::vector<PunchRow>& punches, const std::string& ip, int estacion,
                             int idProgramaDia, int idProceso, const std::string& serial, const std::string& modelo,
                             TerminalRead& read) {
  TRecordTerminal terminal;
  terminal.Serial = serial;
  terminal.Modelo = modelo;
  terminal.IP = ip;
  terminal.Estacion = estacion;
  terminal.ID_Programa = 0;
  terminal.ID_ProgramaDia = idProgramaDia;
  terminal.ID_Proceso = idProceso;
  const std::vector<PunchRow> ordered = InEmployeeOrder(punches);
  CargaDeChecadas carga(*engine_);
  int counter = 0;
  for (const PunchRow& punch : ordered) {
    ++counter;
    Status("Procesando registro " + std::to_string(counter) + " de " + std::to_string(punches.size()));
    if (hooks_.processMessages) hooks_.processMessages();
    // One terminal record serves all the punches, so the fields that belong to a single punch are
    // set anew on each pass.
    terminal.Verificacion = punch.verifyMode;
    terminal.WorkCode = punch.workCode;
    terminal.TipoChecada = 0;
    try {
      if (ExisteChecada(punch.id, punch.fecha)) continue;
    } catch (const std::exception& e) {
      // Handing the punch on without knowing would store it twice.
      EscribeBitacora(BitacoraError(kModule, "Error al consultar la tabla Checadas", e.what()));
      return false;
    }
    engine_->RegistraChecada(punch.id, terminal, punch.fecha, origen::kSdk);
    // The engine call gives no result that is used here, so the same look-up is made again to see
    // whether the row is there now.
    bool stored = false;
    try {
      stored = ExisteChecada(punch.id, punch.fecha);
    } catch (const std::exception& e) {
      EscribeBitacora(BitacoraError(kModule, "Error al consultar la tabla Checadas", e.what()));
      return false;
    }
    if (!stored) {
      // Starts as true, so if the employee look-up fails the punch is listed under sinPlan, and
      // the failure itself is in the log.
      bool existe = true;
      try {
        existe = ExisteEmpleado(punch.id);
      } catch (const std::exception& e) {
        EscribeBitacora(BitacoraError(kModule, "Error al consultar la tabla Empleados", e.what()));
      }
      (existe ? read.sinPlan : read.sinEmpleado).push_back(punch);
      LogFailure(estacion, ip, "No se registró la checada de " + std::to_string(punch.id) + " del " +
                                   punch.fecha.Format("dd/MM/yyyy HH:mm:ss") + " (" +
                                   (existe ? kSinPlan : kEmpleadoNoRegistrado) + ")");
    }
  }
  carga.Confirma();  // a failure passes on: the read is not complete
  return true;
}

// Each way out sets read.code. The process row exists only from the moment the terminal has
// answered, so one that cannot be reached leaves none.
TerminalRead PunchDownload::LeeAttLogs(const std::string& ip, int port, int estacion, int idProgramaDia,
                                       const DownloadRange& range) {
  TerminalRead read;
  zkem::TerminalConnection connection(hooks_.newSdk ? hooks_.newSdk() : std::make_unique<zkem::TCZKEM>());
  const std::optional<int> key = TraePassword(estacion);
  if (!key) {
    Status(kClaveIlegibleText);
    read.code = kClaveIlegible;
    return read;
  }
  if (!connection.Open(ip, port, *key)) {
    const int code = connection.ErrorCode();
    Status(connection.KeyRefused() ? "Terminal protegida por password de seguridad"
                                   : "No se pudo establecer la conexión con la terminal Código de Error: " +
                                         std::to_string(code));
    // The connection tells a refused key from a missing connection, and the operator sees a
    // different text for each.
    read.code = connection.KeyRefused() ? kProtegida : kSinConexion;
    return read;
  }
  zkem::TCZKEM& sdk = connection.Sdk();
  std::string modelo, serial;
  sdk.GetProductCode(1, modelo);
  sdk.GetSerialNumber(1, serial);
  const DateTime now = Now();
  runs_.InsertProgramaTerminal(0, estacion, kTipoProcesoLectura, now.DayOfTheWeek(), now);
  // Must come before Register, which puts this ID on each punch; without it Nuevos could not tell
  // this read's rows from others.
  const int idProceso = runs_.ReservaProceso(idProgramaDia, estacion, ip, modelo, serial);

  const bool tft = sdk.IsTFTMachine(1);
  int stored = 0;
  sdk.GetDeviceStatus(1, 6, stored);
  connection.Lock();
  if (!sdk.ReadGeneralLogData(1)) {
    int error = 0;
    // Code 0 means that the log is empty, which is not logged as a failure; any other code is.
    sdk.GetLastError(error);
    connection.End(false);
    // The read's row keeps its starting status: nothing of this terminal was stored.
    if (error == 0) {
      read.code = kSinRegistros;
      return read;
    }
    LogFailure(estacion, ip, "no se pudieron leer los registros de la terminal, código " + std::to_string(error));
    read.code = kErrorLectura;
    return read;
  }
  Fetched fetched = Fetch(sdk, tft, stored, ip, range);
  connection.End(false);  // released before any punch is stored
  read.leidos = fetched.leidos;
  read.ilegibles = fetched.ilegibles;
  LogIlegibles(kModule, estacion, ip, read.ilegibles);
  try {
    if (!Register(fetched.punches, ip, estacion, idProgramaDia, idProceso, serial, modelo, read)) {
      // Counted after Register has returned and its load object is gone, so only rows that remain
      // are included. The status text will be "Error", but the window still adds this number to
      // its total.
      read.nuevos = Nuevos(idProceso);
      runs_.UpdateProceso(idProceso, ProcesoStatus::Fallido);
      read.code = kErrorLectura;
      return read;
    }
  } catch (const std::exception& e) {
    LogFailure(estacion, ip, e.what());
    read.nuevos = Nuevos(idProceso);
    runs_.UpdateProceso(idProceso, ProcesoStatus::Fallido);
    read.code = kErrorLectura;
    return read;
  }
  read.nuevos = Nuevos(idProceso);
  runs_.UpdateProceso(idProceso, ProcesoStatus::Completado);
  read.code = kLeidoOk;
  return read;
}

}  // namespace marvek::zkteco
