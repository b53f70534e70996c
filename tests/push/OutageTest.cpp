// The database server stopped and started again while terminals upload
// punches to the real MarvekADMS binary: the push server keeps running and
// answering, a batch is acknowledged only once its punches are stored, and
// after the database is back every punch sent is stored once.
// MARVEK_OUTAGE_TERMINALS and MARVEK_OUTAGE_SECONDS make it the longer run
// measured by hand (20 terminals, 30 s).
#include <gtest/gtest.h>
#include <httplib.h>
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "PunchBatch.h"
#include "PushDatabase.h"
#include "ServerProcess.h"
#include "Text.h"
#include "support/OwnFirebird.h"

namespace marvek::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

int EnvOr(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

std::string Serial(int terminal) { return "OUT" + std::to_string(1000 + terminal); }

// A terminal's batch cut into uploads of a few lines, so that uploads go on
// while the database is away.
std::vector<std::string> Uploads(const PunchBatch& batch, std::size_t linesPerUpload) {
  std::vector<std::string> uploads;
  std::string current;
  std::size_t lines = 0;
  for (const std::string& line : Split(batch.Body(), '\n')) {
    if (line.empty()) continue;
    current += line + "\n";
    if (++lines % linesPerUpload == 0) uploads.push_back(std::move(current)), current.clear();
  }
  if (!current.empty()) uploads.push_back(current);
  return uploads;
}

struct Tally {
  std::atomic<int> requests{0};
  std::atomic<int> refusals{0};
  std::atomic<int> unanswered{0};
  std::atomic<int> gaveUp{0};
};

// Sends each upload until it is acknowledged, as a terminal does, within a bound of tries and time.
void Terminal(const ServerProcess& server, const std::string& serial, const std::vector<std::string>& uploads,
              SteadyClock::time_point deadline, Tally& tally) {
  auto client = server.Client();
  for (const std::string& body : uploads) {
    bool acknowledged = false;
    for (int attempt = 0; attempt < 2000 && !acknowledged && SteadyClock::now() < deadline; ++attempt) {
      ++tally.requests;
      auto res = client->Post(AttlogPath(serial), body, "text/plain");
      if (!res) ++tally.unanswered;
      acknowledged = res && res->status == 200 && res->body == "OK\n";
      if (res && !acknowledged) ++tally.refusals;
      if (!acknowledged) std::this_thread::sleep_for(100ms);
    }
    if (!acknowledged) ++tally.gaveUp;
  }
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(DatabaseOutage, UploadsAreRefusedWhileTheDatabaseIsAwayAndEveryPunchIsStoredOnceAfterwards) {
  const int terminals = EnvOr("MARVEK_OUTAGE_TERMINALS", 6);
  const auto outage = std::chrono::seconds(EnvOr("MARVEK_OUTAGE_SECONDS", 3));
  OwnFirebird fb;
  PushDatabase db(fb.Admin(), fb.DatabasePath("push.fdb"));
  std::vector<PunchBatch> batches;
  {
    auto session = db.Open();
    for (int t = 0; t < terminals; ++t) {
      batches.push_back(MakePunchBatch(7000 + t * 10, 4, 4));
      AddBatchEmployees(*session, batches.back());
    }
  }
  for (int t = 0; t < terminals; ++t) db.AddTerminal(200 + t, Serial(t));

  ServerOptions options;
  options.database = db.Params();
  options.password = db.Params().password;
  options.clock.clear();  // the batches' days are the real clock's
  ServerProcess server(options);

  Tally tally;
  const auto deadline = SteadyClock::now() + outage + 120s;
  std::vector<std::thread> threads;
  for (int t = 0; t < terminals; ++t)
    threads.emplace_back(
        [&, t] { Terminal(server, Serial(t), Uploads(batches[t], 1), deadline, tally); });

  // The database goes away once the terminals are under way, with most of their uploads still to send:
  // a fixed pause could outlast a server that stores them all before it.
  for (int i = 0; i < 3000 && tally.requests < terminals; ++i) std::this_thread::sleep_for(10ms);
  fb.Cut();
  const auto stoppedAt = SteadyClock::now();
  const int requestsBefore = tally.requests;
  // While the database is away the frame still answers.
  // (No early return here: the terminals' threads are still running.)
  auto client = server.Client();
  auto status = client->Get("/status");
  EXPECT_TRUE(status && status->body == "OK") << httplib::to_string(status.error()) << server.Stderr();
  auto handshake = client->Get("/iclock/cdata?SN=" + Serial(0) + "&options=all&pushver=2.4.1");
  EXPECT_TRUE(handshake) << httplib::to_string(handshake.error());
  std::this_thread::sleep_until(stoppedAt + outage);
  const int requestsDuring = tally.requests - requestsBefore;
  fb.Start();
  for (std::thread& thread : threads) thread.join();

  EXPECT_TRUE(server.Running()) << server.Stderr();
  EXPECT_EQ(server.Stderr().find("terminate"), std::string::npos) << server.Stderr();
  EXPECT_GT(requestsDuring, 0);
  EXPECT_GT(tally.refusals.load(), 0);
  EXPECT_EQ(tally.gaveUp.load(), 0);
  auto session = db.Open();
  long long sent = 0, stored = 0, distinct = 0;
  for (const PunchBatch& batch : batches) {
    const StoredBatch s = ReadStoredBatch(*session, batch);
    sent += batch.Punches();
    stored += s.punches;
    distinct += s.distinctPunches;
    EXPECT_EQ(s.daysWithoutRow, 0);
  }
  EXPECT_EQ(stored, sent);
  EXPECT_EQ(distinct, sent);
  // Said once a minute, not once a request.
  const std::size_t unreachable = Count(server.Log(), "No se puede conectar con la base de datos");
  EXPECT_GE(unreachable, 1u);
  EXPECT_LE(unreachable, 1u + static_cast<std::size_t>(outage / 60s)) << server.Log();
  // The requests refused meanwhile are counted on such lines, not logged one by one: only those under way
  // when the database went (one a terminal, and the handshake) may log their failure.
  const std::string log = server.Log();
  const std::size_t underWay = static_cast<std::size_t>(terminals) + 1;
  EXPECT_GT(static_cast<std::size_t>(requestsDuring), 4 * underWay);
  EXPECT_LE(Count(log, "ExisteSerial"), underWay) << log;
  EXPECT_LE(Count(log, "Serial no registrado"), underWay) << log;
  EXPECT_EQ(Count(log, "La base de datos responde de nuevo; "), 1u) << log;
  EXPECT_NE(log.find(" peticiones rechazadas desde el último aviso"), std::string::npos) << log;
  std::cout << "terminals " << terminals << ", outage " << outage.count() << " s: punches sent " << sent
            << ", stored " << stored << ", distinct " << distinct << "; requests " << tally.requests
            << " (during the outage " << requestsDuring << "), refused " << tally.refusals << ", unanswered "
            << tally.unanswered << std::endl;
}

}  // namespace marvek::test
