#include "data/DataAdms.h"

#include <soci/soci.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "Text.h"
#include "tools/Bitacora.h"
#include "tools/TimeRoutines.h"
#include "QuietClose.h"
#include "SentenciasPreparadas.h"

namespace marvek::push {
namespace {

template <class Key>
DbResult<bool> CountsAny(ConnectionPool* db, const std::string& sql, const Key& key) {
  DbResult<bool> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    long long count = 0;
    s << sql, soci::use(key, "Clave"), soci::into(count);
    result.value = count != 0;
  });
  if (!result.error.empty()) result.value = false;
  return result;
}

// One text column of the row of a terminal or user; a missing row or an
// empty value is an error.
template <class Key>
DbResult<std::string> OneText(ConnectionPool* db, const std::string& sql, const Key& key, const char* what) {
  DbResult<std::string> result;
  result.error = RunStatement(db, [&](soci::session& s) {
    std::string value;
    soci::indicator ind = soci::i_ok;
    s << sql, soci::use(key, "Clave"), soci::into(value, ind);
    if (!s.got_data()) throw std::runtime_error(std::string("no existe el registro de ") + what);
    if (ind == soci::i_null) throw std::runtime_error(std::string("el valor leído de ") + what + " está vacío");
    result.value = value;
  });
  if (!result.error.empty()) result.value.clear();
  return result;
}

std::tm AsTm(const DateTime& moment) { return moment.ToTm(); }

int WholeNumberOrZero(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

DbResult<bool> ExisteSerial(ConnectionPool* db, const std::string& serial) {
  return CountsAny(db, "SELECT COUNT(*) FROM Terminales WHERE Serial = :Clave", serial);
}

std::string UpdateStamp(ConnectionPool* db, const std::string& serial, const std::string& stamp) {
  return RunStatement(db, [&](soci::session& s) {
    s << "UPDATE Terminales SET Stamp = :Stamp WHERE Serial = :Serial", soci::use(stamp, "Stamp"),
        soci::use(serial, "Serial");
  });
}

std::string UpdatePushver(ConnectionPool* db, const std::string& serial, const std::string& pushver) {
  return RunStatement(db, [&](soci::session& s) {
    s << "UPDATE Terminales SET Pushver = :Pushver WHERE Serial = :Serial", soci::use(pushver, "Pushver"),
        soci::use(serial, "Serial");
  });
}

DbResult<Tarea> TraeTarea(ConnectionPool* db, const std::string& serial) {
  DbResult<Tarea> result;
  Tarea read;
  result.error = RunStatement(db, [&](soci::session& s) {
    std::string pushver;
    int tipo = 0, tarea = 0, idIni = 0, idFin = 0;
    std::tm fechaIni{}, fechaFin{};
    soci::indicator ind[7] = {};
    s << "SELECT Pushver, TipoTareaADMS, TareaADMS, TareaFechaINI, TareaFechaFIN, TareaIdINI, TareaIdFIN "
         "FROM Terminales WHERE Serial = :Serial",
        soci::use(serial, "Serial"), soci::into(pushver, ind[0]), soci::into(tipo, ind[1]), soci::into(tarea, ind[2]),
        soci::into(fechaIni, ind[3]), soci::into(fechaFin, ind[4]), soci::into(idIni, ind[5]),
        soci::into(idFin, ind[6]);
    if (!s.got_data()) throw std::runtime_error("no existe la terminal con el serial " + serial);
    static constexpr const char* kColumns[7] = {"Pushver",       "TipoTareaADMS", "TareaADMS", "TareaFechaINI",
                                                "TareaFechaFIN", "TareaIdINI",    "TareaIdFIN"};
    // Each column is taken only while every column before it had a value.
    for (int column = 0; column < 7; ++column) {
      if (ind[column] == soci::i_null)
        throw std::runtime_error(std::string("la columna ") + kColumns[column] + " está vacía");
      switch (column) {
        case 0: read.pushver = pushver; break;
        case 1: read.tipoTareaADMS = tipo; break;
        case 2: read.tareaADMS = tarea; break;
        case 3: read.tareaFechaINI = DateTime::FromTm(fechaIni); break;
        case 4: read.tareaFechaFIN = DateTime::FromTm(fechaFin); break;
        case 5: read.tareaIdINI = idIni; break;
        case 6: read.tareaIdFIN = idFin; break;
      }
    }
  });
  result.value = read;
  return result;
}

std::string UpdateTarea(ConnectionPool* db, const std::string& serial, int tareaADMS) {
  return RunStatement(db, [&](soci::session& s) {
    s << "UPDATE Terminales SET UltimaTarea = CURRENT_TIMESTAMP, TareaADMS = :TareaADMS WHERE Serial = :Serial",
        soci::use(tareaADMS, "TareaADMS"), soci::use(serial, "Serial");
  });
}

std::string UpdateInfo(ConnectionPool* db, const std::string& serial, const MultiBioInfo& info) {
  return RunStatement(db, [&](soci::session& s) {
    s << "UPDATE Terminales SET MultiBioDataSupport = :DataSupport, MultiBioPhotoSupport = :PhotoSupport, "
         "MultiBioVersion = :Version, MaxMultiBioPhotoCount = :MaxPhotoCount, "
         "MaxMultiBioDataCount = :MaxDataCount WHERE Serial = :Serial",
        soci::use(info.dataSupport, "DataSupport"), soci::use(info.photoSupport, "PhotoSupport"),
        soci::use(info.version, "Version"), soci::use(info.maxPhotoCount, "MaxPhotoCount"),
        soci::use(info.maxDataCount, "MaxDataCount"), soci::use(serial, "Serial");
  });
}

DbResult<std::string> TraeMultiBioVersion(ConnectionPool* db, const std::string& serial) {
  return OneText(db, "SELECT MultiBioVersion FROM Terminales WHERE Serial = :Clave", serial, "la terminal");
}

DbResult<std::string> TraeUserMultiBioVersion(ConnectionPool* db, int pin) {
  return OneText(db, "SELECT MultiBioVersion FROM UsuariosTerminal WHERE ID = :Clave", pin, "el usuario");
}

namespace {

const char* const kInsertLog =
    "INSERT INTO LogADMS (NumLog, Descripcion, TipoLog, PushVersion, Serial, Fecha, User_Agent, FromIP) "
    "VALUES (NEXT VALUE FOR NumLogADMS, :Descripcion, :TipoLog, :PushVersion, :Serial, :Fecha, :UserAgent, :FromIP)";

}  // namespace

std::string Insert_log(ConnectionPool* db, const LogEntry& entry) {
  return RunStatement(db, [&](soci::session& s) {
    const std::tm fecha = AsTm(entry.fecha);
    s << kInsertLog, soci::use(entry.descripcion, "Descripcion"), soci::use(entry.tipoLog, "TipoLog"),
        soci::use(entry.pushver, "PushVersion"), soci::use(entry.serial, "Serial"), soci::use(fecha, "Fecha"),
        soci::use(entry.userAgent, "UserAgent"), soci::use(entry.ip, "FromIP");
  });
}

void InsertaLog(SentenciasPreparadas& s, const LogEntry& entry) {
  s.Prepara(kInsertLog, {Dato::Texto, Dato::Int, Dato::Texto, Dato::Texto, Dato::Fecha, Dato::Texto, Dato::Texto})
      .Cadena(0, entry.descripcion)
      .Int(1, entry.tipoLog)
      .Cadena(2, entry.pushver)
      .Cadena(3, entry.serial)
      .Fecha(4, entry.fecha)
      .Cadena(5, entry.userAgent)
      .Cadena(6, entry.ip)
      .Ejecuta();
}

namespace {

std::vector<std::string> PiezasDeFoto(const std::string& ref) { return Split(ref.substr(0, ref.find('.')), '-'); }

bool EsCompacta(const std::string& text) {
  return text.size() == 14 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Terminals name their pictures with the punch's time as 14 digits (yyyyMMddHHmmss), which must name a
// real moment, as a punch's time must; older ones write it as "yyyy-MM-dd HH:mm:ss" with any separators.
std::optional<DateTime> FechaCompacta(const std::string& text) {
  auto field = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
  return DateTime::TryFromParts(field(0, 4), field(4, 2), field(6, 2), field(8, 2), field(10, 2), field(12, 2));
}

std::optional<DateTime> FechaDeFoto(const std::vector<std::string>& pieces) {
  if (pieces.size() < 2) return std::nullopt;
  return EsCompacta(pieces[0]) ? FechaCompacta(pieces[0]) : StrToDate(pieces[0]);
}

}  // namespace

bool FotoConFechaYEmpleado(const std::string& ref) { return FechaDeFoto(PiezasDeFoto(ref)).has_value(); }

std::string RegistraFoto(ConnectionPool* db, const std::string& ref, const std::string& sn, std::string_view foto) {
  const std::vector<std::string> pieces = PiezasDeFoto(ref);
  const std::optional<DateTime> fecha = FechaDeFoto(pieces);
  std::string error;
  if (!fecha) {
    // Without the punch's time the row would say nothing; the picture stays in tmp.
    error = "el nombre de la foto no tiene fecha y empleado: " + ref;
  } else {
    const int id = WholeNumberOrZero(pieces[1]);
    error = RunStatement(db, [&](soci::session& s) {
      const std::tm when = AsTm(*fecha);
      soci::blob picture(s);
      const QuietBlob closeOnLoss(s, picture);
      if (!foto.empty()) picture.write(0, foto.data(), foto.size());
      s << "INSERT INTO Fotos (NumFoto, ID, Fecha, Serial, Foto) "
           "VALUES (GEN_ID(NumFoto, 1), :ID, :Fecha, :Serial, :Foto)",
          soci::use(id, "ID"), soci::use(when, "Fecha"), soci::use(sn, "Serial"), soci::use(picture, "Foto");
    });
  }
  if (!error.empty()) Bitacora("RegistraFoto: " + error);
  return error;
}

DbResult<bool> ExisteClaveEmpleado(ConnectionPool* db, int claveEmpleado) {
  return CountsAny(db, "SELECT COUNT(*) FROM Empleados WHERE ClaveEmpleado = :Clave", claveEmpleado);
}

DbResult<bool> ExisteID(ConnectionPool* db, int id) {
  return CountsAny(db, "SELECT COUNT(*) FROM UsuariosTerminal WHERE ID = :Clave", id);
}

}  // namespace marvek::push
