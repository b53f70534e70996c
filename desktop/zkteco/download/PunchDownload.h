// Reading one terminal's punches and handing the new ones to the
// calculation engine: the connection with the stored key, the read recorded
// in the run tables, every punch fetched while the terminal is locked, the
// terminal released before anything is stored, then each punch in range that
// is not yet stored registered through the engine (origin: SDK download).
// The engine object and the look-up statement are prepared once per download.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "DownloadRuns.h"
#include "TCZKEM.h"

namespace soci {
class session;
}

namespace marvek {
class CalculaAsistencia;
}

namespace marvek::zkteco {

// Result codes of one terminal read.
inline constexpr int kLeidoOk = 0;
inline constexpr int kSinConexion = 3;
inline constexpr int kSinRegistros = 4;
inline constexpr int kProtegida = 6;
inline constexpr int kClaveIlegible = 7;  // the stored key cannot be deciphered: the terminal is not tried
inline constexpr int kErrorLectura = -1;

struct DownloadRange {
  bool leerTodos = false;
  DateTime from, to;  // both ends included
};

struct PunchRow {
  int id = 0;
  int verifyMode = 0;
  int inOutMode = 0;
  DateTime fecha;
  int workCode = 0;
};

struct TerminalRead {
  int code = kErrorLectura;
  int leidos = 0;
  int nuevos = 0;
  // Handed to the engine, which stored nothing: the employee key is not registered, or the employee has no plan.
  std::vector<PunchRow> sinEmpleado, sinPlan;
  int ilegibles = 0;  // records of the terminal's log that could not be decoded

  int NoGuardadas() const { return static_cast<int>(sinEmpleado.size() + sinPlan.size()); }
};

// The punches of a run that were not stored, by reason.
struct SinRegistrarPorMotivo {
  int sinEmpleado = 0;
  int sinPlan = 0;
  SinRegistrarPorMotivo& operator+=(const TerminalRead& read) {
    sinEmpleado += static_cast<int>(read.sinEmpleado.size());
    sinPlan += static_cast<int>(read.sinPlan.size());
    return *this;
  }
};
// ". Sin registrar: 1 (empleado no registrado), 2 (sin plan de asistencia)", each reason only when it
// holds; empty when every punch was stored.
std::string SinRegistrarText(const SinRegistrarPorMotivo& refused);

// The punches by employee key, each employee's in time order. A run's
// transaction holds every employee it stored until its commit: taken in key
// order, two programs on the same employees wait for each other instead of
// deadlocking. Employees' days do not depend on each other, so the order
// across employees changes no result.
std::vector<PunchRow> InEmployeeOrder(std::vector<PunchRow> punches);

// The text of a terminal's "Status" cell.
std::string StatusText(const TerminalRead& read);
// The same for every read of a terminal's log: "OK. Leidos: n Nuevos: m"
// followed by extra, or the text of the failure's code.
std::string ReadStatusText(int code, int leidos, int nuevos, const std::string& extra = "");
// " Ilegibles: n" for a read that left undecodable records out; empty when none.
std::string IlegiblesText(int ilegibles);
// One text-log line for a read that left undecodable records out; nothing when none.
void LogIlegibles(const std::string& module, int estacion, const std::string& ip, int ilegibles);

class PunchDownload {
public:
  struct Hooks {
    std::function<std::unique_ptr<zkem::TCZKEM>()> newSdk;
    std::function<void(const std::string&)> status;  // the window's status label
    std::function<void()> processMessages;
  };

  PunchDownload(soci::session& db, Hooks hooks);
  ~PunchDownload();

  DownloadRuns& Runs() { return runs_; }
  // The station's key as the terminal takes it; 0 without a row or a key,
  // empty (logged) when it cannot be read or deciphered.
  std::optional<int> TraePassword(int estacion);
  TerminalRead LeeAttLogs(const std::string& ip, int port, int estacion, int idProgramaDia, const DownloadRange& range);
  // The punches the engine stored with this read number; 0 on failure (logged).
  int Nuevos(int idProceso);

private:
  struct Fetched;
  Fetched Fetch(zkem::TCZKEM& sdk, bool tft, int stored, const std::string& ip, const DownloadRange& range);
  // Stores the listed punches in one run of the engine, committed before it
  // returns; false when a look-up failed (the read stops there), and a failed
  // commit throws.
  bool Register(const std::vector<PunchRow>& punches, const std::string& ip, int estacion, int idProgramaDia,
                int idProceso, const std::string& serial, const std::string& modelo, TerminalRead& read);
  bool ExisteChecada(int id, const DateTime& fecha);
  // Whether the punch's employee key is registered; read once per key and download.
  bool ExisteEmpleado(int id);
  void LogFailure(int estacion, const std::string& ip, const std::string& error);
  void Status(const std::string& text) const;

  soci::session& db_;
  Hooks hooks_;
  DownloadRuns runs_;
  std::unique_ptr<CalculaAsistencia> engine_;
  struct Lookup;
  std::unique_ptr<Lookup> lookup_;
  std::map<int, bool> empleados_;
};

}  // namespace marvek::zkteco
