// Punch files copied from a terminal: the line decoder on a table of good
// and bad lines, the stand-in procedure's rows, and the window's runs over
// its own connection: range ends, every kind of bad line, calls that fail,
// a run row that cannot be written, a cancel, and the refusals before a run.
#include <gtest/gtest.h>

#include "ArchivoZKConnection.h"
#include "ArchivoZKLine.h"
#include "LecturaArchivoZK.h"
#include "Settings.h"
#include "TextCipher.h"
#include "ZktecoFixture.h"
#include "support/RefusedPunches.h"
#include "support/RelojFijo.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

// Follows a punch from a text line in a file to its stored row. Plain tests cover the line decoder
// and the connection settings, and the ArchivoZKTest fixture drives the window. A window test
// writes its lines to a temporary file, opens the window for 5 to 6 March 2024, types the path,
// clicks start and checks the status caption, the messages and the rows left in the tables. The
// run is over when the click returns, so settings, triggers and any posted cancel must be in place
// before it.
TEST(PunchFileLine, DecodesRecordsAndNamesWhatIsWrongWithTheRest) {
  // The expected values stand in another order than the fields of the line: the line has key,
  // date, station, type, verification and work code, while here the date comes last. Values left
  // out of a row default to 0.
  const struct {
    const char* line;
    LineFault fault;
    int clave = 0, estacion = 0, tipo = 0, verificacion = 0, workCode = 0;
    const char* fecha = nullptr;
  } cases[] = {
      {"12\t2024-03-05 07:58:31\t3\t1\t15\t0", LineFault::None, 12, 3, 1, 15, 0, "2024-03-05 07:58:31"},
      {"  7\t2024/12/31T23:59:59\t9\t0\t1\t4\textra\tmore  ", LineFault::None, 7, 9, 0, 1, 4, "2024-12-31 23:59:59"},
      {"5\t 2024-01-02 03:04:05 \tx\t2\t1\t0", LineFault::None, 5, 0, 2, 1, 0, "2024-01-02 03:04:05"},
      {"", LineFault::Empty},
      {"   \t  ", LineFault::Empty},
      {"12\t2024-03-05 07:58:31\t3\t1\t15", LineFault::Structure},
      {"12 2024-03-05 07:58:31 3 1 15 0", LineFault::Structure},
      {"12\t2024-02-30 07:58:31\t3\t1\t15\t0", LineFault::Date, 0, 3},
      {"12\t2024-13-01 07:58:31\t3\t1\t15\t0", LineFault::Date, 0, 3},
      {"12\t2024-03-05 24:00:00\t3\t1\t15\t0", LineFault::Date, 0, 3},
      {"12\t2024-03-05\t3\t1\t15\t0", LineFault::None, 12, 3, 1, 15, 0, "2024-03-05 00:00:00"},
      {"12\tyyyy-03-05 07:58:31\t3\t1\t15\t0", LineFault::Date, 0, 3},
      {"0\t2024-03-05 07:58:31\t3\t1\t15\t0", LineFault::Key, 0, 3},
      {"-4\t2024-03-05 07:58:31\t3\t1\t15\t0", LineFault::Key, 0, 3},
      {"A12\t2024-03-05 07:58:31\t3\t1\t15\t0", LineFault::Key, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const DecodedLine d = DecodePunchFileLine(c.line);
    EXPECT_EQ(d.fault, c.fault);
    // A line that is empty or short of fields is rejected before any field counts, so not even the
    // station is known.
    if (c.fault == LineFault::Empty || c.fault == LineFault::Structure) {
      EXPECT_FALSE(d.estacion);
      continue;
    }
    ASSERT_TRUE(d.estacion);
    EXPECT_EQ(*d.estacion, c.estacion);
    // A line with a bad date or key still yields its station, 3 in those rows. The 0 given there
    // as clave only fills the position and is not compared.
    if (c.fault != LineFault::None) continue;
    EXPECT_EQ(d.record.clave, c.clave);
    EXPECT_EQ(d.record.fecha, DateTime::Parse(c.fecha));
    EXPECT_EQ(d.record.tipoChecada, c.tipo);
    EXPECT_EQ(d.record.verificacion, c.verificacion);
    EXPECT_EQ(d.record.workCode, c.workCode);
  }
  EXPECT_EQ(LineFaultLog(LineFault::Structure, 4), "|Lectura Archivo ZK|Error en la estructura del archivo|Línea: 4");
  EXPECT_EQ(LineFaultLog(LineFault::Empty, 9),
            "|Lectura Archivo ZK|Error en la estructura del archivo (cadena vacía)|Línea: 9");
}

TEST(PunchFileConnection, ComesFromItsSectionWithTheMainServerAndAnEncipheredPassword) {
  TempDir dir;
  const std::string passphrase = "A1B2C3", password = "clave de prueba";
  // The section names no server or port, so both must come from [Firebird]. UserName is missing
  // too, which is why sysdba is expected below.
  dir.Write("Marvek.ini", "[Firebird]\nServer=db.local\nPort=3055\n[ArchivoZK]\nDataBase=/datos/kv.fdb\nPassword=" +
                              CifraTexto(password, passphrase) + "\n");
  const ConnectionParams p = ReadArchivoZKSection(Settings(dir.File("Marvek.ini")), passphrase);
  EXPECT_EQ(p.server, "db.local");
  EXPECT_EQ(p.port, 3055);
  EXPECT_EQ(p.database, "/datos/kv.fdb");
  EXPECT_EQ(p.user, "sysdba");
  EXPECT_EQ(p.password, password);
  // Replaces the whole file: without DataBase the name falls back to database.fdb, while the
  // UserName given now wins over sysdba.
  dir.Write("Marvek.ini", "[ArchivoZK]\nUserName=kv\n");
  const ConnectionParams defaults = ReadArchivoZKSection(Settings(dir.File("Marvek.ini")), passphrase);
  EXPECT_EQ(defaults.database, "database.fdb");
  EXPECT_EQ(defaults.user, "kv");
  EXPECT_EQ(defaults.password, "");
}

// Fixture for the window: employees 12, 13 and 14 exist in the test database, and tests use key 99
// for a punch that belongs to nobody.
class ArchivoZKTest : public ZktecoTest {
protected:
  ArchivoZKTest() {
    for (int clave : {12, 13, 14}) {
      Empleado e;
      e.Clave = clave;
      CreaEmpleado(e);
    }
  }
  // The second argument supplies the parameters of the window's own connection. By default they
  // are those of the test database, so what the window stores can be counted through the fixture's
  // session; a test passes its own function to make that connection fail.
  std::unique_ptr<TfrmLecturaArchivoZK> Open(std::function<ConnectionParams()> second = {}) {
    if (!second) second = [this] { return Db().Params(); };
    auto frm = Shown(std::make_unique<TfrmLecturaArchivoZK>(host, second));
    frm->dtFechaINI->SetDate({2024, 3, 5});
    frm->dtFechaFIN->SetDate({2024, 3, 6});
    return frm;
  }
  // The name is the same on each call, so a later call overwrites the earlier content and a path
  // returned before then points to the new lines.
  std::string File(const std::string& content) {
    dir_.Write("checadas.dat", content);
    return dir_.File("checadas.dat");
  }
  TempDir dir_;
};

TEST_F(ArchivoZKTest, TheStandInProcedureStoresANewPunchOfAnEmployeeOnce) {
  // Runs the procedure with fixed type 1, verification 15, work code 4 and station 3, and commits
  // each call by itself, so the second call meets a row that is already committed.
  auto call = [&](int clave, const char* fecha, int proceso) {
    const std::tm t = T(fecha).ToTm();
    Sql() << "execute procedure P_R_ASISTENCIA(:c, :f, 1, 15, 4, 'S', 'M', 'IP', 3, 0, 0, :p)", soci::use(clave),
        soci::use(t), soci::use(proceso);
    Sql().commit();
  };
  call(12, "2024-03-05 07:58:31", 7);
  call(12, "2024-03-05 07:58:31", 8);  // stored already
  call(99, "2024-03-05 08:00:00", 7);  // no such employee
  EXPECT_EQ(Cuenta("from Checadas"), 1);
  // ID_Proceso = 7 shows that the row of the first call stayed as it was: the repeat with 8
  // neither added a row nor changed this one.
  EXPECT_EQ(Cuenta("from Checadas where ID = 12 and TipoChecada = 1 and Verificacion = 15 and WorkCode = 4 and "
                   "Serial = 'S' and Modelo = 'M' and IP = 'IP' and Estacion = 3 and ID_Proceso = 7"),
            1);
  EXPECT_EQ(Cuenta("from KVChecadas where ID_Proceso = 7 and ID = 12"), 1);
  EXPECT_EQ(Cuenta("from KVChecadas"), 1);
}

TEST_F(ArchivoZKTest, ARunHandsOnTheRecordsInRangeAndCountsEveryOtherLine) {
  const std::string file = File(
      "12\t2024-03-05 07:58:31\t3\t1\t15\t0\r\n"
      "12\t2024-03-05 00:00:00\t3\t0\t1\t0\r\n"   // midnight of the first day: outside
      "13\t2024-03-06 23:59:59\t4\t3\t1\t0\r\n"   // the last second: inside
      "13\t2024-03-06 18:00:00\t4\t3\t1\r\n"      // five fields
      "14\t2024-02-30 08:00:00\t5\t1\t1\t0\r\n"   // no such day
      "0\t2024-03-05 08:00:00\t6\t1\t1\t0\r\n"    // no employee key
      "99\t2024-03-05 09:00:00\t7\t1\t1\t0\r\n"   // not an employee: processed, nothing new
      "12\t2024-03-05 07:58:31\t8\t1\t15\t0\r\n"  // the same punch again
      "\r\n"
      "14\t2024-03-07 08:00:00\t9\t1\t1\t0");     // after the range, no line break
  auto frm = Open();
  ui.Type(*frm->FilenameEdit, file);
  ui.Click(*frm->btnIniciarProceso);
  // Four lines are handed on: the two new punches, the one of 99 and the repeat. The two lines
  // outside the range are read but are no errors; "con errores" comes from the four with a missing
  // field, an impossible day, key 0 or no text.
  EXPECT_EQ(frm->pnlStatus->Caption(), "Leídos 10 de 10 con errores. Procesados 4. Nuevos 2");
  // The repeated punch carries station 8, so finding station 3 here proves that the first one was
  // kept.
  EXPECT_EQ(Cuenta("from Checadas where ID = 12 and Fecha = '2024-03-05 07:58:31' and Estacion = 3 and "
                   "TipoChecada = 1 and Verificacion = 15 and Serial = 'Archivo ZK Dat'"),
            1);
  EXPECT_EQ(Cuenta("from Checadas where ID = 13 and Fecha = '2024-03-06 23:59:59'"), 1);
  EXPECT_EQ(Cuenta("from Checadas"), 2);
  // Estacion 9 matches the station of the file's last line, although that line lies outside the
  // range.
  EXPECT_EQ(Cuenta("from KVProcesos where ID_Proceso = 1 and Status = 1 and Estacion = 9 and TipoProceso = 6 and "
                   "IP = 'Archivo ZK Dat' and Intentos = 1"),
            1);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 53"), 1);
  EXPECT_EQ(ui.BeepCount(), 1);  // the end of a run is heard
  EXPECT_TRUE(frm->btnIniciarProceso->Enabled());
  EXPECT_EQ(frm->lblTiempo->Caption().rfind("Inicio: ", 0), 0u);
  EXPECT_NE(frm->lblTiempo->Caption().find(" - Fin: "), std::string::npos);

  // A second run takes the next number and finds nothing new.
  ui.Click(*frm->btnIniciarProceso);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Leídos 10 de 10 con errores. Procesados 4. Nuevos 0");
  EXPECT_EQ(Cuenta("from KVProcesos where ID_Proceso = 2 and Status = 1"), 1);
  EXPECT_EQ(ui.BeepCount(), 2);

  // A run number another desktop has taken, before its row is stored, is not taken again.
  long long taken = 0;
  // Advancing the generator uses up number 3 without storing a row, so the window's next run has
  // to come out as 4.
  Sql() << "select gen_id(NumKVProceso, 1) from rdb$database", soci::into(taken);
  Sql().commit();
  ui.Click(*frm->btnIniciarProceso);
  EXPECT_EQ(Cuenta("from KVProcesos where ID_Proceso = 3"), 0);
  EXPECT_EQ(Cuenta("from KVProcesos where ID_Proceso = 4 and Status = 1"), 1);

  // Read everything: the range is no longer looked at, even reversed.
  frm->dtFechaINI->SetDate({2024, 3, 8});
  ui.Toggle(*frm->cbLeerTodos);
  ui.Click(*frm->btnIniciarProceso);
  // Without the range the midnight punch of 12 and the 7 March punch of 14 join the earlier four:
  // 6 processed, and just those two are new.
  EXPECT_EQ(frm->pnlStatus->Caption(), "Leídos 10 de 10 con errores. Procesados 6. Nuevos 2");
}

// The seed's calendar ends years ahead: an imported punch past it is stored all the same.
TEST_F(ArchivoZKTest, APunchPastTheCalendarIsStored) {
  const RelojFijo reloj(T("2031-03-01 12:00"));  // the calendar stops at the end of the year after today
  const std::string file = File("12\t2031-03-03 08:00:00\t3\t1\t15\t0\r\n");
  auto frm = Open();
  frm->dtFechaINI->SetDate({2031, 3, 3});
  // A range of one day is valid and covers the 08:00 punch, because the last day counts through
  // its final second.
  frm->dtFechaFIN->SetDate({2031, 3, 3});
  ui.Type(*frm->FilenameEdit, file);
  ui.Click(*frm->btnIniciarProceso);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Leídos 1 de 1. Procesados 1. Nuevos 1");
  EXPECT_EQ(Cuenta("from Checadas where ID = 12 and Fecha = '2031-03-03 08:00:00'"), 1);
}

// Two records per commit: a commit that fails leaves the run not concluded
// and says so; the next run stores what it lost, once.
TEST_F(ArchivoZKTest, AFailedCommitIsShownAndTheNextRunStoresWhatItLostOnce) {
  // Appended to the present content, so the other settings of the file stay in force.
  Carpeta().Write("Marvek.ini", Carpeta().Read("Marvek.ini") + "[Checadas]\nPorTransaccion=2\n");
  const std::string file = File("12\t2024-03-05 07:58:31\t3\t1\t15\t0\n13\t2024-03-05 08:00:00\t3\t1\t15\t0\n"
                                "14\t2024-03-05 08:01:00\t3\t1\t15\t0\n");
  // With two records per commit, 12 and 13 go in the first and 14 alone in the second. Only the
  // second fails, which leaves two rows in Checadas.
  FailCommitsWithPunchesOf(Sql(), "Checadas", 14);
  auto frm = Open();
  ui.Type(*frm->FilenameEdit, file);
  ui.Click(*frm->btnIniciarProceso);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No se pudieron guardar los registros, consulte la bitácora"});
  EXPECT_EQ(Cuenta("from KVProcesos where ID_Proceso = 1 and Status = 0"), 1);
  EXPECT_EQ(Cuenta("from Checadas where ID = 14"), 0);
  EXPECT_EQ(Cuenta("from Checadas"), 2);
  AcceptPunchesOf(Sql(), "Checadas", 14);
  ui.Click(*frm->btnIniciarProceso);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Leídos 3 de 3. Procesados 3. Nuevos 1");
  EXPECT_EQ(Cuenta("from KVProcesos where ID_Proceso = 2 and Status = 1"), 1);
  EXPECT_EQ(Cuenta("from Checadas"), 3);
  // The links are counted as well: the second run processes 12 and 13 again but must not link them
  // twice.
  EXPECT_EQ(Cuenta("from KVChecadas"), 3);
}

TEST_F(ArchivoZKTest, FailedCallsAreCountedAndAFailedRunRowStopsTheRun) {
  Sql() << "create exception E_SIN_ARCHIVO 'sin archivo'";
  Sql().commit();
  // Makes the insert of employee 13 raise inside the procedure call, while the punch of 12 goes
  // through.
  Sql() << "create trigger T_SIN_ARCHIVO for Checadas before insert as begin if (new.ID = 13) then exception "
           "E_SIN_ARCHIVO; end";
  Sql().commit();
  const std::string file = File("12\t2024-03-05 07:58:31\t3\t1\t15\t0\n13\t2024-03-05 08:00:00\t3\t1\t15\t0\n");
  auto frm = Open();
  ui.Type(*frm->FilenameEdit, file);
  ui.Click(*frm->btnIniciarProceso);
  // The refused punch counts as processed and failed, not as new. Both lines decode well, so "con
  // errores" is absent.
  EXPECT_EQ(frm->pnlStatus->Caption(), "Leídos 2 de 2. Procesados 2. Nuevos 1. Fallidos 1");
  EXPECT_EQ(Cuenta("from KVChecadas where ID = 13"), 0);

  // The window's database cannot be reached: no run row, so nothing is handed on.
  auto unreachable = Open([this] {
    ConnectionParams p = Db().Params();
    // Only the window's connection gets the wrong path; the fixture's session still works and can
    // check that nothing was added.
    p.database += ".no-existe";
    return p;
  });
  ui.Type(*unreachable->FilenameEdit, file);
  ui.ClearMessages();
  const int beeps = ui.BeepCount();
  ui.Click(*unreachable->btnIniciarProceso);
  EXPECT_EQ(ui.BeepCount(), beeps);  // no run, no sound of one ending
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"No se pudo registrar el proceso, consulte la bitácora"});
  // This row and the log entry below are left from the first window's run; the second attempt adds
  // to neither.
  EXPECT_EQ(Cuenta("from Checadas"), 1);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 53"), 1);
  EXPECT_TRUE(unreachable->btnIniciarProceso->Enabled());
}

TEST_F(ArchivoZKTest, ACancelIsNoticedOnAnEvenLineAndTheRunEndsCancelled) {
  std::string content;
  // Six punches a minute apart, 08:00 to 08:05. The minute is built from one digit, so the loop
  // must stay below 10.
  for (int i = 0; i < 6; ++i) content += "12\t2024-03-05 08:0" + std::to_string(i) + ":00\t3\t1\t15\t0\n";
  const std::string file = File(content);
  auto frm = Open();
  ui.Type(*frm->FilenameEdit, file);
  // Queued before the start, the click on cancel takes effect once the run lets pending events
  // through.
  ui::CurrentBackend().Post([&] { ui.Click(*frm->btnCancelar); });
  ui.Click(*frm->btnIniciarProceso);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Proceso cancelado por el usuario. Leídos 2 de 6. Procesados 1. Nuevos 1");
  EXPECT_EQ(Cuenta("from KVProcesos where ID_Proceso = 1 and Status = 3"), 1);
  EXPECT_EQ(Cuenta("from Checadas"), 1);
}

TEST_F(ArchivoZKTest, NothingRunsWithoutAFileWithLinesOrWithAReversedRange) {
  auto frm = Open();
  // This file exists but has no lines, which sets it apart from the missing one in the cases
  // below.
  const std::string empty = File("");
  const struct {
    std::string file;
    const char* message;
  } cases[] = {{"  ", "Seleccione un archivo"},
               {dir_.File("no-existe.dat"), "El archivo no existe"},
               {empty, "No hay registros por procesar"}};
  for (const auto& c : cases) {
    ui.Type(*frm->FilenameEdit, c.file);
    ui.ClearMessages();
    ui.Click(*frm->btnIniciarProceso);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message});
  }
  ui.Type(*frm->FilenameEdit, File("12\t2024-03-05 07:58:31\t3\t1\t15\t0\n"));
  // The start of 7 March lies after the end of 6 March. The file is valid by now, so the range
  // alone causes the refusal.
  frm->dtFechaINI->SetDate({2024, 3, 7});
  ui.ClearMessages();
  ui.Click(*frm->btnIniciarProceso);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error en el rango de fechas"});
  // Refusals come before a run is registered: no run row, no log entry and no sound after any of
  // the four attempts.
  EXPECT_EQ(Cuenta("from KVProcesos"), 0);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 53"), 0);
  EXPECT_EQ(ui.BeepCount(), 0);
}

}  // namespace
