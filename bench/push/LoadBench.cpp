// The push server under the load of many terminals at once: 20, then 100
// simulated terminals over loopback against the real MarvekADMS binary, each
// with a handshake and then its punch batches, re-sends included (every batch
// after the first repeats the last punches of the one before, every third
// batch is sent twice, and a batch that is not acknowledged is sent again);
// then 100 terminals with batches of 50 new punches, one batch in ten sent twice.
// Prints punches per second, the percentiles of a batch's answer time, and
// checks that every acknowledged punch is stored exactly once.
// Needs the test Firebird server (scripts/test-firebird); bounded in
// requests (at most 5 sends a batch) and time (time-outs on every request).
// push_load_bench lotes50 runs only the last. MARVEK_BENCH_CLIENT_TIMEOUT
// sets the terminals' time-out in seconds (180 by default; terminals in the
// field give up after about 10).
#include <httplib.h>
#include <soci/soci.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DateTime.h"
#include "BenchSeed.h"
#include "PushDatabase.h"
#include "ServerProcess.h"

namespace {

using namespace marvek;
using namespace marvek::test;
using Clock = std::chrono::steady_clock;

constexpr int kMaxSends = 5;

// What each terminal sends.
struct Carga {
  int batches;                // per terminal
  int employeesPerTerminal;   // an entry and an exit each, a new day each batch
  int repeated;               // punches of the batch before, sent again
  int sentTwiceOneIn;         // of a terminal's batches in turn, one in so many is sent twice
  int sentTwiceAt;            // the place of that batch among them
};
constexpr Carga kRepeticiones{4, 5, 4, 3, 2};
constexpr Carga kLotesDe50{10, 25, 0, 10, 0};

struct Punch {
  int clave;
  std::string when;
  bool operator<(const Punch& o) const { return std::tie(clave, when) < std::tie(o.clave, o.when); }
};

std::string Serial(int t) { return "CARGA" + std::to_string(1000 + t); }

void Seed(const PushDatabase& db, int terminals, const Carga& carga) {
  for (int t = 0; t < terminals; ++t) db.AddTerminal(t + 1, Serial(t));
  SeedPlanAndEmployees(db, terminals * carga.employeesPerTerminal);
}

// The new punches of batch b of terminal t: its own employees on day b + 1.
std::vector<Punch> NewPunches(int t, int b, const Carga& carga) {
  std::vector<Punch> punches;
  char day[32];
  for (int e = 0; e < carga.employeesPerTerminal; ++e) {
    const int clave = t * carga.employeesPerTerminal + e + 1;
    for (const char* clock : {"07:58:00", "17:04:00"}) {
      std::snprintf(day, sizeof day, "2026-06-%02d %s", b + 1, clock);
      punches.push_back({clave, day});
    }
  }
  return punches;
}

std::string Body(const std::vector<Punch>& punches) {
  std::string body;
  for (const Punch& p : punches) body += std::to_string(p.clave) + "\t" + p.when + "\t0\t0\t\t0\t0\t255\t36.5\n";
  return body;
}

struct Outcome {
  std::vector<double> latencies;  // seconds, one per send
  std::set<Punch> acknowledged;
  int sends = 0, resends = 0, refused = 0, handshakesFailed = 0, batchesLost = 0;
};

int ClientTimeout() {
  const char* value = std::getenv("MARVEK_BENCH_CLIENT_TIMEOUT");
  return value && std::atoi(value) > 0 ? std::atoi(value) : 180;
}

void Terminal(const ServerProcess& server, int t, const Carga& carga, Outcome& out, std::mutex& mutex) {
  auto client = server.Client();
  client->set_read_timeout(ClientTimeout(), 0);
  Outcome mine;
  auto hello = client->Get("/iclock/cdata?SN=" + Serial(t) + "&pushver=2.4.1");
  if (!hello || hello->status != 200) ++mine.handshakesFailed;
  std::vector<Punch> before;
  for (int b = 0; b < carga.batches; ++b) {
    std::vector<Punch> batch(before.end() - std::min<std::ptrdiff_t>(carga.repeated, before.size()), before.end());
    before = NewPunches(t, b, carga);
    batch.insert(batch.end(), before.begin(), before.end());
    const std::string body = Body(batch);
    // An acknowledgement the terminal did not get.
    const int copies = b % carga.sentTwiceOneIn == carga.sentTwiceAt ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      bool ok = false;
      for (int send = 0; send < kMaxSends && !ok; ++send) {
        if (send > 0 || copy > 0) ++mine.resends;
        const auto start = Clock::now();
        auto res = client->Post("/iclock/cdata?SN=" + Serial(t) + "&table=ATTLOG&Stamp=1", body, "text/plain");
        mine.latencies.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        ++mine.sends;
        ok = res && res->status == 200 && res->body == "OK\n";
        if (!ok) {
          ++mine.refused;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
      }
      if (ok)
        mine.acknowledged.insert(batch.begin(), batch.end());
      else
        ++mine.batchesLost;
    }
  }
  std::lock_guard<std::mutex> lock(mutex);
  out.latencies.insert(out.latencies.end(), mine.latencies.begin(), mine.latencies.end());
  out.acknowledged.insert(mine.acknowledged.begin(), mine.acknowledged.end());
  out.sends += mine.sends;
  out.resends += mine.resends;
  out.refused += mine.refused;
  out.handshakesFailed += mine.handshakesFailed;
  out.batchesLost += mine.batchesLost;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Stored rows per acknowledged punch: each must be 1.
std::pair<int, int> CheckStored(const PushDatabase& db, const std::set<Punch>& acknowledged) {
  auto s = db.Open();
  std::map<Punch, int> stored;
  soci::rowset<soci::row> rows = (s->prepare << "SELECT ID, Fecha FROM Checadas");
  for (const soci::row& r : rows) {
    const std::tm when = r.get<std::tm>(1);
    ++stored[{r.get<int>(0), DateTime::FromTm(when).Format("yyyy-MM-dd HH:mm:ss")}];
  }
  int missingOrDoubled = 0, unexpected = 0;
  for (const Punch& p : acknowledged) {
    const auto found = stored.find(p);
    if (found == stored.end() || found->second != 1) ++missingOrDoubled;
  }
  for (const auto& [punch, count] : stored)
    if (!acknowledged.count(punch)) unexpected += count;
  return {missingOrDoubled, unexpected};
}

void Run(int terminals, const Carga& carga) {
  PushDatabase db;
  Seed(db, terminals, carga);
  ServerOptions options;
  options.database = db.Params();
  options.password = db.Params().password;
  options.verbose = "0";
  options.clock = "";
  ServerProcess server(options);
  Outcome outcome;
  std::mutex mutex;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < terminals; ++t) threads.emplace_back([&, t] { Terminal(server, t, carga, outcome, mutex); });
  for (auto& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const auto [wrong, unexpected] = CheckStored(db, outcome.acknowledged);
  const std::size_t punches = outcome.acknowledged.size();
  std::printf("%d terminals x %d batches (%d punches each, %d of them repeated from the batch before; "
              "one batch in %d sent twice)\n",
              terminals, carga.batches, 2 * carga.employeesPerTerminal + carga.repeated, carga.repeated,
              carga.sentTwiceOneIn);
  std::printf("  %.1f s, %zu distinct punches acknowledged: %.1f punches/s\n", seconds, punches,
              static_cast<double>(punches) / seconds);
  std::printf("  batch sends %d (re-sends %d, refused %d), batches never acknowledged %d, failed handshakes %d\n",
              outcome.sends, outcome.resends, outcome.refused, outcome.batchesLost, outcome.handshakesFailed);
  std::printf("  client time-out %d s: %.1f%% of the batch sends were re-sends\n", ClientTimeout(),
              outcome.sends ? 100.0 * outcome.resends / outcome.sends : 0.0);
  std::printf("  answer time of a batch: p50 %.2f s, p90 %.2f s, p99 %.2f s, max %.2f s\n",
              Percentile(outcome.latencies, 50), Percentile(outcome.latencies, 90),
              Percentile(outcome.latencies, 99), Percentile(outcome.latencies, 100));
  std::printf("  acknowledged punches not stored exactly once: %d; stored punches never acknowledged: %d\n", wrong,
              unexpected);
}

}  // namespace

// push_load_bench [lotes50]: every run, or only the one of batches of 50.
int main(int argc, char** argv) {
  const bool soloLotesDe50 = argc > 1 && std::string(argv[1]) == "lotes50";
  if (!soloLotesDe50)
    for (int terminals : {20, 100}) Run(terminals, kRepeticiones);
  Run(100, kLotesDe50);
  return 0;
}
