// Statements on the terminal registry (Terminales), the push log (LogADMS),
// attendance photos (Fotos) and the existence of employees and terminal
// users. Each function runs one statement and returns the database's error
// (empty on success); the caller decides what to log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "DateTime.h"
#include "data/Statement.h"

namespace marvek {
class SentenciasPreparadas;
}

namespace marvek::push {

class ConnectionPool;

// Kinds of push log entry (LogADMS.TipoLog).
inline constexpr int kLogComunicacion = 1;
inline constexpr int kLogChecadas = 2;
inline constexpr int kLogUsuario = 3;

// The task columns of a terminal's row, in the order they are read.
struct Tarea {
  std::string pushver;
  int tipoTareaADMS = 0;
  int tareaADMS = 0;
  std::optional<DateTime> tareaFechaINI;
  std::optional<DateTime> tareaFechaFIN;
  int tareaIdINI = 0;
  int tareaIdFIN = 0;
};

// What a terminal says of its biometric abilities (the information command).
struct MultiBioInfo {
  std::string dataSupport;
  std::string photoSupport;
  std::string version;
  std::string maxPhotoCount;
  std::string maxDataCount;
};

// One push log row.
struct LogEntry {
  int tipoLog = kLogComunicacion;
  std::string descripcion;
  std::string pushver;
  std::string serial;
  DateTime fecha;
  std::string userAgent;
  std::string ip;
};

// Whether a terminal with exactly this serial (case counts) is registered.
DbResult<bool> ExisteSerial(ConnectionPool* db, const std::string& serial);
std::string UpdateStamp(ConnectionPool* db, const std::string& serial, const std::string& stamp);
std::string UpdatePushver(ConnectionPool* db, const std::string& serial, const std::string& pushver);
// Reading stops at the first empty (NULL) column: it and the later ones come
// back as zero values, with the error.
DbResult<Tarea> TraeTarea(ConnectionPool* db, const std::string& serial);
// Sets TareaADMS and UltimaTarea (the database's current time).
std::string UpdateTarea(ConnectionPool* db, const std::string& serial, int tareaADMS);
std::string UpdateInfo(ConnectionPool* db, const std::string& serial, const MultiBioInfo& info);
DbResult<std::string> TraeMultiBioVersion(ConnectionPool* db, const std::string& serial);
DbResult<std::string> TraeUserMultiBioVersion(ConnectionPool* db, int pin);
std::string Insert_log(ConnectionPool* db, const LogEntry& entry);
// The same row through a connection's own statements, in its open transaction; throws the database's error.
void InsertaLog(SentenciasPreparadas& s, const LogEntry& entry);
// Whether a picture's name gives its punch's time and employee ("<date-time>-<employee>.<ext>", the time
// as "yyyy-MM-dd HH:mm:ss" or as the 14 digits yyyyMMddHHmmss).
bool FotoConFechaYEmpleado(const std::string& ref);
// Stores a picture named "<date-time>-<employee>.<ext>" as a Fotos row.
std::string RegistraFoto(ConnectionPool* db, const std::string& ref, const std::string& sn, std::string_view foto);
DbResult<bool> ExisteClaveEmpleado(ConnectionPool* db, int claveEmpleado);
DbResult<bool> ExisteID(ConnectionPool* db, int id);

}  // namespace marvek::push
