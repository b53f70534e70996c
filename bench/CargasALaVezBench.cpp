// Two programs loading the same employees' punches at once, against each of
// them alone: two loaders of the same punch file, and a loader beside a push
// batch of the same punches. Each run on a fresh copy of the same database.
// Needs the test Firebird server: eval "$(scripts/test-firebird DIR PORT)", then
//   concurrent_load_bench [EMPLOYEES] [DAYS] [RUNS]
// Punches: 4 a working day per employee, in time order as a terminal's file
// has them (every employee's entry, then every lunch start...), the employees
// of each round in an order of their own; the push batch holds the same
// records. Every figure is the median of RUNS runs (5), with the fastest
// and the slowest.
// Targets: two loaders within 3x one loader alone; a loader and a push batch
// within 3x the slower of the two alone; the slowest run at once counts,
// since a deadlock's wait falls on some runs only.
#include <soci/soci.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BaseCalculo.h"
#include "CalculaAsistencia.h"
#include "DeteccionAnterior.h"
#include "PushDatabase.h"
#include "Quelmo.h"
#include "checadas/Registra.h"
#include "push/BenchSeed.h"
#include "data/Pool.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::test;

namespace {

constexpr const char* kSerial = "BENCH-CARGA";

int Arg(int argc, char** argv, int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; }

// The records of the file and of the batch: working days of June 2026, the plan's 08:00-17:00 with lunch
// 13:00-14:00, each round of punches (entries, lunch starts...) with the employees in an order of its own, as
// they come to the terminal; the same records on every run.
std::string Registros(int employees, int days) {
  std::string records;
  std::vector<int> claves(static_cast<std::size_t>(employees));
  std::iota(claves.begin(), claves.end(), 1);
  std::mt19937 orden(59);
  int worked = 0;
  for (int d = 1; d <= 30 && worked < days; ++d) {
    const DateTime day = DateTime::FromParts(2026, 6, d);
    if (day.DayOfTheWeek() >= 6) continue;
    ++worked;
    for (int minutes : {7 * 60 + 50, 13 * 60 + 2, 13 * 60 + 58, 17 * 60 + 10}) {
      std::shuffle(claves.begin(), claves.end(), orden);
      for (int e : claves)
        records += std::to_string(e) + "\t" + day.AddMinutes(minutes + e % 7).Format("yyyy-MM-dd HH:mm:ss") +
                   "\t0\t0\t\t0\t0\t255\t\n";
    }
  }
  return records;
}

struct Base {
  PushDatabase db;
  explicit Base(int employees) {
    SeedPlanAndEmployees(db, employees);
    db.AddTerminal(1, kSerial);
    auto sql = db.Open();
    AgregaColumnasDeActualizacion(*sql);
  }
};

// The loader on its own copy of the file, as quelmo runs it.
void Cargador(const Base& base, const TempDir& carpeta, const std::string& records, const std::string& nombre) {
  carpeta.Write(nombre, std::string(kSerial) + "\n127.0.0.1\n" + records);
  auto sql = base.db.Open();
  CalculaAsistencia motor(*sql, std::make_unique<DeteccionAnterior>());
  motor.GuardaChecadasSinHorario(true);
  const ResultadoCarga r = LoadAttendanceFile(*sql, motor, carpeta.File(nombre), *BuscaModo("W"));
  if (r.Fin != Carga::Completa) std::printf("  the loader of %s did not end complete\n", nombre.c_str());
}

// The push server's calculation of the batch, on a pool of its own.
void Lote(const Base& base, const std::string& records) {
  push::ConnectionPool pool(base.db.Params());
  if (!push::ProcesaChecadas(&pool, "127.0.0.1", kSerial, records, false))
    std::printf("  the push batch did not end well\n");
}

double Seconds(const std::vector<std::function<void()>>& jobs) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> running;
  for (const auto& job : jobs) running.emplace_back(job);
  for (std::thread& t : running) t.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The punches stored and those stored twice, so that a fast run that lost or doubled work shows.
std::string Guardadas(const Base& base) {
  auto sql = base.db.Open();
  long long punches = 0, twice = 0, daysTwice = 0;
  *sql << "select count(*) from Checadas", soci::into(punches);
  *sql << "select count(*) from (select ID from Checadas group by ID, Fecha having count(*) > 1)", soci::into(twice);
  *sql << "select count(*) from (select ClaveEmpleado from Asistencia group by ClaveEmpleado, Fecha, ClaveHorario "
          "having count(*) > 1)",
      soci::into(daysTwice);
  return "stored " + std::to_string(punches) + ", twice " + std::to_string(twice) + ", days twice " +
         std::to_string(daysTwice);
}

struct Tiempos {
  double mediana, peor;
};

// The median and the slowest of the runs of a scenario, each on a fresh database.
Tiempos Mide(const char* nombre, int runs, int employees,
             const std::function<std::vector<std::function<void()>>(const Base&)>& trabajos) {
  std::vector<double> s;
  std::string stored;
  for (int i = 0; i < runs; ++i) {
    Base base(employees);
    s.push_back(Seconds(trabajos(base)));
    stored = Guardadas(base);
  }
  std::sort(s.begin(), s.end());
  std::printf("%-22s %8.3f s (of %d: %.3f .. %.3f)  %s\n", nombre, s[s.size() / 2], runs, s.front(), s.back(),
              stored.c_str());
  return {s[s.size() / 2], s.back()};
}

// A wait on a deadlock is a run's tail: the slowest run at once is held to the target, against the median alone.
bool Dentro(const char* nombre, const Tiempos& juntos, double solo) {
  const bool dentro = juntos.peor <= 3 * solo;
  std::printf("%s: median %.2f, slowest %.2f (target 3)%s\n", nombre, juntos.mediana / solo, juntos.peor / solo,
              dentro ? "" : "  OVER");
  return dentro;
}

}  // namespace

int main(int argc, char** argv) {
  const int employees = Arg(argc, argv, 1, 100), days = Arg(argc, argv, 2, 1), runs = std::max(1, Arg(argc, argv, 3, 5));
  try {
    // The loader and the push server write their logs into the program and working folder.
    TempDir carpeta;
    PrepareProgramFolder(carpeta);
    if (::chdir(carpeta.Path().c_str()) != 0) throw std::runtime_error("no working folder");
    const std::string records = Registros(employees, days);
    const std::size_t punches = static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n'));
    std::printf("concurrent loads: %zu punches (%d employees x %d days x 4), median of %d runs\n", punches, employees,
                days, runs);
    const double uno = Mide("one loader", runs, employees, [&](const Base& b) {
      return std::vector<std::function<void()>>{[&] { Cargador(b, carpeta, records, "QZ_1.dat"); }};
    }).mediana;
    const double lote = Mide("one push batch", runs, employees, [&](const Base& b) {
      return std::vector<std::function<void()>>{[&] { Lote(b, records); }};
    }).mediana;
    const Tiempos dos = Mide("two loaders at once", runs, employees, [&](const Base& b) {
      return std::vector<std::function<void()>>{[&] { Cargador(b, carpeta, records, "QZ_1.dat"); },
                                                [&] { Cargador(b, carpeta, records, "QZ_2.dat"); }};
    });
    const Tiempos mezcla = Mide("loader and push batch", runs, employees, [&](const Base& b) {
      return std::vector<std::function<void()>>{[&] { Cargador(b, carpeta, records, "QZ_1.dat"); },
                                                [&] { Lote(b, records); }};
    });
    const bool dosDentro = Dentro("two loaders / one loader", dos, uno);
    const bool mezclaDentro = Dentro("loader and push batch / slower alone", mezcla, std::max(uno, lote));
    return dosDentro && mezclaDentro ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "concurrent_load_bench: %s\n", e.what());
    return 2;
  }
}
