/*
 * Copies the operation log of each ticked terminal into table Logs and lists what the table holds.
 * For each terminal the log is loaded once, then NextLogRecord hands out its records one by one
 * and Store looks each up before inserting it. Since nothing is cleared on the terminal, every run
 * meets the old records again, and that look-up is what keeps them from being stored twice.
 * NextLogRecord and the free ExisteLog stand outside the window so that other chores can test
 * records by the same rule.
 */
#include "Logs.h"

#include <soci/soci.h>

#include <array>

#include "Bitacora.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kModule = "Logs";
constexpr int kConceptoLogs = 52;

// Indexed by operation code, so the position is the meaning: an entry must not be moved or
// removed, and the empty text at 2 holds its place.
constexpr std::array<const char*, 35> kOperaciones = {
    "Power on",
    "Power off",
    "",
    "Alarm",
    "Enter menu",
    "Change setting",
    "Register a fingerprint",
    "Register a password",
    "Register an ID card",
    "Delete a user",
    "Delete a fingerprint",
    "Delete a password",
    "Delete an ID card",
    "Clear data",
    "Create an MF card",
    "Register an MF card",
    "Register an MF card",
    "Unregister an MF card",
    "Clear MF card data",
    "Move registration data from the device to the MF card",
    "Copy data from the MF card to the device",
    "Setting time",
    "Restore factory setting",
    "Delete all attendance records from the device",
    "Clear administrator privileges",
    "Modify access control group settings",
    "Modify access control settings of a user",
    "Modify access control time slot",
    "Modify open door combination",
    "Open door operation",
    "Enroll a new user",
    "Change fingerprint attribute",
    "Threatened alarm",
    "Verification failure",
    "Anti-pass back",
};

// Counted from 0: NumLog is 0, ID_User 7 and Operacion 8. Both the heading and the inserted
// description depend on it, so it must change with the select.
constexpr int kOperacionColumn = 8;  // Operacion in the list's select

}  // namespace

// Codes 0 to 34 are looked up; 34 gives "Anti-pass back", while 35 or -1 gives an empty text
// instead of reading outside the array.
std::string TraeDescripionOperacion(int operacion) {
  return operacion >= 0 && operacion < static_cast<int>(kOperaciones.size()) ? kOperaciones[operacion] : "";
}

// Failed records are mentioned only when there are some: with 3 of them the extra text begins "
// Fallidos: 3", followed by whatever IlegiblesText gives for the undecoded ones.
std::string LogsStatusText(const LogsRead& read) {
  return ReadStatusText(read.code, read.leidos, read.nuevos,
                        (read.fallidos > 0 ? " Fallidos: " + std::to_string(read.fallidos) : "") +
                            IlegiblesText(read.ilegibles));
}

TfrmLogs::TfrmLogs(ZkHost host) : ui::Form("TfrmLogs"), batch(*this, host, kModule) {
  SetCaption("Lectura de registros de configuración (Bitácora de las Terminales)");
  SetWidth(1100);
  SetHeight(700);
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnActualizarDB = buttons->Add<ui::Button>("btnActualizarDB", "");
  btnActualizarDB->SetHint("Leer registros de configuración");
  btnRefresh = buttons->Add<ui::Button>("btnRefresh", "Refrescar");
  gcLogs = Add<ui::Grid>("gcLogs");
  gcLogs->SetStretch(true);
  AddGridExports(*buttons, *gcLogs, "Marvek Server Logs");
  btnActualizarDB->OnClick = [this] { btnActualizarDBClick(); };
  btnRefresh->OnClick = [this] { RefreshDatos(); };
  batch.InitDatos("Error al abrir la tabla de Terminales", "MarvekServer");
}

// Rebuilds columns and rows from the table alone, with no terminal involved, so it serves both the
// refresh button and the end of a read.
void TfrmLogs::RefreshDatos() {
  gcLogs->Clear();
  try {
    const Rows rows = Select(batch.Db(),
                             "select NumLog, ID_Admin, Fecha, Estacion, Serial, Modelo, IP, ID_User, Operacion, "
                             "Param1, Param2, Param3, Param4 from Logs order by Estacion, Fecha, NumLog");
    // Must keep the order and the number of the select's columns, because values are matched to
    // headings by position.
    static const char* kNames[] = {"NumLog", "ID_Admin", "Fecha",     "Estacion", "Serial", "Modelo", "IP",
                                   "ID_User", "Operacion", "Param1", "Param2",  "Param3", "Param4"};
    for (int i = 0; i < 13; ++i) {
      gcLogs->AddColumn({.name = kNames[i], .caption = kNames[i]});
      if (i == kOperacionColumn) gcLogs->AddColumn({.name = "Descripcion", .caption = "Descripción"});
    }
    // Each row is taken by copy because it grows here: the 13 selected values become 14, with the
    // description at index 9, right after Operacion, where its heading was added.
    for (auto values : rows.values) {
      const int operacion = static_cast<int>(ui::ValueToInt(values[kOperacionColumn]));
      values.insert(values.begin() + kOperacionColumn + 1, TraeDescripionOperacion(operacion));
      gcLogs->AddRow(std::move(values));
    }
    gcLogs->FitColumns();
  } catch (const std::exception& e) {
    // Rows added before the failure are removed, so a partial list is not mistaken for the whole
    // table.
    gcLogs->ClearRows();
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla Logs", e.what()));
  }
}

// The status cell and line are set before LeeAttLogs starts, and ProcessMessages lets them be
// painted before the connection attempt holds up the window.
void TfrmLogs::btnActualizarDBClick() {
  const BatchOutcome outcome = batch.Run("Leyendo Registros ...", *btnActualizarDB, [this](const BatchTerminal& t) {
    batch.gcTerminales->SetCell(t.row, TerminalBatch::kStatus, std::string("Leyendo..."));
    batch.Status("Leyendo de " + t.ip + "...");
    ui::ProcessMessages();
    return LogsStatusText(LeeAttLogs(t));
  });
  // A cancelled or failed batch leaves the list and its messages as they are and registers no
  // audit event.
  if (outcome == BatchOutcome::Cancelled || outcome == BatchOutcome::Failed) return;
  RefreshDatos();
  batch.bCancelar = false;
  batch.Status("Proceso concluido");
  batch.State().RegBitacora(kConceptoLogs, "");
}

// Reads the log that ReadSuperLogData loaded, so that call must come first. The terminal gives no
// seconds, so the date is built with 0 seconds.
bool NextLogRecord(zkem::TCZKEM& sdk, LogRecord& r, bool& fechaValida) {
  int machine = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
  if (!sdk.GetAllSLogData(1, machine, r.admin, r.params4, r.params1, r.params2, r.operacion, r.params3, y, mo, d, h,
                          mi))
    return false;
  // An impossible date, such as 31 February, leaves r.fecha with its earlier value. Callers reuse
  // one record for the whole loop, so they must skip the record when fechaValida is false or it
  // would carry the date of another.
  const auto fecha = DateTime::TryFromParts(y, mo, d, h, mi, 0);
  fechaValida = fecha.has_value();
  if (fecha) r.fecha = *fecha;
  return true;
}

std::optional<bool> TfrmLogs::ExisteLog(const LogRecord& r) { return zkteco::ExisteLog(batch.Db(), r, kModule); }

// The fields compared must be bound as InsertLog writes them; params1 goes to both ID_User and
// Param1 in both places. Model and address are not compared, so a terminal whose address changed
// does not get its old records stored again.
std::optional<bool> ExisteLog(soci::session& db, const LogRecord& r, const std::string& moduleWord) {
  try {
    int count = 0;
    const std::tm fecha = r.fecha.ToTm();
    // Every field tells two records apart: records of one minute may differ in any of them.
    db << "select count(*) from Logs where ID_Admin = :ID_Admin and Fecha = :Fecha and Estacion = :Estacion "
                  "and Serial = :Serial and ID_User = :ID_User and Operacion = :Operacion and Param1 = :Param1 "
                  "and Param2 = :Param2 and Param3 = :Param3 and Param4 = :Param4",
        soci::use(r.admin), soci::use(fecha), soci::use(r.estacion), soci::use(r.serial), soci::use(r.params1),
        soci::use(r.operacion), soci::use(r.params1), soci::use(r.params2), soci::use(r.params3), soci::use(r.params4),
        soci::into(count);
    return count > 0;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(moduleWord, "Error al leer la tabla Logs", e.what()));
    return std::nullopt;
  }
}

// Generators do not roll back, so a number taken for an insert that then fails is not given again
// and NumLog may have gaps.
int TfrmLogs::NextNumLog() {
  try {
    long long next = 0;
    batch.Db() << "select gen_id(NumLog, 1) from rdb$database", soci::into(next);
    return static_cast<int>(next);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(kModule, "Error al leer la tabla Logs", e.what()));
    return -1;
  }
}

// Returns false without touching the table when no positive number was obtained; otherwise the
// result is that of the guarded write.
bool TfrmLogs::InsertLog(const LogRecord& r) {
  const int numLog = NextNumLog();
  if (numLog <= 0) return false;
  return WriteGuarded(batch.Db(), kModule, "Error al insertar en la tabla Logs", [&] {
    const std::tm fecha = r.fecha.ToTm();
    batch.Db() << "insert into Logs (NumLog, ID_Admin, Fecha, Estacion, Serial, Modelo, IP, ID_User, Operacion, "
                  "Param1, Param2, Param3, Param4) values (:NumLog, :ID_Admin, :Fecha, :Estacion, :Serial, :Modelo, "
                  ":IP, :ID_User, :Operacion, :Param1, :Param2, :Param3, :Param4)",
        soci::use(numLog), soci::use(r.admin), soci::use(fecha), soci::use(r.estacion), soci::use(r.serial),
        soci::use(r.modelo), soci::use(r.ip), soci::use(r.params1), soci::use(r.operacion), soci::use(r.params1),
        soci::use(r.params2), soci::use(r.params3), soci::use(r.params4);
  });
}

// A record already stored changes no counter, so leidos can exceed the sum of nuevos and fallidos.
void TfrmLogs::Store(const LogRecord& r, LogsRead& read) {
  // A failed look-up inserts nothing: a duplicate would be worse than a record read again next time.
  const std::optional<bool> exists = ExisteLog(r);
  if (!exists) {
    ++read.fallidos;
    return;
  }
  if (*exists) return;
  if (InsertLog(r))
    ++read.nuevos;
  else
    ++read.fallidos;
}

// Returns the counts reached so far even when the read breaks off. Records stored before an
// exception are not undone here; the next read finds them and goes on to the rest.
LogsRead TfrmLogs::LeeAttLogs(const BatchTerminal& t) {
  LogsRead read;
  zkem::TerminalConnection connection(batch.NewSdk());
  if (const auto failed = batch.Open(connection, t, kProtegida)) {
    read.code = *failed;
    return read;
  }
  zkem::TCZKEM& sdk = connection.Sdk();
  try {
    LogRecord r;
    sdk.GetProductCode(1, r.modelo);
    if (Trim(r.modelo).empty()) r.modelo = "SinModelo";
    sdk.GetSerialNumber(1, r.serial);
    int total = 0;
    sdk.GetDeviceStatus(1, 5, total);
    connection.Lock();
    // A failed load with error 0 means that the terminal has no records, which is reported as
    // kSinRegistros and not as an error.
    if (!sdk.ReadSuperLogData(1)) {
      int error = 0;
      sdk.GetLastError(error);
      connection.End(false);
      read.code = error == 0 ? kSinRegistros : kChoreError;
      return read;
    }
    // Set once, since NextLogRecord does not touch them, and before the loop, because the look-up
    // compares the station.
    r.estacion = t.estacion;
    r.ip = t.ip;
    read.ilegibles = sdk.SkippedLogRecords();
    LogIlegibles(kModule, t.estacion, t.ip, read.ilegibles);
    bool fechaValida = false;
    while (NextLogRecord(sdk, r, fechaValida)) {
      ++read.leidos;
      batch.Status("Leyendo de " + t.ip + " registro " + std::to_string(read.leidos) + " de " + std::to_string(total));
      ui::ProcessMessages();
      // Counted as read and as failed, but not looked up: r still holds an earlier date.
      if (!fechaValida) {
        ++read.fallidos;
        continue;
      }
      Store(r, read);
    }
    connection.End(false);
    read.code = kLeidoOk;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraEvento({kModule, std::to_string(t.estacion), t.ip + "|Error: " + e.what()}));
    connection.End(false);
    read.code = kChoreError;
  }
  return read;
}

}  // namespace marvek::zkteco
