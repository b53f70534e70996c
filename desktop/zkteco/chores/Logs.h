// TfrmLogs, "Lectura de registros de configuración (Bitácora de las
// Terminales)": the operation log of each ticked terminal is read (never
// cleared), every record not yet stored goes to table Logs, and the stored
// records are listed with a description of each operation code.
#pragma once

#include <string>

#include "DateTime.h"
#include "PunchDownload.h"
#include "TerminalBatch.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {


// The English description of an operation code; empty for 2 and unknown codes.
std::string TraeDescripionOperacion(int operacion);

struct LogRecord {
  int admin = 0;
  int estacion = 0;
  int params1 = 0, params2 = 0, params3 = 0, params4 = 0;
  int operacion = 0;
  std::string ip, modelo, serial;
  DateTime fecha;
};

struct LogsRead {
  int code = -1;
  int leidos = 0;
  int nuevos = 0;
  int fallidos = 0;  // records whose look-up or insert failed: read again next time
  int ilegibles = 0;  // records of the terminal's log that could not be decoded
};

// The codes and texts of a punch log read (PunchDownload.h).
std::string LogsStatusText(const LogsRead& read);

// After ReadSuperLogData: fills the next record's terminal fields and date
// (fechaValida false for an impossible date, which is never stored); false
// past the last record. The station, address, model and serial stay as given.
bool NextLogRecord(zkem::TCZKEM& sdk, LogRecord& r, bool& fechaValida);
// Whether table Logs holds the record; empty when the look-up fails (logged under the module word).
std::optional<bool> ExisteLog(soci::session& db, const LogRecord& r, const std::string& moduleWord);

class TfrmLogs : public ui::Form {
public:
  explicit TfrmLogs(ZkHost host);

  TerminalBatch batch;
  ui::Button* btnActualizarDB = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Grid* gcLogs = nullptr;

  void btnActualizarDBClick();
  LogsRead LeeAttLogs(const BatchTerminal& t);
  void RefreshDatos();
  // Empty when the look-up fails (logged).
  std::optional<bool> ExisteLog(const LogRecord& r);
  // The next operation-log number, from its generator; -1 when it cannot be read.
  int NextNumLog();
  bool InsertLog(const LogRecord& r);

private:
  // Stores one record unless it is stored already; counts it into read.
  void Store(const LogRecord& r, LogsRead& read);
};

}  // namespace marvek::zkteco
