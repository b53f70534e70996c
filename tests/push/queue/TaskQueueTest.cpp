// The manager's task queue against the real push server: each run's task
// slots and queue rows (a table of cases), the queue of terminals the run
// does not work on left alone, a failed run leaving nothing, and the server
// delivering what the run queued to an HTTP client that plays the terminal.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PushTerminal.h"
#include "TaskQueue.h"

namespace marvek::push::manager {
namespace {

using test::PushTerminalSuite;

const std::string kHead = "OK\ntransaction=1\n";

TEST(TaskRangeTest, DatesAndIdsByKind) {
  const DateTime now = DateTime::FromParts(2026, 3, 1, 10, 0, 0);
  const DateTime desde = DateTime::FromParts(2024, 5, 2, 7, 30, 0), hasta = DateTime::FromParts(2024, 5, 3, 18, 0, 0);
  struct Case {
    int code, kind;
    int tipo;
    DateTime ini, fin;
  } cases[] = {
      {TareaLeerChecadas, KindRango, 0, desde, hasta},
      {TareaLeerChecadas, KindNuevos, 1, DateTime::FromParts(2010, 1, 1, 0, 0, 0, 1),
       DateTime::FromParts(2025, 12, 31, 23, 59, 59, 999)},
      {TareaLeerFotos, KindTodos, 2, now.AddDays(-30), now.AddDays(1)},
      // Other codes write kind 0, with the dates of the chosen kind all the same.
      {TareaPropagarUsuarios, KindNuevos, 0, DateTime::FromParts(2010, 1, 1, 0, 0, 0, 1),
       DateTime::FromParts(2025, 12, 31, 23, 59, 59, 999)},
  };
  for (const Case& c : cases) {
    const TaskRange r = MakeTaskRange(c.code, c.kind, desde, hasta, 0.4, 100.9, now);
    EXPECT_EQ(r.tipo, c.tipo) << c.code << " " << c.kind;
    EXPECT_EQ(r.fechaIni.ToIso() + "." + std::to_string(r.fechaIni.Millisecond()),
              c.ini.ToIso() + "." + std::to_string(c.ini.Millisecond()));
    EXPECT_EQ(r.fechaFin.Format("yyyy-MM-dd HH:mm:ss.zzz"), c.fin.Format("yyyy-MM-dd HH:mm:ss.zzz"));
    EXPECT_EQ(r.idIni, 1);
    EXPECT_EQ(r.idFin, 100);
  }
}

TEST(TaskQueueTextTest, IdListAndStatusWords) {
  EXPECT_EQ(IdsOfList("5\nx\n0\n 7 \n-3\n"), (std::vector<int>{5, 7}));
  EXPECT_EQ(TaskStatusText(5), "Por ejecutar Propagar Usuarios");
  for (int code : {7, 8, 9, 10, 11, 12, 13, 14, 15, 99}) EXPECT_EQ(TaskStatusText(code).find('?'), std::string::npos);
}

class TaskQueueTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    suite_ = new PushTerminalSuite();
    S().Exec("INSERT INTO ZonasHorarias (ClaveZH, DescripcionZH, ZH) VALUES (71, 'A', "
             "'08001730000023590000235900002359000023590000235900002359')");
    S().Exec("INSERT INTO ZonasHorarias (ClaveZH, DescripcionZH, ZH) VALUES (72, 'B', "
             "'09001830000023590000235900002359000023590000235900002359')");
    S().Exec("INSERT INTO ZonasHorarias (ClaveZH, DescripcionZH, ZH) VALUES (73, 'C', "
             "'10001930000023590000235900002359000023590000235900002359')");
  }
  static void TearDownTestSuite() {
    delete suite_;
    suite_ = nullptr;
  }
  static PushTerminalSuite& S() { return *suite_; }

  // A fresh version 2 terminal for each case: the suite shares one database.
  static QueueTerminal Terminal() {
    static int next = 300;
    const int estacion = ++next;
    QueueTerminal t{estacion, "MQ" + std::to_string(estacion)};
    S().AddPushTerminal(t.estacion, t.serial, "2.4.1");
    return t;
  }
  static std::string Rows(const std::string& table, const std::string& column, const QueueTerminal& t) {
    std::string out;
    auto db = S().Db().Open();
    soci::rowset<soci::row> rows = (db->prepare << "SELECT " + column + " FROM " + table +
                                                       " WHERE Serial = '" + t.serial + "' ORDER BY Tarea");
    for (const soci::row& r : rows) out += std::to_string(r.get<int>(0)) + " ";
    return out;
  }
  static int Task(const QueueTerminal& t) {
    return static_cast<int>(S().Count("SELECT TareaADMS FROM Terminales WHERE Estacion = " + std::to_string(t.estacion)));
  }

  TaskRange range_ = MakeTaskRange(0, KindRango, DateTime::FromParts(2026, 2, 10, 8, 0, 0),
                                   DateTime::FromParts(2026, 2, 11, 18, 30, 0), 1, 100,
                                   DateTime::FromParts(2026, 3, 1, 10, 0, 0));
  static PushTerminalSuite* suite_;
};

PushTerminalSuite* TaskQueueTest::suite_ = nullptr;

TEST_F(TaskQueueTest, EachRunWritesItsSlotsAndRowsAndTheServerDeliversThem) {
  struct Case {
    const char* name;
    int code;
    std::function<RunResult(TaskQueue&, const QueueTerminal&, const QueueTerminal&)> run;
    int rows, tasks;
    std::string firstRows;  // the first terminal's queue, by Tarea
    std::string delivered;  // what the first terminal then receives (start of the body)
  };
  const TaskRange range = range_;
  const std::vector<Case> cases = {
      {"punches", TareaLeerChecadas,
       [&](TaskQueue& q, const QueueTerminal& a, const QueueTerminal& b) {
         return q.AssignTasks(TareaLeerChecadas, {a.estacion, b.estacion}, range);
       },
       0, 2, "", "C:"},
      {"read users by list", TareaLeerUsuarios,
       [&](TaskQueue& q, const QueueTerminal& a, const QueueTerminal&) {
         return q.ReadUsers(a, IdsOfList("5\nx\n0\n7\n"), range);
       },
       2, 1, "ID:5 7 ", "C:"},
      {"read an enrolled employee", TareaLeerUsuarios,
       [&](TaskQueue& q, const QueueTerminal& a, const QueueTerminal&) { return q.ReadEnrolled(a, 37, range); }, 1,
       1, "ID:37 ", "C:12037:DATA QUERY USERINFO PIN=37\n"},
      {"delete users", TareaSuprimirUsuarios,
       [&](TaskQueue& q, const QueueTerminal& a, const QueueTerminal& b) {
         return q.PropagateUsers(TareaSuprimirUsuarios, {a, b}, {21, 22}, range);
       },
       4, 2, "ID:21 22 ", "C:121:DATA DELETE USERINFO PIN=21\nC:122:DATA DELETE USERINFO PIN=22\n"},
      {"time zones", TareaPropagarZH,
       [&](TaskQueue& q, const QueueTerminal& a, const QueueTerminal& b) {
         return q.PropagateItems(TareaPropagarZH, {a, b}, {71, 72, 73}, range);
       },
       6, 2, "ClaveZH:71 72 73 ", "C:971:DATA UPDATE AccTimeZone UID=71\tSunStart=0800\tSunEnd=1730"},
      {"enrolment", TareaEnrolar,
       [&](TaskQueue& q, const QueueTerminal& a, const QueueTerminal&) { return q.Enroll(a, 37, 6, 0, range); }, 1,
       1, "", "C:837:ENROLL_FP PIN=37\tFID=6\tRETRY=1\tOVERWRITE=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QueueTerminal a = Terminal(), b = Terminal(), other = Terminal();
    // Another terminal's queue from an earlier run stays.
    auto db = S().Db().Open();
    TaskQueue(*db).PropagateUsers(TareaPropagarUsuarios, {other}, {99}, range);
    S().Exec("INSERT INTO ZHADMSPropagar (Tarea, Estacion, ClaveZH, Serial) VALUES ("
             "(SELECT COALESCE(MAX(Tarea), -1) + 1 FROM ZHADMSPropagar), " + std::to_string(other.estacion) +
             ", 71, '" + other.serial + "')");

    TaskQueue queue(*db);
    const RunResult r = c.run(queue, a, b);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.rows, c.rows);
    EXPECT_EQ(r.tasks, c.tasks);
    EXPECT_EQ(Task(a), c.code);
    if (c.tasks == 2) { EXPECT_EQ(Task(b), c.code); }
    if (c.firstRows.rfind("ID:", 0) == 0) { EXPECT_EQ("ID:" + Rows("UsersADMSPropagar", "ID", a), c.firstRows); }
    if (c.firstRows.rfind("ClaveZH:", 0) == 0) {
      EXPECT_EQ("ClaveZH:" + Rows("ZHADMSPropagar", "ClaveZH", a), c.firstRows);
    }
    EXPECT_EQ(Rows("UsersADMSPropagar", "ID", other), "99 ");
    EXPECT_EQ(Rows("ZHADMSPropagar", "ClaveZH", other), "71 ");
    EXPECT_EQ(Task(other), TareaPropagarUsuarios);

    const std::string body = S().Poll(a.serial);
    EXPECT_EQ(body.substr(0, kHead.size() + c.delivered.size()), kHead + c.delivered) << body;
  }
}

TEST_F(TaskQueueTest, UsersAreNumberedInRunOrderWithoutCollisions) {
  const QueueTerminal a = Terminal(), b = Terminal();
  auto db = S().Db().Open();
  TaskQueue queue(*db);
  ASSERT_TRUE(queue.PropagateUsers(TareaPropagarUsuarios, {a, b}, {1, 2}, range_).written);
  auto order = [&] {
    std::string out;
    soci::rowset<soci::row> rows = (db->prepare << "SELECT Estacion, ID FROM UsersADMSPropagar WHERE Serial IN ('" +
                                                        a.serial + "', '" + b.serial + "') ORDER BY Tarea");
    for (const soci::row& r : rows)
      out += std::to_string(r.get<int>(0) == a.estacion ? 1 : 2) + "/" + std::to_string(r.get<int>(1)) + " ";
    return out;
  };
  EXPECT_EQ(order(), "1/1 1/2 2/1 2/2 ");
  // A second run for one terminal only: new numbers, the other's rows kept.
  ASSERT_TRUE(queue.PropagateUsers(TareaPropagarUsuarios, {a}, {3}, range_).written);
  EXPECT_EQ(order(), "2/1 2/2 1/3 ");
  // Code 7 writes kind 0 and the current ids and dates too.
  EXPECT_EQ(S().Text("SELECT TipoTareaADMS || ' ' || TareaIdINI || ' ' || TareaIdFIN || ' ' || "
                     "CAST(TareaFechaINI AS VARCHAR(30)) FROM Terminales WHERE Estacion = " + std::to_string(a.estacion)),
            "0 1 100 2026-02-10 08:00:00.0000");
}

TEST_F(TaskQueueTest, ASecondEnrolmentReplacesTheFirstAndAFailedRunLeavesNothing) {
  const QueueTerminal a = Terminal(), b = Terminal();
  auto db = S().Db().Open();
  TaskQueue queue(*db);
  ASSERT_TRUE(queue.Enroll(a, 37, 1, 0, range_).written);
  ASSERT_TRUE(queue.Enroll(b, 38, 2, 1, range_).written);
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsersADMSEnroll"), 1);
  EXPECT_EQ(S().Count("SELECT ID FROM UsersADMSEnroll"), 38);

  // A serial longer than the queue column: the insert fails after a's slot was written.
  const QueueTerminal broken{b.estacion, std::string(120, 'X')};
  const RunResult r = queue.PropagateUsers(TareaSuprimirUsuarios, {a, broken}, {4}, range_);
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.rows, 0);
  EXPECT_EQ(Task(a), TareaEnrolar);
  EXPECT_EQ(S().Count("SELECT COUNT(*) FROM UsersADMSPropagar WHERE Serial = '" + a.serial + "'"), 0);
}

}  // namespace
}  // namespace marvek::push::manager
