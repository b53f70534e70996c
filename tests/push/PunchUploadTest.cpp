// Punch and picture uploads played against the real MarvekADMS binary as a
// terminal would, over HTTP on 127.0.0.1, with a seeded database holding
// schedules and plans of June 2026. Every punch is calculated before the
// answer, so the rows can be looked at as soon as the reply is in.
#include <gtest/gtest.h>
#include <httplib.h>
#include <soci/soci.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "DateTime.h"
#include "PushDatabase.h"
#include "ServerProcess.h"

namespace marvek::test {
namespace {

constexpr const char* kSerial = "CL5Z203661031";
constexpr int kEstacion = 7;

// Schedules: 901 normal 08:00-17:00 with lunch 13:00-14:00; 902 open; 903 rest.
// Plans of June 2026: 901 normal every day, 902 open, 903 rest; 904 open on the
// 20th and normal on the 21st (a night shift).
void SeedSchedules(soci::session& s) {
  s << "DELETE FROM Festivos";
  s << "INSERT INTO Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, SalidaComida, "
       "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, "
       "SalidaComidaAntes, SalidaComidaDespues, Tolerancia, MinutosPorTrabajar, MinutosParaComida, EstanciaMinima) "
       "VALUES (901, 'Normal', 0, '08:00:00', '17:00:00', '13:00:00', '14:00:00', 60, 60, 60, 180, 15, 15, 15, 15, "
       "10, 540, 60, 5)";
  for (const auto& [clave, tipo] : {std::pair{902, 1}, std::pair{903, 3}})
    s << "INSERT INTO Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, "
         "SalidaComida, EstanciaMinima) VALUES (:Clave, 'Abierto', :Tipo, '00:00:00', '00:00:00', '00:00:00', "
         "'00:00:00', 0)",
        soci::use(clave), soci::use(tipo);
  int id = 1;
  for (int plan : {901, 902, 903, 904}) {
    s << "INSERT INTO PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) VALUES (:P, 'Plan de prueba')",
        soci::use(plan);
    for (int day = 1; day <= 30; ++day) {
      int horario = plan == 904 ? (day == 20 ? 902 : 901) : plan;
      std::tm date = DateTime::FromParts(2026, 6, day).ToTm();
      s << "INSERT INTO PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
           "VALUES (:P, :I, :F, :H, 0)",
          soci::use(plan), soci::use(id), soci::use(date), soci::use(horario);
      ++id;
    }
  }
  s << "INSERT INTO Periodos (ID, FechaINI, FechaFIN, TipoPeriodo) VALUES (9001, '2026-06-01', '2026-06-30', 9)";
  // Plan 905 detects its schedule among calendar 950's (901 on Mondays); plan
  // 906 has two shifts on 2026-06-23, 06:00-14:00 (911) and 14:00-22:00 (912).
  s << "INSERT INTO PlanAsistenciaMaestro (ClavePlan, DescripcionPlan, DeteccionAutomatica) VALUES (905, 'Auto', 1)";
  s << "INSERT INTO GrupoCalendario (ID, ClavePlan, ClaveCalendario) VALUES (1, 905, 950)";
  s << "INSERT INTO CalendarioDetalle (ClaveCalendario, ClaveHorario, Semana, Dia) VALUES (950, 901, 1, 1)";
  s << "INSERT INTO PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) VALUES (906, 'Dos turnos')";
  for (const auto& [clave, entrada, salida] :
       {std::tuple{911, "06:00:00", "14:00:00"}, std::tuple{912, "14:00:00", "22:00:00"}}) {
    const std::string in = entrada, out = salida;
    s << "INSERT INTO Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, SalidaComida, "
         "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues) VALUES (:C, 'Turno', 0, :E, :S, :E2, :E3, 30, 30, "
         "30, 60)",
        soci::use(clave), soci::use(in), soci::use(out), soci::use(in), soci::use(in);
    s << "INSERT INTO PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario) VALUES (906, :I, '2026-06-23', :H)",
        soci::use(clave), soci::use(clave);
  }
}

struct Empleado {
  int clave;
  int plan;
  int antes = 0, despues = 1, cualquierDia = 1, automatico = 1, redondeo = 0;
  int controlRetardos = 0, numeroRetardos = 3;
  int nocturno = 0;
};

void AddEmployee(soci::session& s, const Empleado& e) {
  s << "INSERT INTO Empleados (ClaveEmpleado, Nombre, ClavePlan, TiempoExtraAntes, TiempoExtraDespues, "
       "TiempoExtraEnCualquierDia, TiempoExtraAutomatico, RedondeoTiempoExtra, ControlDeRetardos, NumeroDeRetardos, "
       "PeriodoRetardos, HorarioNocturno) VALUES (:C, 'Empleado', :P, :A, :D, :Q, :T, :R, :CR, :NR, 9, :N)",
      soci::use(e.clave), soci::use(e.plan), soci::use(e.antes), soci::use(e.despues), soci::use(e.cualquierDia),
      soci::use(e.automatico), soci::use(e.redondeo), soci::use(e.controlRetardos), soci::use(e.numeroRetardos),
      soci::use(e.nocturno);
}

// One attendance record as version-2 terminals post it.
std::string Line(int clave, const std::string& when) {
  return std::to_string(clave) + "\t" + when + "\t0\t15\t\t0\t0\t255\t36.5\n";
}

// The refused records have a line of their own only when there are some.
std::string Summary(int read, int unknown, int noPlan, int before, int fresh, int refused = 0) {
  return "Registros enviados por la terminal: " + std::to_string(read) +
         "\nEmpleados sin alta en la db: " + std::to_string(unknown) +
         "\nEmpleado sin Plan de Asistencia: " + std::to_string(noPlan) +
         "\nRegistros leidos anteriormente: " + std::to_string(before) +
         "\nRegistros nuevos: " + std::to_string(fresh) +
         (refused > 0 ? "\nRegistros rechazados: " + std::to_string(refused) : std::string());
}

struct Dia {
  int tipo = 0;
  std::string statusEntrada, statusSalida;
  int trabajados = 0, extra = 0, autorizado = 0, retardo = 0, incidencia = 0;
  bool operator==(const Dia&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Dia& d) {
  return out << "{tipo " << d.tipo << ", " << d.statusEntrada << d.statusSalida << ", trabajados " << d.trabajados
             << ", extra " << d.extra << ", autorizado " << d.autorizado << ", retardo " << d.retardo
             << ", incidencia " << d.incidencia << "}";
}

class PunchUploadTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    db_ = new PushDatabase();
    db_->AddTerminal(kEstacion, kSerial);
    {
      auto s = db_->Open();
      s->begin();
      SeedSchedules(*s);
      s->commit();
    }
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  static void Employees(const std::vector<Empleado>& employees) {
    auto s = db_->Open();
    s->begin();
    for (const Empleado& e : employees) AddEmployee(*s, e);
    s->commit();
  }
  static void Exec(const std::string& sql) {
    auto s = db_->Open();
    s->begin();
    *s << sql;
    s->commit();
  }
  static long long Count(const std::string& sql, int clave) {
    auto s = db_->Open();
    long long n = 0;
    *s << sql, soci::use(clave), soci::into(n);
    return n;
  }
  static long long Punches(int clave) { return Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C", clave); }
  static long long Days(int clave) { return Count("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :C", clave); }
  // The employee's day row holding the entry (the first one when there are several).
  static Dia DayOf(int clave) {
    auto s = db_->Open();
    Dia d;
    *s << "SELECT FIRST 1 Tipo, TRIM(StatusEntrada), TRIM(StatusSalida), MinutosTrabajados, TiempoExtra, TiempoExtraAutorizado, "
          "Retardo, ClaveIncidencia_1 FROM Asistencia WHERE ClaveEmpleado = :C ORDER BY StatusEntrada DESC, "
          "NumAsistencia",
        soci::use(clave), soci::into(d.tipo), soci::into(d.statusEntrada), soci::into(d.statusSalida),
        soci::into(d.trabajados), soci::into(d.extra), soci::into(d.autorizado), soci::into(d.retardo),
        soci::into(d.incidencia);
    return d;
  }
  static std::string LastSummary() {
    auto s = db_->Open();
    std::string text;
    const std::string serial = kSerial;
    *s << "SELECT FIRST 1 Descripcion FROM LogADMS WHERE TipoLog = 2 AND Serial = :S ORDER BY NumLog DESC",
        soci::use(serial), soci::into(text);
    return text;
  }

  std::vector<std::string> BatchCopies() const {
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(server_->Folder().File("tmp"))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("QZ_", 0) == 0 && entry.path().extension() == ".dat")
        copies.push_back(server_->Folder().Read("tmp/" + name));
    }
    return copies;
  }

  httplib::Result PostAttlog(const std::string& body) {
    return client_->Post(std::string("/iclock/cdata?SN=") + kSerial + "&table=ATTLOG&Stamp=9999", body,
                         "text/plain");
  }

  static ServerOptions Options() {
    ServerOptions options;
    options.database = db_->Params();
    options.password = db_->Params().password;
    return options;
  }

  static PushDatabase* db_;
  // The database is the suite's; the server is each test's own, so that no
  // test meets the batch copies or the prepared statements of another.
  std::unique_ptr<ServerProcess> server_ = std::make_unique<ServerProcess>(Options());
  std::unique_ptr<httplib::Client> client_ = server_->Client();
};

PushDatabase* PunchUploadTest::db_ = nullptr;

TEST_F(PunchUploadTest, AttlogBatchOfSeveralEmployees) {
  Empleado onTime{101, 901};
  onTime.redondeo = 2;
  Empleado late{104, 901};
  late.controlRetardos = 1;
  late.numeroRetardos = 1;
  Employees({onTime, {102, 0}, {103, 901}, late});
  Exec("INSERT INTO Checadas (NumChecada, ID, Fecha, TipoChecada) VALUES (NEXT VALUE FOR NumChecada, 103, "
       "'2026-06-09 08:00:20', 1)");
  const std::string batch = Line(101, "2026-06-09 07:55:00") + Line(101, "2026-06-09 17:30:00") + "\n" +
                            Line(102, "2026-06-09 08:00:00") + Line(103, "2026-06-09 08:00:50") +
                            Line(999, "2026-06-09 08:00:00") + Line(104, "2026-06-09 08:30:00");

  auto res = PostAttlog(batch);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(LastSummary(), Summary(6, 1, 1, 1, 3));
  EXPECT_EQ(Punches(101), 2);
  EXPECT_EQ(Punches(102), 0);
  EXPECT_EQ(Punches(103), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND Serial = 'CL5Z203661031' AND Modelo = 'Web' "
                  "AND Estacion = 7 AND Temperatura = '36.5' AND TipoChecada IN (1, 3)",
                  101),
            2);
  // 08:00 to 17:30 (overtime after the exit counts, not before the entry), 540 to work.
  EXPECT_EQ(DayOf(101), (Dia{0, "S", "S", 570, 30, 30, 0, 0}));
  EXPECT_EQ(Days(102), 0);
  // One late arrival makes one absence in the period.
  EXPECT_EQ(DayOf(104), (Dia{0, "S", "N", 0, 0, 0, 30, 100}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Incidencias WHERE ClaveEmpleado = :C AND ClaveIncidencia = 100 AND "
                  "Incidencia = 'A' AND FechaIncidencia = '2026-06-09' AND LoginAplico = 'VAVO DOV'",
                  104),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Terminales WHERE Stamp = '9999' AND Estacion = :C", kEstacion), 1);

  // The terminal sends the same batch again: nothing is added.
  res = PostAttlog(batch);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(LastSummary(), Summary(6, 1, 1, 4, 0));
  EXPECT_EQ(Punches(101), 2);
  EXPECT_EQ(Days(101), 1);
  EXPECT_EQ(DayOf(101), (Dia{0, "S", "S", 570, 30, 30, 0, 0}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Incidencias WHERE ClaveEmpleado = :C", 104), 1);

  // Verbose mode keeps a copy of each batch for the console loader; the two
  // batches came within one tick of the fixed clock and both are kept.
  const std::vector<std::string> copies = BatchCopies();
  ASSERT_EQ(copies.size(), 2u);
  for (const std::string& copy : copies) EXPECT_EQ(copy, std::string(kSerial) + "\n127.0.0.1\n" + batch);
}

// An employee without a row is asked for once per batch and logged once, with its count.
TEST_F(PunchUploadTest, UnregisteredEmployeesAreLookedUpAndLoggedOncePerBatch) {
  Employees({{461, 901}});
  std::string batch;
  for (const char* when : {"2026-06-15 08:00:00", "2026-06-15 12:00:00", "2026-06-15 17:00:00"})
    batch += Line(4242, when);
  batch += Line(4243, "2026-06-15 08:00:00") + Line(461, "2026-06-15 08:00:00") + Line(4243, "2026-06-15 17:00:00");
  auto res = PostAttlog(batch);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(LastSummary(), Summary(6, 5, 0, 0, 1));
  EXPECT_EQ(Punches(461), 1);
  const std::string log = server_->Log();
  for (const auto& [clave, line] : {std::pair{"4242", "El empleado 4242 no ha sido dado de alta: 3 registros del lote"},
                                    std::pair{"4243", "El empleado 4243 no ha sido dado de alta: 2 registros del lote"}}) {
    EXPECT_NE(log.find(line), std::string::npos) << log;
    const std::string any = std::string("El empleado ") + clave + " no ha sido dado de alta";
    EXPECT_EQ(log.find(any), log.rfind(any)) << clave;
  }
}

// A batch waiting for its employee's turn behind another is dropped without
// any work once its terminal has given up on the answer.
TEST_F(PunchUploadTest, ABatchWhoseTerminalLeftBeforeItsTurnIsDropped) {
  Employees({{481, 902}});
  // The employee's row held by another transaction keeps the first batch, and its turn, waiting.
  auto holder = db_->Open();
  holder->begin();
  *holder << "UPDATE Empleados SET Nombre = Nombre WHERE ClaveEmpleado = 481";
  auto firstClient = server_->Client();
  firstClient->set_read_timeout(60, 0);
  auto first = std::async(std::launch::async, [&] {
    return firstClient->Post(std::string("/iclock/cdata?SN=") + kSerial + "&table=ATTLOG&Stamp=1",
                             Line(481, "2026-06-28 08:00:00"), "text/plain");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto impatient = server_->Client();
  impatient->set_read_timeout(1, 0);
  EXPECT_FALSE(impatient->Post(std::string("/iclock/cdata?SN=") + kSerial + "&table=ATTLOG&Stamp=2",
                               Line(481, "2026-06-29 08:00:00"), "text/plain"));
  impatient.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the waiting batch looks every 200 ms
  holder->rollback();
  auto res = first.get();
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Punches(481), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND Fecha = '2026-06-29 08:00:00'", 481), 0);
  EXPECT_NE(server_->Log().find("ProcesaChecadas: la terminal CL5Z203661031 se fue antes del turno de su lote"),
            std::string::npos);
}

TEST_F(PunchUploadTest, FailedBatchCopyDoesNotStopTheBatch) {
  Employees({{451, 901}});
  // A file where the folder of the copies should be: the copy cannot be written.
  server_->Folder().Write("tmp", "no es una carpeta");
  auto res = PostAttlog(Line(451, "2026-06-12 08:00:00"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Punches(451), 1);
  EXPECT_NE(server_->Log().find("SalveChecadas: "), std::string::npos);
}

// Records that can never be stored, between good ones: each is logged once
// and skipped, and the batch is acknowledged; otherwise every re-send would
// fail at the same record and the terminal's later punches would never come.
TEST_F(PunchUploadTest, RecordsThatCanNeverBeStoredAreLoggedAndSkipped) {
  Employees({{211, 901}, {212, 901}, {213, 901}, {214, 901}, {215, 901}, {216, 901}, {217, 901}, {218, 901},
             {219, 901}});
  Exec("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'");
  Exec("CREATE TRIGGER PRUEBA_FALLA_CHECADA FOR Checadas BEFORE INSERT AS BEGIN "
       "IF (NEW.ID = 218) THEN EXCEPTION PRUEBA_FALLA; END");
  auto record = [](int clave, const std::string& when, const std::string& temperature) {
    return std::to_string(clave) + "\t" + when + "\t0\t15\t\t0\t0\t255\t" + temperature + "\n";
  };
  struct Poison {
    int clave;
    std::string when, temperature;
    std::string logged;  // after "registro omitido: "
  };
  const Poison poison[] = {
      {212, "2026-06-10 08:00:00", "36.5 grados centígrados", "212 | 2026-06-10 08:00:00 | la temperatura tiene 23 "
                                                              "caracteres, la columna admite 10"},
      {213, "2026-06-10 08:00:00", "36\xff", "213 | 2026-06-10 08:00:00 | la temperatura no es texto UTF-8 válido"},
      {214, "2026-06-10 08:00:00", "36.5\xe2\x82\xac",
       "214 | 2026-06-10 08:00:00 | la temperatura tiene caracteres que la base de datos no guarda"},
      {215, "2026-06-31 08:00:00", "36.5", "215 | 2026-06-31 08:00:00 | fecha de checada imposible"},
      {216, "2026-13-45 25:61:61", "36.5", "216 | 2026-13-45 25:61:61 | fecha de checada imposible"},
      {217, "2026-06-10 24:00:00", "36.5", "217 | 2026-06-10 24:00:00 | fecha de checada imposible"},
  };
  std::string batch = record(211, "2026-06-10 08:00:00", "36.5°");
  for (const Poison& p : poison) batch += record(p.clave, p.when, p.temperature);
  batch += record(218, "2026-06-10 08:00:00", "36.5") + record(219, "2026-06-10 08:00:00", "36.5");

  auto res = PostAttlog(batch);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Punches(211), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND Temperatura = '36.5°'", 211), 1);
  EXPECT_EQ(Punches(219), 1);
  EXPECT_EQ(DayOf(219), (Dia{0, "S", "N", 0, 0, 0, 0, 0}));
  for (const Poison& p : poison) {
    EXPECT_EQ(Punches(p.clave), 0) << p.clave;
    EXPECT_EQ(Days(p.clave), 0) << p.clave;
  }
  // The trigger's failure undid the punch's day row too.
  EXPECT_EQ(Punches(218), 0);
  EXPECT_EQ(Days(218), 0);
  EXPECT_EQ(LastSummary(), Summary(9, 0, 0, 0, 2, 7));

  const std::string log = server_->Log();
  auto occurrences = [&](const std::string& text) {
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  for (const Poison& p : poison) EXPECT_EQ(occurrences("|ProcesaChecadas: registro omitido: " + p.logged + "\n"), 1);
  // The database's failure names its statement, not the statement's text.
  EXPECT_EQ(occurrences("|ProcesaChecadas: registro omitido: 218 | 2026-06-10 08:00:00 | "), 1);
  const auto line = log.find("registro omitido: 218");
  ASSERT_NE(line, std::string::npos);
  const std::string failure = log.substr(line, log.find('\n', line) - line);
  EXPECT_NE(failure.find("PRUEBA_FALLA"), std::string::npos) << failure;
  EXPECT_NE(failure.find("(INSERT INTO Checadas)"), std::string::npos) << failure;
  EXPECT_EQ(failure.find("VALUES"), std::string::npos) << failure;
  Exec("DROP TRIGGER PRUEBA_FALLA_CHECADA");
  Exec("DROP EXCEPTION PRUEBA_FALLA");
}

// A conflict with a concurrent transaction (here one holding a row the punch
// must change) is waited out and the punch started again: the batch completes
// and nothing is stored twice.
TEST_F(PunchUploadTest, ConcurrentRowConflictIsWaitedOutAndThePunchStartedAgain) {
  Employees({{201, 901}, {202, 901}, {203, 901}});
  Exec("CREATE TABLE PRUEBA_BLOQUEO (N INTEGER)");
  Exec("INSERT INTO PRUEBA_BLOQUEO (N) VALUES (0)");
  Exec("CREATE TRIGGER PRUEBA_BLOQUEO_CHECADA FOR Checadas BEFORE INSERT AS BEGIN "
       "IF (NEW.ID = 202) THEN UPDATE PRUEBA_BLOQUEO SET N = N + 1; END");
  const std::string batch =
      Line(201, "2026-06-10 08:00:00") + Line(202, "2026-06-10 08:00:00") + Line(203, "2026-06-10 08:00:00");

  auto holder = db_->Open();
  holder->begin();
  *holder << "UPDATE PRUEBA_BLOQUEO SET N = 5";
  auto answer = std::async(std::launch::async, [&] { return PostAttlog(batch); });
  // The punch waits for the row; once the holder commits, its update conflicts and it starts again.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  holder->commit();
  auto res = answer.get();
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(LastSummary(), Summary(3, 0, 0, 0, 3));
  for (int clave : {201, 202, 203}) {
    EXPECT_EQ(Punches(clave), 1) << clave;
    EXPECT_EQ(DayOf(clave), (Dia{0, "S", "N", 0, 0, 0, 0, 0})) << clave;
  }
  Exec("DROP TRIGGER PRUEBA_BLOQUEO_CHECADA");
}

// The terminal's packed time: every month counts 31 days from the year 2000.
long long Packed(int year, int month, int day, int hour, int minute) {
  return ((static_cast<long long>(year - 2000) * 12 * 31 + (month - 1) * 31 + day - 1) * 24 + hour) * 3600 +
         minute * 60;
}

TEST_F(PunchUploadTest, QuerydataTransactionIsCalculatedAndEndsTheReadTask) {
  Employees({{301, 901}});
  Exec("UPDATE Terminales SET TareaADMS = 5 WHERE Serial = 'CL5Z203661031'");
  const std::string body = "time_second=" + std::to_string(Packed(2026, 6, 11, 8, 0)) +
                           "\tpin=301\teventtype=0\tmaskflag=255\ttemperature=36.6\n"
                           "time_second=" + std::to_string(Packed(2026, 6, 11, 9, 0)) + "\tpin=0\teventtype=0\n"
                           "time_second=" + std::to_string(Packed(2026, 6, 11, 17, 5)) +
                           "\tpin=301\teventtype=0\tmaskflag=255\n";
  auto res = client_->Post(std::string("/iclock/querydata?SN=") + kSerial + "&tablename=transaction", body,
                           "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Punches(301), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND Temperatura = '36.6'", 301), 1);
  EXPECT_EQ(DayOf(301), (Dia{0, "S", "S", 545, 0, 0, 0, 0}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LogADMS WHERE Descripcion = 'Se leyerón 2 registros' AND TipoLog = :C", 2),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Terminales WHERE TareaADMS = 0 AND Estacion = :C", kEstacion), 1);
}

// A line whose employee key is no plain number is refused: logged once with its key and time, and counted
// in the summary, never taken for employee 0 and dropped without a trace.
TEST_F(PunchUploadTest, MalformedPinsAreLoggedAndCountedOnce) {
  const std::string pins[] = {"-3", "+3", " 3", "3abc", "4x5", "3.9", "4294967299", "12345678901234567890", ""};
  std::string body;
  for (const std::string& pin : pins) body += pin + "\t2026-06-12 08:00:00\t0\t15\t\t0\t0\t255\t36.5\n";
  auto res = PostAttlog(body);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  const std::string log = server_->Log();
  for (const std::string& pin : pins) {
    const std::string line = "registro omitido: " + pin + " | 2026-06-12 08:00:00 | clave de empleado inválida\n";
    std::size_t found = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++found;
    EXPECT_EQ(found, 1u) << "[" << pin << "]";
  }
  EXPECT_EQ(LastSummary(), Summary(9, 0, 0, 0, 0, 9));
}

// LF, CR LF and CR alone end a line alike, and a leading byte-order mark is no part of the first key.
TEST_F(PunchUploadTest, EveryLineEndAndAByteOrderMarkReadAlike) {
  struct Case {
    const char* name;
    const char* head;
    const char* end;
    int clave;
  };
  const Case cases[] = {{"LF", "", "\n", 621}, {"CR LF", "", "\r\n", 631}, {"CR", "", "\r", 641},
                        {"BOM", "\xEF\xBB\xBF", "\r\n", 651}};
  for (const Case& c : cases) {
    Employees({{c.clave, 901}, {c.clave + 1, 901}, {c.clave + 2, 901}});
    std::string body = c.head;
    for (int k = 0; k < 3; ++k)
      body += std::to_string(c.clave + k) + "\t2026-06-15 08:0" + std::to_string(k) + ":00\t0\t15\t\t0\t0\t255\t36.5" + c.end;
    auto res = PostAttlog(body);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->body, "OK\n") << c.name;
    EXPECT_EQ(LastSummary(), Summary(3, 0, 0, 0, 3)) << c.name;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND Temperatura = '36.5'", c.clave + k), 1)
          << c.name << " " << c.clave + k;
  }
}

// A body in UTF-16 cannot be read: its records are refused, and the log shows them as text, without NUL bytes.
TEST_F(PunchUploadTest, AUtf16BodyIsRefusedAndLoggedReadably) {
  Employees({{661, 901}, {662, 901}});
  const std::string text = "661\t2026-06-12 08:00:00\t0\t15\r\n662\t2026-06-12 08:05:00\t0\t15\r\n";
  std::string body = "\xFF\xFE";
  for (const char c : text) body += {c, '\0'};
  auto res = PostAttlog(body);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Punches(661) + Punches(662), 0);
  const std::string log = server_->Log();
  EXPECT_EQ(log.find('\0'), std::string::npos);
  for (const char* record : {"661 | 2026-06-12 08:00:00", "662 | 2026-06-12 08:05:00"})
    EXPECT_NE(log.find(std::string("|ProcesaChecadas: registro omitido: ") + record +
                       " | el registro trae bytes nulos (¿texto UTF-16?)\n"),
              std::string::npos)
        << record << "\n" << log;
}

TEST_F(PunchUploadTest, UnregisteredSerialStoresNothing) {
  Employees({{401, 901}});
  auto res = client_->Post("/iclock/cdata?SN=DESCONOCIDO&table=ATTLOG", Line(401, "2026-06-12 08:00:00"),
                           "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  EXPECT_EQ(Punches(401), 0);
}

TEST_F(PunchUploadTest, PhotoUploadsWriteThePictureForTheServerUserOnly) {
  struct Case {
    const char* route;
    std::string name;
    const char* file;  // as written among the attendance pictures
  };
  const Case cases[] = {
      {"/iclock/cdata?table=PHOTO&SN=", "2026/06/12 08:00:00-501.jpg", "12 08:00:00-501.jpg"},
      {"/iclock/fdata?SN=", "2026/06/12 09:00:00-501.jpg", "12 09:00:00-501.jpg"},
      {"/iclock/cdata?table=PHOTO&SN=", "20260612100000-501.jpg", "20260612100000-501.jpg"},
      {"/iclock/cdata?table=PHOTO&SN=", "../../escape.jpg", "escape.jpg"},
      {"/iclock/cdata?table=PHOTO&SN=", "20261399999999-501.jpg", "20261399999999-501.jpg"},  // no such moment
  };
  for (const Case& c : cases) {
    const std::string picture("\xFF\xD8\x00JPEG", 7);
    const std::string body = "PIN=" + c.name + "\nSN=" + kSerial + "\nsize=7\n" + std::string(1, '\0') + picture;
    auto res = client_->Post(c.route + std::string(kSerial), body, "application/octet-stream");
    ASSERT_TRUE(res) << c.route;
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "OK\n");
    const std::string path = server_->Folder().File(std::string("tmp/fotos/") + c.file);
    EXPECT_EQ(server_->Folder().Read(std::string("tmp/fotos/") + c.file), picture) << c.route;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(server_->Folder().Path()).parent_path() / "escape.jpg"));
  // The pictures whose name holds no time, or an impossible one, have no row, and the log says so.
  for (const char* name : {"../../escape.jpg", "20261399999999-501.jpg"})
    EXPECT_NE(server_->Log().find(std::string("RegistraFoto: el nombre de la foto no tiene fecha y empleado: ") + name),
              std::string::npos)
        << name;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Fotos WHERE ID = 501 AND Serial = 'CL5Z203661031' AND 1 = :C", 1), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Fotos WHERE ID = 501 AND Fecha = '2026-06-12 10:00:00' AND 1 = :C", 1), 1);
}

// A picture whose row or file could not be stored is refused, so that the terminal sends it again.
TEST_F(PunchUploadTest, PhotoUploadsThatWereNotStoredAreRefused) {
  auto upload = [&](const std::string& name) {
    const std::string body = "PIN=" + name + "\nSN=" + kSerial + "\n" + std::string(1, '\0') + "JPEG";
    return client_->Post(std::string("/iclock/cdata?table=PHOTO&SN=") + kSerial, body, "application/octet-stream");
  };
  Exec("CREATE EXCEPTION PRUEBA_FOTO 'falla de prueba'");
  Exec("CREATE TRIGGER PRUEBA_FALLA_FOTO FOR Fotos BEFORE INSERT AS BEGIN IF (NEW.ID = 502) THEN EXCEPTION PRUEBA_FOTO; END");
  auto res = upload("2026/06/12 08:00:00-502.jpg");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  EXPECT_EQ(res->body, "ERROR\n");
  Exec("DROP TRIGGER PRUEBA_FALLA_FOTO");
  Exec("DROP EXCEPTION PRUEBA_FOTO");
  res = upload("2026/06/12 08:00:00-502.jpg");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Fotos WHERE ID = :C", 502), 1);

  // The picture's file can't be written: refused too.
  std::filesystem::remove_all(server_->Folder().File("tmp"));
  server_->Folder().Write("tmp", "no es una carpeta");
  res = upload("2026/06/12 09:00:00-502.jpg");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  std::filesystem::remove(server_->Folder().File("tmp"));
  // Its row waits for the re-send, which stores it once.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Fotos WHERE ID = :C", 502), 1);
  res = upload("2026/06/12 09:00:00-502.jpg");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Fotos WHERE ID = :C", 502), 2);
}

TEST_F(PunchUploadTest, AcknowledgedAndRefusedTables) {
  struct Case {
    const char* table;
    int status;
    const char* body;
  };
  // A table the server does not keep is answered with an empty 200, so that the terminal does not send it
  // again; a missing or unreadable table is refused: nothing of it was stored.
  const Case cases[] = {{"&table=options", 200, "OK\n"},  {"&table=tabledata", 200, "OK\n"},
                        {"&table=rtlog", 500, ""},         {"&table=rtlogs", 200, "OK\n"},
                        {"&table=ATTPHOTO", 200, ""},      {"&table=USERINFO", 200, ""},
                        {"&table=ERRORLOG", 200, ""},      {"&table=ATT%00LOG", 400, "ERROR\n"},
                        {"&table=ATT%20LOG", 400, "ERROR\n"}, {"&table=", 400, "ERROR\n"},
                        {"", 400, "ERROR\n"}};
  for (const Case& c : cases) {
    auto res = client_->Post(std::string("/iclock/cdata?SN=") + kSerial + c.table, "1\t2026-06-22 08:00:00\t0\t0\n",
                             "text/plain");
    ASSERT_TRUE(res) << c.table;
    EXPECT_EQ(res->status, c.status) << c.table;
    EXPECT_EQ(res->body, c.body) << c.table;
  }
  EXPECT_EQ(Punches(1), 0);
  // Each such request says so once in the log.
  auto said = [&] {
    const std::string log = server_->Log(), line = "la tabla ATTPHOTO de CL5Z203661031 no se guarda";
    std::size_t lines = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
    return lines;
  };
  const std::size_t before = said();
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(client_->Post(std::string("/iclock/cdata?SN=") + kSerial + "&table=ATTPHOTO", "x", "text/plain"));
  EXPECT_EQ(said(), before + 2);
}

TEST_F(PunchUploadTest, AutomaticDetectionAndPlanDayRows) {
  Employees({{701, 905}, {702, 906}});
  // Monday 2026-06-22 07:30: the calendar's 08:00 schedule takes it as its entry.
  auto res = PostAttlog(Line(701, "2026-06-22 07:30:00") + Line(702, "2026-06-23 05:58:00"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(DayOf(701), (Dia{0, "S", "N", 0, 0, 0, 0, 0}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :C AND ClaveHorario = 901 AND ClavePlan = 905 "
                  "AND ClaveCalendario = 950 AND Salida = '2026-06-22 17:00:00'",
                  701),
            1);
  // The first shift holds the entry; the second gets its day row from the plan, nothing registered.
  EXPECT_EQ(DayOf(702), (Dia{0, "S", "N", 0, 0, 0, 0, 0}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :C AND ClaveHorario = 912 AND Modificado = 1 "
                  "AND MinutosPorTrabajar = 480 AND StatusEntrada = 'N' AND Salida = '2026-06-23 22:00:00'",
                  702),
            1);
  EXPECT_EQ(Days(702), 2);
}

// Sixteen terminals post at once. Batches of the same employees wait for
// each other and store each punch and day once; batches of different
// employees are all calculated.
TEST_F(PunchUploadTest, SixteenTerminalsAtOnceStoreEachPunchAndDayOnce) {
  constexpr int kTerminals = 16, kDays = 5;
  auto batchOf = [](const std::vector<int>& claves) {
    std::string batch;
    for (int day = 1; day <= kDays; ++day)
      for (const char* when : {"07:58:00", "13:01:00", "14:02:00", "17:05:00"})
        for (int clave : claves)
          batch += Line(clave, DateTime::FromParts(2026, 6, day).Format("yyyy-MM-dd") + " " + when);
    return batch;
  };
  struct Round {
    const char* what;
    int firstKey, employees;
    bool shared;  // every terminal sends every employee's punches
  };
  const Round rounds[] = {{"same employees", 801, 4, true}, {"different employees", 821, kTerminals, false}};
  // Each terminal its own serial, as in an installation.
  auto serialOf = [](int t) { return "SN-PARALELO-" + std::to_string(t); };
  for (int t = 0; t < kTerminals; ++t) db_->AddTerminal(100 + t, serialOf(t));
  for (const Round& round : rounds) {
    std::vector<Empleado> employees;
    std::vector<int> claves;
    for (int k = 0; k < round.employees; ++k) {
      employees.push_back({round.firstKey + k, 901});
      claves.push_back(round.firstKey + k);
    }
    Employees(employees);
    std::vector<std::string> replies(kTerminals);
    std::vector<std::thread> terminals;
    for (int t = 0; t < kTerminals; ++t) {
      const std::string batch = round.shared ? batchOf(claves) : batchOf({claves[t]});
      terminals.emplace_back([&, t, batch] {
        auto client = server_->Client();
        client->set_read_timeout(60, 0);
        auto res = client->Post("/iclock/cdata?SN=" + serialOf(t) + "&table=ATTLOG&Stamp=9999", batch, "text/plain");
        replies[t] = res ? res->body : "no reply";
      });
    }
    for (std::thread& t : terminals) t.join();
    for (const std::string& reply : replies) EXPECT_EQ(reply, "OK\n") << round.what;
    const int last = round.firstKey + round.employees - 1;
    auto countOf = [&](const std::string& sql) {
      auto s = db_->Open();
      long long n = 0;
      *s << sql, soci::use(round.firstKey), soci::use(last), soci::into(n);
      return n;
    };
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM Checadas WHERE ID BETWEEN :F AND :L"), round.employees * kDays * 4)
        << round.what;
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM (SELECT ID FROM Checadas WHERE ID BETWEEN :F AND :L "
                      "GROUP BY ID, Fecha HAVING COUNT(*) > 1)"),
              0)
        << round.what;
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado BETWEEN :F AND :L AND "
                      "StatusEntrada = 'S' AND StatusEntradaComida = 'S' AND StatusSalidaComida = 'S' AND "
                      "StatusSalida = 'S'"),
              round.employees * kDays)
        << round.what;
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado BETWEEN :F AND :L"),
              round.employees * kDays)
        << round.what;
  }
}

// A batch holding one punch more than once, and an entry whose schedule
// registers the exit by itself: every instant is stored once, whichever of
// entry and exit comes first.
TEST_F(PunchUploadTest, RepeatedPunchesAndAutomaticExitInOneBatchAreStoredOnce) {
  // Schedule 913: 08:00-17:00 with its exit registered with the entry; plan 907 on 2026-06-24 only.
  Exec("INSERT INTO Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, SalidaComida, "
       "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, "
       "SalidaComidaAntes, SalidaComidaDespues, MinutosPorTrabajar, MinutosParaComida, SalidaAutomatica) VALUES (913, "
       "'Salida automatica', 0, '08:00:00', '17:00:00', '13:00:00', '14:00:00', 60, 60, 60, 180, 15, 15, 15, 15, 540, "
       "60, 1)");
  Exec("INSERT INTO PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) VALUES (907, 'Salida automatica')");
  Exec("INSERT INTO PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
       "VALUES (907, 921, '2026-06-24', 913, 0)");
  struct Case {
    const char* what;
    int clave;
    std::vector<std::string> punches;
    int before, fresh;  // of the batch's records
  };
  const Case cases[] = {
      {"entry first, its exit sent as well", 721,
       {"2026-06-24 07:58:00", "2026-06-24 07:58:00", "2026-06-24 07:58:40", "2026-06-24 17:00:00"}, 3, 1},
      {"exit first, then the entry twice", 722,
       {"2026-06-24 17:00:00", "2026-06-24 07:58:00", "2026-06-24 07:58:00", "2026-06-24 17:00:30"}, 2, 2},
  };
  for (const Case& c : cases) Employees({{c.clave, 907}});
  for (const Case& c : cases) {
    std::string batch;
    for (const std::string& when : c.punches) batch += Line(c.clave, when);
    auto res = PostAttlog(batch);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->body, "OK\n") << c.what;
    EXPECT_EQ(LastSummary(), Summary(4, 0, 0, c.before, c.fresh)) << c.what;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND Fecha IN ('2026-06-24 07:58:00', "
                    "'2026-06-24 17:00:00')",
                    c.clave),
              2)
        << c.what;
    EXPECT_EQ(Punches(c.clave), 2) << c.what;
    EXPECT_EQ(Days(c.clave), 1) << c.what;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :C AND StatusEntrada = 'S' AND "
                    "StatusSalida = 'S'",
                    c.clave),
              1)
        << c.what;
  }
}

// A schedule whose automatic exit falls in its own entry window would register
// exits without end: the record is skipped, nothing of it is kept, and the
// batch goes on.
TEST_F(PunchUploadTest, AnAutomaticExitInsideItsOwnEntryWindowIsSkippedNotNestedForEver) {
  Exec("INSERT INTO Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, SalidaComida, "
       "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, "
       "SalidaComidaAntes, SalidaComidaDespues, MinutosPorTrabajar, MinutosParaComida, SalidaAutomatica) VALUES (914, "
       "'Sin fin', 0, '08:00:00', '08:30:00', '08:10:00', '08:20:00', 60, 60, 60, 60, 5, 5, 5, 5, 30, 10, 1)");
  Exec("INSERT INTO PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) VALUES (908, 'Sin fin')");
  Exec("INSERT INTO PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
       "VALUES (908, 922, '2026-06-24', 914, 0)");
  Employees({{723, 908}});
  // A punch outside every window leaves the planned day with its entry free.
  auto res = PostAttlog(Line(723, "2026-06-24 12:00:00"));
  ASSERT_TRUE(res);
  ASSERT_EQ(Days(723), 1);
  res = PostAttlog(Line(723, "2026-06-24 08:00:00"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(LastSummary(), Summary(1, 0, 0, 0, 0, 1));  // the punch that can never be stored
  EXPECT_EQ(Punches(723), 1);
  EXPECT_EQ(Days(723), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :C AND StatusEntrada = 'N'", 723), 1);
}

// An automatic exit in the entry's own minute, at another second, would take
// the minute's one punch row: the entry is stored and only the exit skipped.
TEST_F(PunchUploadTest, AnAutomaticExitInTheEntrysMinuteIsSkippedAndTheEntryStored) {
  Exec("INSERT INTO Horarios (ClaveHorario, DescripcionHorario, Tipo, Entrada, Salida, EntradaComida, SalidaComida, "
       "EntradaAntes, EntradaDespues, SalidaAntes, SalidaDespues, EntradaComidaAntes, EntradaComidaDespues, "
       "SalidaComidaAntes, SalidaComidaDespues, MinutosPorTrabajar, MinutosParaComida, SalidaAutomatica) VALUES (915, "
       "'Mismo minuto', 0, '08:00:00', '08:00:00', '13:00:00', '14:00:00', 60, 60, 60, 60, 5, 5, 5, 5, 0, 60, 1)");
  Exec("INSERT INTO PlanAsistenciaMaestro (ClavePlan, DescripcionPlan) VALUES (909, 'Mismo minuto')");
  Exec("INSERT INTO PlanAsistenciaDetalle (ClavePlan, ID, Fecha, ClaveHorario, ClaveCalendario) "
       "VALUES (909, 923, '2026-06-24', 915, 0)");
  Employees({{724, 909}});
  auto res = PostAttlog(Line(724, "2026-06-24 08:00:30"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "OK\n");
  EXPECT_EQ(Punches(724), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND Fecha = '2026-06-24 08:00:30' AND TipoChecada = 1",
                  724),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Asistencia WHERE ClaveEmpleado = :C AND StatusEntrada = 'S'", 724), 1);
}

// The engine's rules, one employee per case, each case's punches in one batch.
TEST_F(PunchUploadTest, CalculationScenarios) {
  struct Case {
    const char* what;
    Empleado empleado;
    std::vector<std::string> punches;
    Dia expected;
    long long validPunches;  // stored with a type other than not valid
  };
  auto emp = [](int clave, int plan, int antes, int despues, int automatico, int redondeo) {
    Empleado e{clave, plan};
    e.antes = antes;
    e.despues = despues;
    e.automatico = automatico;
    e.redondeo = redondeo;
    return e;
  };
  Empleado night{611, 904};
  night.nocturno = 1;
  const std::vector<Case> cases = {
      {"overtime cut to whole hours", emp(601, 901, 1, 1, 1, 0), {"2026-06-15 07:50:00", "2026-06-15 18:40:00"},
       {0, "S", "S", 650, 60, 60, 0, 0}, 2},
      {"overtime cut to half hours", emp(602, 901, 1, 1, 1, 1), {"2026-06-15 07:50:00", "2026-06-15 18:40:00"},
       {0, "S", "S", 650, 90, 90, 0, 0}, 2},
      {"overtime not rounded", emp(603, 901, 1, 1, 1, 2), {"2026-06-15 07:50:00", "2026-06-15 18:40:00"},
       {0, "S", "S", 650, 110, 110, 0, 0}, 2},
      {"overtime waits for authorisation", emp(604, 901, 1, 1, 0, 0), {"2026-06-15 07:50:00", "2026-06-15 18:40:00"},
       {0, "S", "S", 650, 60, 0, 0, 0}, 2},
      {"late entry, early exit", emp(605, 901, 0, 1, 1, 0), {"2026-06-15 08:10:00", "2026-06-15 16:30:00"},
       {0, "S", "S", 540, 0, 0, 10, 0}, 2},
      {"entry window opens exactly EntradaAntes before", emp(606, 901, 0, 1, 1, 0), {"2026-06-15 07:00:00"},
       {0, "S", "N", 0, 0, 0, 0, 0}, 1},
      {"open day worked minutes from the database", emp(607, 902, 0, 1, 1, 0),
       {"2026-06-16 08:00:00", "2026-06-16 17:30:00"}, {1, "S", "S", 570, 0, 0, 0, 0}, 2},
      {"rest day all overtime, half hours", emp(608, 903, 0, 1, 1, 1), {"2026-06-16 09:00:00", "2026-06-16 13:40:00"},
       {3, "S", "S", 280, 270, 270, 0, 0}, 2},
      {"minimum stay of 10 minutes on an open day", emp(609, 902, 0, 1, 1, 0),
       {"2026-06-17 08:00:00", "2026-06-17 08:09:59"}, {1, "S", "N", 0, 0, 0, 0, 0}, 1},
      {"minimum stay reached", emp(610, 902, 0, 1, 1, 0), {"2026-06-17 08:00:00", "2026-06-17 08:10:00"},
       {1, "S", "S", 10, 0, 0, 0, 0}, 2},
      {"night exit on the next day", night, {"2026-06-20 22:00:00", "2026-06-21 06:00:00"},
       {1, "S", "S", 480, 0, 0, 0, 0}, 2},
      {"day without a schedule opens a day of its own", emp(612, 901, 0, 1, 1, 0),
       {"2026-07-01 08:00:00", "2026-07-01 08:05:00"}, {-1, "S", "S", 5, 0, 0, 0, 0}, 2},
  };
  std::vector<Empleado> employees;
  for (const Case& c : cases) employees.push_back(c.empleado);
  Employees(employees);
  for (const Case& c : cases) {
    std::string batch;
    for (const std::string& when : c.punches) batch += Line(c.empleado.clave, when);
    auto res = PostAttlog(batch);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->body, "OK\n") << c.what;
    EXPECT_EQ(DayOf(c.empleado.clave), c.expected) << c.what;
    EXPECT_EQ(Punches(c.empleado.clave), static_cast<long long>(c.punches.size())) << c.what;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Checadas WHERE ID = :C AND TipoChecada <> 0", c.empleado.clave),
              c.validPunches)
        << c.what;
  }
}

}  // namespace
}  // namespace marvek::test
