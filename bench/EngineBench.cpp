// The two calculation engines on the same punches, in one process and one
// run, against the plain insert of the punch row, each mode on a fresh copy
// of the same database, the modes taking turns on stretches of the punches.
// Needs the test Firebird server: eval "$(scripts/test-firebird DIR PORT)", then
//   engine_bench compare [EMPLOYEES] [DAYS] [MODES]
//     MODES: a comma-separated choice of desktop, desktop-async, desktop-batch,
//     push, push-async, push-batch, http, insert, insert-batch (all by default).
//     desktop, push and insert commit every punch, the -async modes do so on a
//     copy with forced writes off (gfix -write async), the -batch modes commit
//     every 40 punches.
//   engine_bench terminals [EMPLOYEES_PER_TERMINAL] [DAYS]
//     1, 4 and 16 terminals posting at once over HTTP, each its own employees,
//     with the server committing every punch and every 40 punches; 40 employees
//     a terminal by default, so that the run outlasts the server's first
//     connections and statements (with 10, one terminal's run takes 0.3 s)
// Punches: 4 a working day per employee; push batches of 40 records.
// Every request has time-outs; every run is bounded by its punch count.
#include <httplib.h>
#include <soci/soci.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BaseCalculo.h"
#include "BenchForcedWrites.h"
#include "CalculaAsistencia.h"
#include "PushDatabase.h"
#include "Sentencia.h"
#include "ServerProcess.h"
#include "Text.h"
#include "checadas/Registra.h"
#include "data/Pool.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::test;

namespace {

constexpr std::size_t kPorLote = 40;
const DateTime kPrimerDia = DateTime::FromParts(2024, 3, 1);

struct Punch {
  int employee;
  DateTime when;
};

int Arg(int argc, char** argv, int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; }

std::string SerialOf(int terminal) { return "BENCH" + std::to_string(1000 + terminal); }

// A 09:00-18:00 schedule with lunch 14:00-15:00 on every date, for every
// employee, and the terminals that post.
void Seed(const PushDatabase& db, int employees, int days, int terminals) {
  for (int t = 0; t < terminals; ++t) db.AddTerminal(t + 1, SerialOf(t));
  auto sql = db.Open();
  AgregaColumnasDeActualizacion(*sql);
  sql->begin();
  *sql << "insert into Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, "
          "SalidaComida, EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, "
          "EntradaComidaDespues, SalidaComidaAntes, SalidaComidaDespues, MinutosPorTrabajar, MinutosParaComida) "
          "values (9001, 'Bench', 0, '09:00', '18:00', '14:00', '15:00', 60, 60, 120, 240, 30, 30, 30, 30, 540, 60)";
  *sql << "insert into PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) values (9001, 'Bench')";
  for (int d = 0; d < 2 * days; ++d) {
    std::tm f = kPrimerDia.AddDays(d).ToTm();
    const int id = d + 1;
    *sql << "update or insert into Fechas (Fecha) values (:f) matching (Fecha)", soci::use(f);
    *sql << "insert into PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario) values (9001, :i, :f, 9001)",
        soci::use(id), soci::use(f);
  }
  for (int e = 1; e <= employees; ++e)
    *sql << "insert into Empleados (ClaveEmpleado, Nombre, ClavePlan) values (:e, 'Bench', 9001)", soci::use(e);
  sql->commit();
}

// Employee by employee, their working days in order.
std::vector<Punch> Punches(int firstEmployee, int employees, int days) {
  std::vector<Punch> punches;
  for (int e = firstEmployee; e < firstEmployee + employees; ++e) {
    int worked = 0;
    for (int d = 0; worked < days; ++d) {
      const DateTime day = kPrimerDia.AddDays(d);
      if (day.DayOfTheWeek() >= 6) continue;
      ++worked;
      const int jitter = (e * 7 + d * 3) % 20;
      punches.push_back({e, day.AddHours(8).AddMinutes(50 + jitter)});
      punches.push_back({e, day.AddHours(14).AddMinutes(jitter / 4)});
      punches.push_back({e, day.AddHours(14).AddMinutes(55 + jitter / 4)});
      punches.push_back({e, day.AddHours(18).AddMinutes(jitter)});
    }
  }
  return punches;
}

// The punches as the ATTLOG batches a terminal posts.
std::vector<std::string> Batches(const std::vector<Punch>& punches) {
  std::vector<std::string> batches;
  for (std::size_t i = 0; i < punches.size(); i += kPorLote) {
    std::string body;
    for (std::size_t j = i; j < punches.size() && j < i + kPorLote; ++j)
      body += std::to_string(punches[j].employee) + "\t" + punches[j].when.Format("yyyy-MM-dd HH:mm:ss") +
              "\t0\t0\t\t0\t0\t255\t\n";
    batches.push_back(body);
  }
  return batches;
}

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a run stored: punches, punches stored twice, complete days, days made twice.
struct Stored {
  long long punches = 0, doubled = 0, days = 0, doubledDays = 0;
};

Stored Count(const PushDatabase& db) {
  auto sql = db.Open();
  Stored s;
  *sql << "select count(*) from Checadas", soci::into(s.punches);
  *sql << "select count(*) from (select ID from Checadas group by ID, Fecha having count(*) > 1)",
      soci::into(s.doubled);
  *sql << "select count(*) from Asistencia where StatusEntrada = 'S' and StatusSalida = 'S'", soci::into(s.days);
  *sql << "select count(*) from (select ClaveEmpleado from Asistencia group by ClaveEmpleado, Fecha "
          "having count(*) > 1)",
      soci::into(s.doubledDays);
  return s;
}

void Report(const char* mode, double seconds, const std::vector<Punch>& punches, const Stored& s) {
  std::printf("%-8s %8.3f ms/punch %7.0f punches/s  stored %lld, twice %lld, complete days %lld, days twice %lld\n",
              mode, 1000.0 * seconds / static_cast<double>(punches.size()),
              static_cast<double>(punches.size()) / seconds, s.punches, s.doubled, s.days, s.doubledDays);
}

ServerOptions ServerFor(const PushDatabase& db, int porTransaccion = static_cast<int>(kPorLote)) {
  ServerOptions options;
  options.porTransaccion = std::to_string(porTransaccion);
  options.database = db.Params();
  options.password = db.Params().password;
  options.verbose = "0";
  return options;
}

// Posts a terminal's batches one after another; the batches not answered OK.
int PostAll(const ServerProcess& server, const std::string& serial, const std::vector<std::string>& batches) {
  auto client = server.Client();
  client->set_read_timeout(120, 0);
  int failed = 0;
  for (const std::string& batch : batches) {
    auto res = client->Post("/iclock/cdata?SN=" + serial + "&table=ATTLOG&Stamp=1", batch, "text/plain");
    if (!res || res->body != "OK\n") ++failed;
  }
  return failed;
}

// One way of registering punches, on a database of its own.
class Modo {
public:
  explicit Modo(int employees, int days) { Seed(db_, employees, 2 * days, 1); }
  virtual ~Modo() = default;
  virtual void Registra(const std::vector<Punch>& punches) = 0;
  const PushDatabase& Db() const { return db_; }

private:
  PushDatabase db_;
};

// As the loader registers: one run, the check for a stored punch and the
// registration in one transaction.
class Escritorio : public Modo {
public:
  Escritorio(int employees, int days, int porTransaccion, bool escrituraForzada = true)
      : Modo(employees, days), sql_(Db().Open()), engine_(*sql_), carga_(engine_, porTransaccion) {
    if (!escrituraForzada) ForcedWritesOff(Db().Params());
    terminal_.Serial = SerialOf(0);
    terminal_.Modelo = "Bench";
    terminal_.IP = "127.0.0.1";
    terminal_.Estacion = 1;
  }
  void Registra(const std::vector<Punch>& punches) override {
    for (const Punch& p : punches) engine_.RegistraChecadaNueva(p.employee, terminal_, p.when, origen::kCargador);
    carga_.Confirma();  // the end of a batch
  }

private:
  std::unique_ptr<soci::session> sql_;
  CalculaAsistencia engine_;
  CargaDeChecadas carga_;
  TRecordTerminal terminal_;
};

class PushDirecto : public Modo {
public:
  PushDirecto(int employees, int days, int porTransaccion, bool escrituraForzada = true)
      : Modo(employees, days), pool_(Db().Params()), porTransaccion_(porTransaccion) {
    if (!escrituraForzada) ForcedWritesOff(Db().Params());
  }
  void Registra(const std::vector<Punch>& punches) override {
    for (const std::string& batch : Batches(punches))
      if (!push::ProcesaChecadas(&pool_, "127.0.0.1", SerialOf(0), batch, false, {}, porTransaccion_)) ++failed_;
  }
  ~PushDirecto() override {
    if (failed_ > 0) std::printf("  push: %d batches failed\n", failed_);
  }

private:
  push::ConnectionPool pool_;
  const int porTransaccion_;
  int failed_ = 0;
};

class PushHttp : public Modo {
public:
  PushHttp(int employees, int days) : Modo(employees, days), server_(ServerFor(Db())) {}
  void Registra(const std::vector<Punch>& punches) override { failed_ += PostAll(server_, SerialOf(0), Batches(punches)); }
  ~PushHttp() override {
    if (failed_ > 0) std::printf("  http: %d batches failed\n", failed_);
  }

private:
  ServerProcess server_;
  int failed_ = 0;
};

class Insercion : public Modo {
public:
  Insercion(int employees, int days)
      : Modo(employees, days),
        sql_(Db().Open()),
        insert_(*sql_,
                "Insert Into Checadas (NumChecada, ID, Fecha, TipoChecada, Verificacion, WorkCode, Serial, "
                "Modelo, IP, Estacion, ID_Programa, ID_ProgramaDia, ID_Proceso) Values (gen_id(NumChecada, 1), "
                ":ID, :Fecha, 1, 0, 0, :Serial, :Modelo, :IP, :Estacion, 0, 0, 0)",
                {Dato::Int, Dato::Fecha, Dato::Texto, Dato::Texto, Dato::Texto, Dato::Int}) {}
  // Commits every porTransaccion rows and at the end of each batch of the terminal's size.
  Insercion(int employees, int days, std::size_t porTransaccion) : Insercion(employees, days) {
    porTransaccion_ = porTransaccion;
  }
  void Registra(const std::vector<Punch>& punches) override {
    for (std::size_t i = 0; i < punches.size(); i += kPorLote) {
      const std::size_t end = std::min(i + kPorLote, punches.size());
      for (std::size_t j = i; j < end; j += porTransaccion_) {
        sql_->begin();
        for (std::size_t k = j; k < end && k < j + porTransaccion_; ++k) {
          insert_.Int(0, punches[k].employee).Fecha(1, punches[k].when).Cadena(2, SerialOf(0)).Cadena(3, "Bench");
          insert_.Cadena(4, "127.0.0.1").Int(5, 1).Ejecuta();
        }
        sql_->commit();
      }
    }
  }

private:
  std::size_t porTransaccion_ = 1;
  std::unique_ptr<soci::session> sql_;
  Sentencia insert_;
};

using Modos = std::vector<std::pair<std::string, std::unique_ptr<Modo>>>;

// A mode is chosen by its whole name in the comma-separated list.
bool Elegido(const std::string& modes, const std::string& mode) {
  return ("," + modes + ",").find("," + mode + ",") != std::string::npos;
}

// An engine committing every punch (NAME), the same on forced writes off
// (NAME-async), and committing every 40 punches (NAME-batch).
template <class Engine>
void ElijeMotor(const std::string& modes, const std::string& name, int employees, int days, Modos& elegidos) {
  const auto elige = [&](const std::string& mode, int porTransaccion, bool escrituraForzada) {
    if (Elegido(modes, mode))
      elegidos.emplace_back(mode, std::make_unique<Engine>(employees, days, porTransaccion, escrituraForzada));
  };
  elige(name, 1, true);
  elige(name + "-async", 1, false);
  elige(name + "-batch", static_cast<int>(kPorLote), true);
}

template <class Ratio>
void RazonesPorLote(Ratio&& ratio) {
  ratio("desktop-batch", "desktop");
  ratio("desktop-batch", "desktop-async");
  ratio("desktop-batch", "insert-batch");
  ratio("push-batch", "push");
  ratio("push-batch", "push-async");
  ratio("push-batch", "insert-batch");
  ratio("insert-batch", "insert");
}

// The modes take turns on stretches of the punches, so that a change in the
// machine's load falls on all of them alike.
constexpr std::size_t kTramo = 5 * kPorLote;

int Compare(int employees, int days, const std::string& modes) {
  const std::vector<Punch> punches = Punches(1, employees, days);
  std::printf("compare: %zu punches (%d employees x %d days x 4), turns of %zu punches\n", punches.size(),
              employees, days, kTramo);
  Modos elegidos;
  ElijeMotor<Escritorio>(modes, "desktop", employees, days, elegidos);
  ElijeMotor<PushDirecto>(modes, "push", employees, days, elegidos);
  if (Elegido(modes, "http"))
    elegidos.emplace_back("http", std::make_unique<PushHttp>(employees, days));
  if (Elegido(modes, "insert")) elegidos.emplace_back("insert", std::make_unique<Insercion>(employees, days));
  if (Elegido(modes, "insert-batch"))
    elegidos.emplace_back("insert-batch", std::make_unique<Insercion>(employees, days, kPorLote));
  std::map<std::string, double> seconds;
  std::map<std::string, CuentaDeSentencias> sentencias;
  for (std::size_t i = 0; i < punches.size(); i += kTramo) {
    const std::vector<Punch> tramo(punches.begin() + static_cast<std::ptrdiff_t>(i),
                                   punches.begin() + static_cast<std::ptrdiff_t>(std::min(i + kTramo, punches.size())));
    for (auto& [mode, modo] : elegidos) {
      const CuentaDeSentencias antes = SentenciasEjecutadas();
      seconds[mode] += Seconds([&] { modo->Registra(tramo); });
      const CuentaDeSentencias despues = SentenciasEjecutadas();
      sentencias[mode].Ejecuciones += despues.Ejecuciones - antes.Ejecuciones;
      sentencias[mode].Siguientes += despues.Siguientes - antes.Siguientes;
    }
  }
  for (auto& [mode, modo] : elegidos) {
    Report(mode.c_str(), seconds[mode], punches, Count(modo->Db()));
    const double n = static_cast<double>(punches.size());
    std::printf("         prepared statements run %.2f, rows read after the first %.2f per punch\n",
                static_cast<double>(sentencias[mode].Ejecuciones) / n,
                static_cast<double>(sentencias[mode].Siguientes) / n);
  }
  auto ratio = [&](const char* a, const char* b) {
    if (seconds.count(a) && seconds.count(b)) std::printf("%s / %s: %.2f\n", a, b, seconds[a] / seconds[b]);
  };
  ratio("push", "desktop");
  ratio("http", "push");
  ratio("desktop", "insert");
  ratio("push", "insert");
  RazonesPorLote(ratio);
  return 0;
}

// 1, 4 and 16 terminals against a server that commits every porTransaccion punches.
void TerminalesCon(int porTransaccion, int employeesPerTerminal, int days) {
  std::printf("server committing every %d punches:\n", porTransaccion);
  double single = 0;
  for (int terminals : {1, 4, 16}) {
    PushDatabase db;
    Seed(db, terminals * employeesPerTerminal, 2 * days, terminals);
    std::vector<std::vector<std::string>> batches;
    std::size_t total = 0;
    for (int t = 0; t < terminals; ++t) {
      const std::vector<Punch> own = Punches(1 + t * employeesPerTerminal, employeesPerTerminal, days);
      total += own.size();
      batches.push_back(Batches(own));
    }
    ServerProcess server(ServerFor(db, porTransaccion));
    std::atomic<int> failed{0};
    const double s = Seconds([&] {
      std::vector<std::thread> posting;
      for (int t = 0; t < terminals; ++t)
        posting.emplace_back([&, t] { failed += PostAll(server, SerialOf(t), batches[t]); });
      for (std::thread& p : posting) p.join();
    });
    const double rate = static_cast<double>(total) / s;
    if (terminals == 1) single = rate;
    const Stored stored = Count(db);
    std::printf("%2d terminals: %zu punches, %.1f s, %.0f punches/s (%.2fx one terminal); failed batches %d; "
                "stored %lld (lost %lld), twice %lld, days twice %lld\n",
                terminals, total, s, rate, rate / single, failed.load(), stored.punches,
                static_cast<long long>(total) - stored.punches, stored.doubled, stored.doubledDays);
  }
}

int Terminals(int employeesPerTerminal, int days) {
  for (int porTransaccion : {1, static_cast<int>(kPorLote)}) TerminalesCon(porTransaccion, employeesPerTerminal, days);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "compare";
  try {
    // The engines write their text logs into the program and working folders.
    TempDir folder;
    PrepareProgramFolder(folder);
    if (::chdir(folder.Path().c_str()) != 0) throw std::runtime_error("no working folder");
    if (mode == "compare")
      return Compare(Arg(argc, argv, 2, 100), Arg(argc, argv, 3, 2), argc > 4 ? argv[4] : "desktop,desktop-async,desktop-batch,push,push-async,push-batch,http,insert,insert-batch");
    if (mode == "terminals") return Terminals(Arg(argc, argv, 2, 40), Arg(argc, argv, 3, 5));
    std::fprintf(stderr, "engine_bench compare|terminals ...\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "engine_bench: %s\n", e.what());
    return 1;
  }
}
