// Punches per second of the push server: ATTLOG batches posted over loopback
// by several simulated terminals at once against the real MarvekADMS binary,
// and the same batches registered directly through the engine on a database
// of the same content. Needs the test Firebird server (scripts/test-firebird).
// Bounded: 4 terminals x 5 batches x 40 punches, each request with time-outs.
#include <httplib.h>
#include <soci/soci.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchSeed.h"
#include "PushDatabase.h"
#include "ServerProcess.h"
#include "checadas/Registra.h"
#include "data/Pool.h"
#include "support/TempDir.h"

namespace {

using namespace marvek;
using namespace marvek::test;

constexpr int kTerminals = 4;
constexpr int kBatches = 5;
constexpr int kEmployeesPerBatch = 20;  // an entry and an exit each
constexpr int kPunchesPerBatch = 2 * kEmployeesPerBatch;
const char* const kSerial = "BENCH0001";

void Seed(const PushDatabase& db) {
  db.AddTerminal(1, kSerial);
  SeedPlanAndEmployees(db, kTerminals * kBatches * kEmployeesPerBatch);
}

// Batch b of terminal t: its own employees, an entry and an exit each.
std::string Batch(int t, int b) {
  std::string body;
  const int first = (t * kBatches + b) * kEmployeesPerBatch + 1;
  for (int clave = first; clave < first + kEmployeesPerBatch; ++clave)
    for (const char* when : {"2026-06-15 07:58:00", "2026-06-15 17:04:00"})
      body += std::to_string(clave) + "\t" + when + "\t0\t0\t\t0\t0\t255\t36.5\n";
  return body;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double OverHttp() {
  PushDatabase db;
  Seed(db);
  ServerOptions options;
  options.database = db.Params();
  options.password = db.Params().password;
  options.verbose = "0";
  ServerProcess server(options);
  std::atomic<int> failures{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> terminals;
  for (int t = 0; t < kTerminals; ++t) {
    terminals.emplace_back([&, t] {
      auto client = server.Client();
      client->set_read_timeout(60, 0);
      for (int b = 0; b < kBatches; ++b) {
        auto res = client->Post(std::string("/iclock/cdata?SN=") + kSerial + "&table=ATTLOG&Stamp=1", Batch(t, b),
                                "text/plain");
        if (!res || res->body != "OK\n") ++failures;
      }
    });
  }
  for (auto& terminal : terminals) terminal.join();
  const double seconds = Seconds(start);
  if (failures > 0) std::printf("  %d batches failed over HTTP\n", failures.load());
  return seconds;
}

double Direct() {
  PushDatabase db;
  Seed(db);
  TempDir folder;  // the engine's text log goes to the working folder
  if (::chdir(folder.Path().c_str()) != 0) return 0;
  push::ConnectionPool pool(db.Params());
  int failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < kTerminals; ++t)
    for (int b = 0; b < kBatches; ++b)
      if (!push::ProcesaChecadas(&pool, "127.0.0.1", kSerial, Batch(t, b), false)) ++failures;
  const double seconds = Seconds(start);
  if (failures > 0) std::printf("  %d batches failed directly\n", failures);
  return seconds;
}

}  // namespace

int main() {
  const int punches = kTerminals * kBatches * kPunchesPerBatch;
  const double http = OverHttp();
  const double direct = Direct();
  std::printf("punches: %d (%d terminals x %d batches x %d)\n", punches, kTerminals, kBatches, kPunchesPerBatch);
  std::printf("HTTP ATTLOG:   %.1f s, %.0f punches/s\n", http, punches / http);
  std::printf("direct engine: %.1f s, %.0f punches/s\n", direct, punches / direct);
  std::printf("ratio HTTP/direct: %.2f\n", (punches / http) / (punches / direct));
  return 0;
}
