// Stopping the real MarvekADMS binary by SIGINT, SIGTERM and the shutdown
// route, once a terminal has shaken hands and in the middle of a punch batch:
// the process ends by itself with status 0, nothing is half-written, and the
// batch sent again afterwards completes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <soci/soci.h>

#include <chrono>
#include <thread>

#include "PunchBatch.h"
#include "PushDatabase.h"
#include "ServerProcess.h"

namespace marvek::test {
namespace {

constexpr const char* kSerial = "CL5Z203661031";

enum class Stop { Interrupt, Terminate, Route };

std::string Name(const ::testing::TestParamInfo<Stop>& info) {
  switch (info.param) {
    case Stop::Interrupt: return "SIGINT";
    case Stop::Terminate: return "SIGTERM";
    case Stop::Route: return "Route";
  }
  return "";
}

ServerOptions Options(const PushDatabase& db) {
  ServerOptions options;
  options.database = db.Params();
  options.password = db.Params().password;
  options.clock.clear();  // the batch's days are the real clock's
  return options;
}

void RequestStop(ServerProcess& server, Stop how) {
  if (how == Stop::Interrupt) return server.Signal(SIGINT);
  if (how == Stop::Terminate) return server.Signal(SIGTERM);
  auto res = server.Client()->Get("/shutdown_velquora");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

// Ended by itself with status 0, without an abort or an uncaught exception.
void ExpectCleanEnd(ServerProcess& server) {
  EXPECT_EQ(server.WaitExit(std::chrono::seconds(15)), 0) << server.Stderr() << server.Stdout();
  EXPECT_EQ(server.Stderr().find("terminate"), std::string::npos) << server.Stderr();
}

class StopTest : public ::testing::TestWithParam<Stop> {
protected:
  StopTest() { db_.AddTerminal(7, kSerial); }
  PushDatabase db_;
};

}  // namespace

TEST_P(StopTest, AfterAHandshakeEndsWithStatusZero) {
  ServerProcess server(Options(db_));
  auto res = server.Client()->Get(std::string("/iclock/cdata?SN=") + kSerial + "&options=all&pushver=2.4.1");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  RequestStop(server, GetParam());
  ExpectCleanEnd(server);
}

TEST_P(StopTest, InTheMiddleOfABatchNothingIsHalfWrittenAndTheBatchSentAgainCompletes) {
  const PunchBatch batch = MakePunchBatch(5001, 20, 5);
  {
    auto db = db_.Open();
    AddBatchEmployees(*db, batch);
  }
  {
    ServerProcess server(Options(db_));
    std::thread terminal([&] { server.Client()->Post(AttlogPath(kSerial), batch.Body(), "text/plain"); });
    // Stop once the first punches are in, while the rest are still being calculated.
    auto db = db_.Open();
    for (int i = 0; i < 6000 && ReadStoredBatch(*db, batch).punches == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    RequestStop(server, GetParam());
    terminal.join();
    ExpectCleanEnd(server);
    const StoredBatch stored = ReadStoredBatch(*db, batch);
    EXPECT_GT(stored.punches, 0);
    EXPECT_EQ(stored.punches, stored.distinctPunches);
    EXPECT_EQ(stored.daysWithoutRow, 0);
  }
  ServerProcess again(Options(db_));
  auto client = again.Client();
  client->set_read_timeout(120, 0);  // the whole batch is calculated before the answer
  auto res = client->Post(AttlogPath(kSerial), batch.Body(), "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  auto db = db_.Open();
  const StoredBatch stored = ReadStoredBatch(*db, batch);
  EXPECT_EQ(stored.punches, batch.Punches());
  EXPECT_EQ(stored.distinctPunches, batch.Punches());
  EXPECT_EQ(stored.employeeDays, batch.EmployeeDays());
  EXPECT_EQ(stored.daysWithoutRow, 0);
}

INSTANTIATE_TEST_SUITE_P(EachWay, StopTest, ::testing::Values(Stop::Interrupt, Stop::Terminate, Stop::Route), Name);

}  // namespace marvek::test
