#include "checadas/Registra.h"

#include <fcntl.h>
#include <soci/soci.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "BloqueoEmpleado.h"
#include "CalendarioFechas.h"
#include "ClaveDeEmpleado.h"
#include "Clock.h"
#include "LineasDeTexto.h"
#include "MinutosDia.h"
#include "SentenciasPreparadas.h"
#include "Text.h"
#include "TransaccionDelLote.h"
#include "checadas/Calculo.h"
#include "checadas/CopiasDeLote.h"
#include "checadas/DatosDelLote.h"
#include "checadas/RevisaRegistro.h"
#include "checadas/TurnosEmpleados.h"
#include "data/DataAdms.h"
#include "data/EstacionTerminal.h"
#include "data/Falla.h"
#include "data/Pool.h"
#include "tools/Bitacora.h"
#include "tools/Recorte.h"
#include "tools/TimeRoutines.h"
#include "tools/WorkFiles.h"

namespace marvek::push {
namespace {

constexpr const char* kSerialDePrueba = "CC5B205061148";
constexpr const char* kIpDePrueba = "127.0.0.1";
// Why a new record in the calendar was not stored: the employee's plan has no day on its date.
constexpr const char* kSinDiaDelPlan = "sin día del Plan de Asistencia en la fecha";

// Two batches holding punches of one employee would both create the same
// day: a batch waits for the turn of each of its employees.
TurnosEmpleados gTurnos;

int WholeNumberOrZero(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// A time with the local zone, as the log shows punch times.
std::string ConZona(const DateTime& moment) {
  std::tm tm = moment.ToTm();
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  std::tm local{};
  localtime_r(&t, &local);
  char zone[32] = {};
  std::strftime(zone, sizeof zone, "%z %Z", &local);
  return moment.Format("yyyy-MM-dd HH:mm:ss") + " " + zone;
}

struct Contadores {
  int leidos = 0, sinAlta = 0, sinPlan = 0, anteriores = 0, nuevos = 0, rechazados = 0;
  // The refused records only when there are some: a batch without them keeps the five lines peers read.
  std::string Resumen() const {
    return "Registros enviados por la terminal: " + std::to_string(leidos) +
           "\nEmpleados sin alta en la db: " + std::to_string(sinAlta) +
           "\nEmpleado sin Plan de Asistencia: " + std::to_string(sinPlan) +
           "\nRegistros leidos anteriormente: " + std::to_string(anteriores) +
           "\nRegistros nuevos: " + std::to_string(nuevos) +
           (rechazados > 0 ? "\nRegistros rechazados: " + std::to_string(rechazados) : std::string());
  }
};

LogEntry EntradaDeResumen(const std::string& ip, const std::string& serial, const Contadores& cuenta) {
  LogEntry entry;
  entry.tipoLog = kLogChecadas;
  entry.descripcion = cuenta.Resumen();
  entry.serial = serial;
  entry.fecha = Now();
  entry.ip = ip;
  return entry;
}

// What the batch does with a record of an employee.
// NoGuardada: new, but no day of the employee's plan could take it.
enum class Clase { SinAlta, SinPlan, Anterior, Nueva, NoGuardada };

// The records of a batch with their lines, decoded once.
struct Registro {
  std::string linea;
  Checada checada;
};

class Lote {
public:
  Lote(SentenciasPreparadas& s, const std::string& ip, const std::string& serial, bool verbose, int porTransaccion)
      : s_(s), verbose_(verbose), transaccion_(s, porTransaccion) {
    rt_.serial = serial;
    rt_.modelo = "Web";
    rt_.ip = ip;
    rt_.estacion = GetEstacion(s, serial);
  }

  // False when the batch stopped on a failure a re-send can cure; what was
  // committed before it stays.
  bool ProcesaTodo(const std::vector<Registro>& registros) {
    CubreCalendario(registros);
    MideTramos(registros);
    for (const Registro& r : registros) {
      if (!Procesa(r.linea, r.checada)) {
        if (!transaccion_.Perdida() && !conexionPerdida_) Confirma();
        return false;
      }
      if (transaccion_.Llena() && !Confirma()) return false;
    }
    return ConfirmaConResumen();
  }

  // The summary went in with the batch's last commit.
  bool ResumenGuardado() const { return resumenGuardado_; }

  const Contadores& Cuenta() const { return cuenta_; }
  void AnotaSinAlta() const {
    for (const auto& [clave, registros] : sinAlta_)
      Bitacora("El empleado " + std::to_string(clave) + " no ha sido dado de alta: " + std::to_string(registros) +
               (registros == 1 ? " registro del lote" : " registros del lote"));
  }
  bool ConexionPerdida() const { return conexionPerdida_; }

private:
  bool Procesa(std::string_view line, const Checada& c) {
    if (verbose_) {
      Bitacora(line);
      Bitacora(std::to_string(c.claveEmpleado) + "\t" + (c.checada ? ConZona(*c.checada) : "") + "\t" +
               std::to_string(c.tipoChecada) + "\t" + c.temperatura);
    }
    const bool ok = Registra(c, line);
    ++cuenta_.leidos;
    return ok;
  }

  bool Registra(const Checada& c, std::string_view line) {
    if (!c.rechazo.empty()) return Omite(line, c.rechazo);
    if (c.claveEmpleado <= 0) return true;
    if (!c.checada) {
      Bitacora("ProcesaChecadas: registro sin fecha de checada: " + Recorta(line));
      return true;
    }
    if (const auto missing = sinAlta_.find(c.claveEmpleado); missing != sinAlta_.end()) {
      ++missing->second;
      ++cuenta_.sinAlta;
      return true;
    }
    for (int intento = 1;; ++intento) {
      try {
        Anota(transaccion_.Checada([&] { return EnTurnoDelEmpleado(c); }), c.claveEmpleado, line);
        return true;
      } catch (const std::exception& e) {
        // A punch undone to its savepoint may have taken the lock back with it.
        lote_.Tomados().Suelta(c.claveEmpleado);
        if (transaccion_.Perdida()) return Detiene(c, e);
        // The snapshot is older than another program's change of the employee: what is done is committed
        // and the punch looked at again in a new transaction.
        if (EsConflictoDeBloqueo(e) && intento < kIntentosPorConflicto) {
          if (Confirma()) continue;
          return false;
        }
        // A re-send cures only a passing failure; any other one would stop the terminal's batches for ever.
        if (!EsReintentable(e)) return Omite(line, TextoDeFalla(e));
        return Detiene(c, e);
      }
    }
  }

  bool Detiene(const Checada& c, const std::exception& e) {
    conexionPerdida_ = conexionPerdida_ || EsConexionPerdida(e);
    Error("ProcesaChecadas=>RegistraChecada:" + std::to_string(c.claveEmpleado) + " | " + ConZona(*c.checada) +
              " | ",
          TextoDeFalla(e));
    return false;
  }

  // The batch's last commit stores its summary too, which saves the summary a commit of its own; a
  // commit that fails takes the summary with the punches, and the summary is then written on its own.
  bool ConfirmaConResumen() {
    const bool conResumen = transaccion_.Abierta() && GuardaResumen();
    const bool ok = Confirma();
    resumenGuardado_ = ok && conResumen;
    return ok;
  }

  bool GuardaResumen() {
    Contadores final = cuenta_;
    final.nuevos += nuevosPorConfirmar_;
    try {
      InsertaLog(s_, EntradaDeResumen(rt_.ip, rt_.serial, final));
      return true;
    } catch (const std::exception&) {
      return false;  // written on its own afterwards, where a failure is logged
    }
  }

  // Commits the punches since the last commit; their count goes into the
  // summary only then. False, logged, when the commit failed.
  bool Confirma() {
    lote_.Tomados().SueltaTodos();  // the commit lets the locks go
    try {
      transaccion_.Confirma();
      cuenta_.nuevos += nuevosPorConfirmar_;
      nuevosPorConfirmar_ = 0;
      return true;
    } catch (const std::exception& e) {
      nuevosPorConfirmar_ = 0;
      conexionPerdida_ = conexionPerdida_ || EsConexionPerdida(e);
      Error("ProcesaChecadas=>Commit: ", TextoDeFalla(e));
      return false;
    }
  }

  // The dates are rows every batch shares: carried on in a short transaction
  // of their own before the batch's, whose locks would otherwise keep every
  // other terminal's batch waiting on them until its commit. On failure the
  // punches carry the calendar on themselves, as they always do.
  void CubreCalendario(const std::vector<Registro>& registros) {
    std::optional<DateTime> primera, ultima;
    for (const Registro& r : registros) {
      if (r.checada.claveEmpleado <= 0 || !r.checada.checada || !r.checada.rechazo.empty()) continue;
      const DateTime& t = *r.checada.checada;
      if (!primera || t < *primera) primera = t;
      if (!ultima || *ultima < t) ultima = t;
    }
    if (!ultima) return;
    try {
      // Most batches find the dates there: a read, in the transaction the batch then goes on in.
      if (calendario_.Alcanza(s_, *primera) && calendario_.Alcanza(s_, *ultima)) return;
      RepiteEnConflicto([&] {
        soci::transaction transaccion(s_.Sql());
        calendario_.Cubre(s_, *primera);
        calendario_.Cubre(s_, *ultima);
        transaccion.commit();
      });
    } catch (const std::exception& e) {
      Error("ProcesaChecadas=>CubreCalendario: ", TextoDeFalla(e));
    }
  }

  // The first and last punch time of each employee's records.
  void MideTramos(const std::vector<Registro>& registros) {
    for (const Registro& r : registros) {
      if (!r.checada.checada) continue;
      const DateTime& t = *r.checada.checada;
      const auto [tramo, nuevo] = tramos_.try_emplace(r.checada.claveEmpleado, t, t);
      if (nuevo) continue;
      if (t < tramo->second.first) tramo->second.first = t;
      if (tramo->second.second < t) tramo->second.second = t;
    }
  }

  bool Omite(std::string_view line, const std::string& motivo) {
    Bitacora("ProcesaChecadas: registro omitido: " + ClaveYFecha(line) + " | " + motivo);
    ++cuenta_.rechazados;
    return true;
  }

  // Under the punch's savepoint: the employee's turn, the checks, the registration.
  Clase EnTurnoDelEmpleado(const Checada& c) {
    const Clase clase = Clasifica(c);
    if (clase == Clase::Nueva && !RegistraNueva(c)) return Clase::NoGuardada;
    return clase;
  }

  Clase Clasifica(const Checada& c) {
    const std::optional<bool> guardada = BuscaChecada(c);
    if (!guardada) return Clase::SinAlta;
    const std::optional<PlanDeteccion>& plan = lote_.Plan(s_, c.claveEmpleado);
    if (!plan) return Clase::SinAlta;
    if (plan->clavePlan == 0) return Clase::SinPlan;
    return *guardada ? Clase::Anterior : Clase::Nueva;
  }

  // Whether a punch is stored in the punch's minute; none when the employee doesn't exist. The employee's
  // first punch in the transaction takes its turn and looks, in the same round trip; the second reads the
  // employee's stored minutes over its records of the batch, which answer every later one.
  std::optional<bool> BuscaChecada(const Checada& c) {
    const auto& [desde, hasta] = tramos_.at(c.claveEmpleado);
    return lote_.Tomados().BuscaChecada(s_, c.claveEmpleado, *c.checada, desde, hasta);
  }

  // The minute was just found empty: the registration's store step needn't ask again. True when stored.
  bool RegistraNueva(const Checada& c) {
    struct Olvida {
      DatosDelLote& lote;
      ~Olvida() { lote.OlvidaMinuto(); }
    } olvida{lote_};
    lote_.MinutoVacio(c.claveEmpleado, *c.checada);
    calendario_.Cubre(s_, *c.checada);
    return RegistraChecada(s_, lote_, c.claveEmpleado, *c.checada, c.tipoChecada, c.temperatura, rt_, kOrigenPush);
  }

  void Anota(Clase clase, int clave, std::string_view line) {
    switch (clase) {
      case Clase::SinAlta:
        // Asked once per batch; the log says so once, with the count, when the batch ends.
        sinAlta_[clave] = 1;
        ++cuenta_.sinAlta;
        break;
      case Clase::SinPlan:
        Bitacora("El empleado " + std::to_string(clave) + " no tiene un Plan de Asistencia");
        ++cuenta_.sinPlan;
        break;
      case Clase::Anterior: ++cuenta_.anteriores; break;
      case Clase::Nueva: ++nuevosPorConfirmar_; break;
      case Clase::NoGuardada: Omite(line, kSinDiaDelPlan); break;
    }
  }

  SentenciasPreparadas& s_;
  const bool verbose_;
  RecordTerminal rt_;
  DatosDelLote lote_;
  CalendarioFechas calendario_;
  TransaccionDelLote transaccion_;
  Contadores cuenta_;
  int nuevosPorConfirmar_ = 0;
  bool conexionPerdida_ = false;
  bool resumenGuardado_ = false;
  std::map<int, int> sinAlta_;  // employees without a row, with their records in this batch
  std::map<int, std::pair<DateTime, DateTime>> tramos_;  // each employee's first and last punch time
};

void EscribeResumen(ConnectionPool* db, const std::string& ip, const std::string& serial, const Contadores& cuenta) {
  Error("ProcesaChecadas=>Insert_log: ", Insert_log(db, EntradaDeResumen(ip, serial, cuenta)));
}

// In ascending order of employee, each employee's records in the order
// sent: the batch takes its employees' row locks, held to the commit, in the
// order every program takes them, so that it can't deadlock with another.
std::vector<Registro> Decodifica(const std::string& datos) {
  std::vector<Registro> registros;
  for (std::string& line : LineasDelTexto(datos)) {
    if (line.empty()) continue;
    Checada c = decodeRecord(line);
    registros.push_back({std::move(line), std::move(c)});
  }
  std::stable_sort(registros.begin(), registros.end(), [](const Registro& a, const Registro& b) {
    return a.checada.claveEmpleado < b.checada.claveEmpleado;
  });
  return registros;
}

std::vector<int> Empleados(const std::vector<Registro>& registros) {
  std::vector<int> claves;
  for (const Registro& r : registros)
    if (r.checada.claveEmpleado > 0) claves.push_back(r.checada.claveEmpleado);
  return claves;
}

bool Calcula(ConnectionPool* db, const std::string& ip, const std::string& serial, const std::string& datos,
             bool verbose, const std::function<bool()>& clienteSeFue, int porTransaccion) {
  const std::vector<Registro> registros = Decodifica(datos);
  const std::optional<TurnosEmpleados::Turno> turno = gTurnos.Toma(Empleados(registros), clienteSeFue);
  if (!turno) {
    Bitacora("ProcesaChecadas: la terminal " + Recorta(serial) + " se fue antes del turno de su lote; no se calcula");
    return false;
  }
  Contadores cuenta;
  bool ok = true;
  bool resumenGuardado = false;
  try {
    if (db == nullptr) throw std::runtime_error(kNoPool);
    ConnectionPool::Lease lease = db->Borrow();
    try {
      Lote lote(lease.Sentencias(), ip, serial, verbose, porTransaccion);
      ok = lote.ProcesaTodo(registros);
      cuenta = lote.Cuenta();
      resumenGuardado = lote.ResumenGuardado();
      lote.AnotaSinAlta();
      if (lote.ConexionPerdida()) lease.Lost();
    } catch (const std::exception& e) {
      EsConexionPerdida(e) ? lease.Lost() : lease.Discard();
      throw;
    }
    if (!ok) lease.Discard();
  } catch (const std::exception& e) {
    Error("ProcesaChecadas: ", TextoDeFalla(e));
    ok = false;
  }
  if (!resumenGuardado) EscribeResumen(db, ip, serial, cuenta);
  return ok;
}

// A free name for the batch file: the time of writing in nanoseconds, moved
// on while a batch of the same tick holds the name.
int CreaArchivoDeLote(const std::filesystem::path& folder, std::string& error, std::string& path) {
  const DateTime now = Now();
  long long n = UnixSeconds(now) * 1000000000LL + now.Millisecond() * 1000000LL;
  for (int attempt = 0; attempt < 1000; ++attempt, ++n) {
    path = (folder / ("QZ_" + std::to_string(n) + ".dat")).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = std::strerror(errno);
  return -1;
}

}  // namespace

Checada decodeRecord(std::string_view record) {
  const std::vector<std::string> fields = Split(record, '\t');
  Checada c;
  const std::optional<int> clave = ClaveDeEmpleado(fields[0]);
  // A key that is no number would read as no employee and vanish without a trace. A body in UTF-16 holds a
  // NUL byte beside each character, so that no field of it reads: the log says why.
  if (record.find('\0') != std::string_view::npos) c.rechazo = "el registro trae bytes nulos (¿texto UTF-16?)";
  else if (!clave) c.rechazo = "clave de empleado inválida";
  c.claveEmpleado = clave.value_or(0);
  if (fields.size() < 4) return c;
  if (c.rechazo.empty()) c.rechazo = RevisaRegistro(fields);
  c.checada = StrToDate(fields[1]);
  c.tipoChecada = WholeNumberOrZero(fields[3]);
  if (fields.size() >= 9) c.temperatura = fields[8];
  return c;
}

std::string SaveChecadas(const std::string& ip, const std::string& serial, const std::string& datos) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec) / "tmp";
  if (ec) {
    Bitacora("SaveChecadas: " + ec.message());
    return ec.message();
  }
  std::filesystem::create_directories(folder, ec);
  std::string error;
  std::string path;
  const int fd = CreaArchivoDeLote(folder, error, path);
  if (fd < 0) {
    Bitacora("SaveChecadas: " + error);
    return error;
  }
  const std::string content = serial + "\n" + ip + "\n" + datos;
  error = WriteWhole(fd, content);
  if (::fsync(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (!error.empty()) {
    // A short copy would hand the loader part of a batch.
    ::unlink(path.c_str());
    Bitacora("SaveChecadas: no se pudo escribir la copia del lote " + path + ": " + error);
    return error;
  }
  PodaCopiasDeLote(folder);
  return {};
}

bool ProcesaChecadas(ConnectionPool* db, const std::string& ip, const std::string& serial, const std::string& datos,
                     bool verbose, const std::function<bool()>& clienteSeFue, int porTransaccion) {
  if (verbose) {
    // The copy is for the console loader; the calculation doesn't need it.
    const std::string error = SaveChecadas(ip, serial, datos);
    if (!error.empty()) Bitacora("SalveChecadas: " + error);
    Bitacora("ProcesaChecadas: Serial: " + serial);
  }
  return Calcula(db, ip, serial, datos, verbose, clienteSeFue, porTransaccion);
}

void ProcesaChecadasTest(ConnectionPool* db, int porTransaccion) {
  const std::string datos = ReadFile("test_checada.dat");
  ProcesaChecadas(db, kIpDePrueba, kSerialDePrueba, datos, true, {}, porTransaccion);
}

}  // namespace marvek::push
