// A punch batch is stored in commits of so many punches: the real MarvekADMS
// binary answers a batch only after its last commit, keeps whole commits
// when it dies in the middle, and shares its employees with a desktop load
// running at the same time without storing anything twice.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <soci/soci.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "BaseCalculo.h"
#include "CalculaAsistencia.h"
#include "PunchBatch.h"
#include "PushDatabase.h"
#include "ServerProcess.h"

namespace marvek::test {
namespace {

constexpr const char* kSerial = "CL5Z203661031";

ServerOptions Options(const PushDatabase& db, const std::string& porTransaccion) {
  ServerOptions options;
  options.database = db.Params();
  options.password = db.Params().password;
  options.clock.clear();  // the batches' days are the real clock's
  options.porTransaccion = porTransaccion;
  return options;
}

long long Scalar(soci::session& db, const std::string& sql) {
  long long n = 0;
  db << sql, soci::into(n);
  db.commit();
  return n;
}

// Employee-days with more than one attendance row.
long long DaysTwice(soci::session& db, const PunchBatch& batch) {
  return Scalar(db, "SELECT COUNT(*) FROM (SELECT ClaveEmpleado FROM Asistencia WHERE ClaveEmpleado BETWEEN " +
                        std::to_string(batch.employees.front()) + " AND " + std::to_string(batch.employees.back()) +
                        " GROUP BY ClaveEmpleado, Fecha HAVING COUNT(*) > 1)");
}

void ExpectStoredOnce(soci::session& db, const PunchBatch& batch) {
  const StoredBatch stored = ReadStoredBatch(db, batch);
  EXPECT_EQ(stored.punches, batch.Punches());
  EXPECT_EQ(stored.distinctPunches, batch.Punches());
  EXPECT_EQ(stored.employeeDays, batch.EmployeeDays());
  EXPECT_EQ(stored.daysWithoutRow, 0);
  EXPECT_EQ(DaysTwice(db, batch), 0);
}

// The batch summaries written for the terminal, oldest first: their "Registros nuevos" counts.
std::vector<std::string> NewInSummaries(soci::session& db) {
  std::vector<std::string> nuevos;
  std::string text;
  const std::string serial = kSerial;
  soci::statement st = (db.prepare << "SELECT Descripcion FROM LogADMS WHERE Serial = :S AND Descripcion "
                                      "STARTING WITH 'Registros enviados' ORDER BY NumLog",
                        soci::use(serial), soci::into(text));
  st.execute();
  while (st.fetch()) nuevos.push_back(text.substr(text.rfind(": ") + 2));
  db.commit();
  return nuevos;
}

class BatchCommitTest : public ::testing::Test {
protected:
  BatchCommitTest() { db_.AddTerminal(7, kSerial); }
  PushDatabase db_;
};

}  // namespace

// A commit refused by the database (here by a commit trigger, once the
// transaction holds a punch of employee 6002) is answered for re-sending;
// what the earlier commits stored stays, and the re-sent batch stores the
// rest once. Each answer's summary counts as new only what was committed.
TEST_F(BatchCommitTest, ABatchIsAcknowledgedOnlyAfterItsLastCommit) {
  struct Case {
    std::string porTransaccion;
    long long storedBeforeTheFailure;  // the first employee's punches go in before the refused one's
  };
  const Case cases[] = {{"1", 2}, {"", 0}};
  int first = 6001;
  for (const Case& c : cases) {
    SCOPED_TRACE("PorTransaccion=" + c.porTransaccion);
    const PunchBatch batch = MakePunchBatch(first, 3, 1);
    first += 10;
    auto db = db_.Open();
    AddBatchEmployees(*db, batch);
    const std::string refused = std::to_string(batch.employees[1]);
    db->begin();
    *db << "CREATE EXCEPTION PRUEBA_COMMIT 'commit rechazado'";
    *db << "CREATE TRIGGER PRUEBA_MARCA FOR Checadas BEFORE INSERT AS BEGIN IF (NEW.ID = " + refused +
               ") THEN rdb$set_context('USER_TRANSACTION', 'PRUEBA', '1'); END";
    *db << "CREATE TRIGGER PRUEBA_COMMIT ON TRANSACTION COMMIT AS BEGIN "
           "IF (rdb$get_context('USER_TRANSACTION', 'PRUEBA') = '1') THEN EXCEPTION PRUEBA_COMMIT; END";
    db->commit();

    const std::size_t summaries = NewInSummaries(*db).size();
    ServerProcess server(Options(db_, c.porTransaccion));
    auto client = server.Client();
    client->set_read_timeout(60, 0);
    auto res = client->Post(AttlogPath(kSerial), batch.Body(), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_NE(res->body, "OK\n");
    EXPECT_EQ(ReadStoredBatch(*db, batch).punches, c.storedBeforeTheFailure);
    EXPECT_NE(server.Log().find("ProcesaChecadas=>Commit: "), std::string::npos) << server.Log();
    std::vector<std::string> nuevos = NewInSummaries(*db);
    ASSERT_EQ(nuevos.size(), summaries + 1);
    EXPECT_EQ(nuevos.back(), std::to_string(c.storedBeforeTheFailure));

    db->begin();
    *db << "DROP TRIGGER PRUEBA_COMMIT";
    *db << "DROP TRIGGER PRUEBA_MARCA";
    *db << "DROP EXCEPTION PRUEBA_COMMIT";
    db->commit();
    res = client->Post(AttlogPath(kSerial), batch.Body(), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "OK\n");
    ExpectStoredOnce(*db, batch);
    nuevos = NewInSummaries(*db);
    ASSERT_EQ(nuevos.size(), summaries + 2);
    EXPECT_EQ(nuevos.back(), std::to_string(batch.Punches() - c.storedBeforeTheFailure));
  }
}

// Killed in the middle of a batch, the server has stored whole commits of
// its punches and nothing of the rest; the re-sent batch completes them.
TEST_F(BatchCommitTest, KilledInTheMiddleOfABatchItKeepsWholeCommitsAndTheResendCompletes) {
  constexpr int kPorTransaccion = 7;
  const PunchBatch batch = MakePunchBatch(6101, 20, 5);
  auto db = db_.Open();
  AddBatchEmployees(*db, batch);
  {
    ServerProcess server(Options(db_, std::to_string(kPorTransaccion)));
    std::thread terminal([&] { server.Client()->Post(AttlogPath(kSerial), batch.Body(), "text/plain"); });
    for (int i = 0; i < 6000 && ReadStoredBatch(*db, batch).punches == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.Signal(SIGKILL);
    terminal.join();
    server.WaitExit(std::chrono::seconds(10));
    const StoredBatch stored = ReadStoredBatch(*db, batch);
    EXPECT_GT(stored.punches, 0);
    EXPECT_LT(stored.punches, batch.Punches());
    EXPECT_EQ(stored.punches % kPorTransaccion, 0) << stored.punches;
    EXPECT_EQ(stored.punches, stored.distinctPunches);
    EXPECT_EQ(stored.daysWithoutRow, 0);
  }
  ServerProcess again(Options(db_, std::to_string(kPorTransaccion)));
  auto client = again.Client();
  client->set_read_timeout(120, 0);
  auto res = client->Post(AttlogPath(kSerial), batch.Body(), "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  ExpectStoredOnce(*db, batch);
}

// The desktop engine loads the same punches as the push batch, at the same
// time and from the other end of the employees: the two programs wait for
// each other's employees, and every punch and day is stored once.
TEST_F(BatchCommitTest, ADesktopLoadAndAPushBatchOnTheSameEmployeesStoreEachPunchOnce) {
  const PunchBatch batch = MakePunchBatch(6201, 12, 4);
  {
    auto db = db_.Open();
    AgregaColumnasDeActualizacion(*db);
    AddBatchEmployees(*db, batch);
  }
  ServerProcess server(Options(db_, ""));
  auto desktop = std::async(std::launch::async, [&] {
    auto sql = db_.Open();
    CalculaAsistencia engine(*sql);
    TRecordTerminal terminal;
    terminal.Serial = kSerial;
    terminal.Modelo = "Prueba";
    terminal.IP = "127.0.0.1";
    terminal.Estacion = 7;
    int failed = 0;
    CargaDeChecadas carga(engine);
    for (auto e = batch.employees.rbegin(); e != batch.employees.rend(); ++e)
      for (const DateTime& day : batch.days)
        for (int hour : {8, 17})
          if (engine.RegistraChecadaNueva(*e, terminal, day.AddHours(hour), origen::kCargador) ==
              ResultadoRegistro::Fallida)
            ++failed;
    return failed;
  });
  auto client = server.Client();
  client->set_read_timeout(120, 0);
  auto res = client->Post(AttlogPath(kSerial), batch.Body(), "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(desktop.get(), 0);
  auto db = db_.Open();
  ExpectStoredOnce(*db, batch);
}

}  // namespace marvek::test
