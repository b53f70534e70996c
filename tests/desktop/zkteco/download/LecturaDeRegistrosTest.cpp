// The punch download against emulated terminals: both record sizes into
// days the engine made, a second run adds nothing, the failures of a
// terminal (refused key, nobody listening, a drop in the middle of the
// read) are shown per terminal and store nothing of it, punches of an
// employee without plan are reported, and a cancelled run keeps its record.
#include <gtest/gtest.h>

#include "LecturaDeRegistros.h"
#include "ZktecoFixture.h"
#include "support/RefusedPunches.h"
#include "support/BordesDelCalendario.h"
#include "support/RelojFijo.h"

using namespace marvek;
using namespace marvek::test;
using zkteco::TfrmLecturaDeRegistros;

namespace {

class LecturaTest : public ZktecoTest {
protected:
  LecturaTest() {
    const int plan = CreaPlan(CreaHorario({}), T("2024-06-03"), 14);
    for (const auto& [clave, conPlan] : {std::pair{1, plan}, {2, plan}, {3, 0}}) {
      Empleado e;
      e.Clave = clave;
      e.Plan = conPlan;
      CreaEmpleado(e);
    }
  }
  // The window for 2024-06-10 .. 2024-06-11 with every listed terminal ticked.
  std::unique_ptr<TfrmLecturaDeRegistros> Open() {
    auto frm = Shown(std::make_unique<TfrmLecturaDeRegistros>(host));
    frm->dtFechaINI->SetDate({2024, 6, 10});
    frm->dtFechaFIN->SetDate({2024, 6, 11});
    ui.Toggle(*frm->cbSelTerminales);
    return frm;
  }
  std::string StatusOf(TfrmLecturaDeRegistros& frm, int estacion) {
    const int row = frm.gcTerminales->FindRow(TfrmLecturaDeRegistros::kEstacion, static_cast<long long>(estacion));
    return row < 0 ? "?" : ui::ValueText(frm.gcTerminales->Cell(row, TfrmLecturaDeRegistros::kStatus));
  }
};

TEST_F(LecturaTest, BothRecordSizesBecomeDaysAndASecondRunAddsNothing) {
  auto bw = Emulated("127.0.0.2", false);
  // A log of thousands of punches, most of them outside the range.
  for (int i = 0; i < 3000; ++i) bw.punches.push_back(Punch(1, T("2023-01-01 08:00").AddMinutes(i)));
  bw.punches.push_back(Punch(1, T("2024-06-10 09:00")));
  bw.punches.push_back(Punch(1, T("2024-06-10 18:00")));
  bw.punches.push_back(Punch(1, T("2024-06-10 00:00")));  // midnight of the first day: outside
  bw.punches.push_back(Punch(0, T("2024-06-10 10:00")));  // user 0: never handed on
  AddTerminal(1, bw);
  auto tft = Emulated("127.0.0.3", true);
  tft.punches.push_back(Punch(2, T("2024-06-11 09:01:30")));
  tft.punches.push_back(Punch(2, T("2024-06-11 18:02:10")));
  tft.punches.push_back(Punch(2, T("2024-06-11 23:59:59")));
  AddTerminal(2, tft);
  // An old black-and-white terminal: over UDP only, 8-byte records that name the user by its internal number.
  auto old = Emulated("127.0.0.4", false);
  old.udpOnly = true;
  old.punchRecordSize = zkem::kAttSizeShort;
  auto early = Punch(1, T("2024-06-11 08:58"));
  early.uid = 1;  // the example terminal's user 1
  old.punches.push_back(early);
  AddTerminal(3, old);

  auto frm = Open();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 3004 Nuevos: 2");
  EXPECT_EQ(StatusOf(*frm, 2), "OK. Leidos: 3 Nuevos: 3");
  EXPECT_EQ(StatusOf(*frm, 3), "OK. Leidos: 1 Nuevos: 1");
  EXPECT_EQ(frm->pnlStatus->Caption(), "Proceso concluido. Total de Registros Nuevos: 6");
  EXPECT_EQ(Dia(1, T("2024-06-11")).RegistroEntrada, T("2024-06-11 08:58"));

  const DiaLeido dia1 = Dia(1, T("2024-06-10"));
  EXPECT_EQ(dia1.RegistroEntrada, T("2024-06-10 09:00"));
  EXPECT_EQ(dia1.RegistroSalida, T("2024-06-10 18:00"));
  const DiaLeido dia2 = Dia(2, T("2024-06-11"));
  EXPECT_EQ(dia2.RegistroEntrada, T("2024-06-11 09:01:30"));
  const auto checadas = Checadas(2);
  ASSERT_FALSE(checadas.empty());
  EXPECT_EQ(checadas[0].Serial, "EMUTFT0001");
  EXPECT_EQ(checadas[0].Estacion, 2);
  EXPECT_EQ(Cuenta("from Checadas where ID_ProgramaDia = 1"), 6);
  EXPECT_EQ(frm->gcChecadas->RowCount(), 6);
  EXPECT_EQ(Cuenta("from ProgramaDia where ID_ProgramaDia = 1 and TipoProceso = 2"), 1);
  EXPECT_EQ(Cuenta("from Procesos where Status = 1 and ID_ProgramaDia = 1"), 3);
  EXPECT_EQ(Cuenta("from ProgramaTerminal where TipoProceso = 2"), 3);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 41 and Referencia = 'Registros: 6'"), 1);
  EXPECT_EQ(terminals[1]->Snapshot().punches.size(), 3004u);  // the terminal's log is kept
  EXPECT_TRUE(terminals[1]->Snapshot().deviceEnabled);

  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 3004 Nuevos: 0");
  EXPECT_EQ(StatusOf(*frm, 2), "OK. Leidos: 3 Nuevos: 0");
  EXPECT_EQ(StatusOf(*frm, 3), "OK. Leidos: 1 Nuevos: 0");
  EXPECT_EQ(Cuenta("from Checadas"), 6);
  EXPECT_EQ(Cuenta("from ProgramaDia"), 2);
}

// A downloaded punch of the calendar's span is stored, the calendar carried on backwards or forwards as far
// as it needs; one outside it is counted with the unreadable records and logged. Nuevos counts the rows stored.
TEST_F(LecturaTest, APunchOfTheCalendarsSpanIsStoredAndOneOutsideItIsUnreadable) {
  const RelojFijo reloj(RelojesDeLosBordes().front());
  std::vector<BordeDelCalendario> bordes = BordesDelCalendario(PrimerDiaGuardado());
  // A terminal's dates end with 2099: its last readable year.
  bordes.back().dia = DateTime::FromParts(2099, 12, 31);
  Empleado e;
  e.Clave = 4;
  e.Plan = PlanDeLosBordes(*this, CreaHorario({}), bordes);
  CreaEmpleado(e);
  auto tft = Emulated("127.0.0.5", true);
  int guardadas = 0;
  for (const BordeDelCalendario& b : bordes) {
    tft.punches.push_back(Punch(4, b.dia.AddMinutes(9 * 60)));
    guardadas += b.guarda ? 1 : 0;
  }
  AddTerminal(1, tft);
  auto frm = Open();
  frm->dtFechaINI->SetDate({2009, 12, 31});
  frm->dtFechaFIN->SetDate({9999, 12, 31});
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: " + std::to_string(bordes.size()) + " Nuevos: " +
                                   std::to_string(guardadas) + " Ilegibles: " +
                                   std::to_string(bordes.size() - guardadas));
  EXPECT_EQ(Cuenta("from Checadas where ID = 4"), guardadas);
  const std::string log = Bitacora();
  for (std::size_t i = 0; i < bordes.size(); ++i) {
    const DateTime t = bordes[i].dia.AddMinutes(9 * 60);
    if (bordes[i].guarda) {
      EXPECT_EQ(Dia(4, bordes[i].dia).RegistroEntrada, t) << bordes[i].que;
    }
    const std::string linea = "|127.0.0.5|Registro " + std::to_string(i + 1) + " omitido: 4 " + t.ToIso() +
                              " | fecha de checada fuera del calendario";
    EXPECT_EQ(log.find(linea) != std::string::npos, !bordes[i].guarda) << bordes[i].que << "\n" << log;
  }
}

// Two employees' punches mixed in time, stored two per commit.
class LecturaPorLotes : public LecturaTest {
protected:
  LecturaPorLotes() {
    Carpeta().Write("Marvek.ini", "[Checadas]\nPorTransaccion=2\n");
    auto tft = Emulated("127.0.0.2", true);
    for (const char* t : {"2024-06-10 09:00", "2024-06-10 09:05", "2024-06-10 18:00", "2024-06-10 18:05"}) {
      tft.punches.push_back(Punch(1, T(t)));
      tft.punches.push_back(Punch(2, T(t).AddSeconds(30)));
    }
    AddTerminal(1, tft);
  }
};

TEST_F(LecturaPorLotes, ARefusedEmployeeIsReportedAndTheOtherStoredOnce) {
  RefusePunchesOf(Sql(), "Checadas", 2);
  auto frm = Open();
  for (int corrida = 0; corrida < 2; ++corrida) {
    ui.Click(*frm->btnActualizarDB);
    EXPECT_EQ(StatusOf(*frm, 1), corrida == 0 ? "OK. Leidos: 8 Nuevos: 4 Sin registrar: 4"
                                              : "OK. Leidos: 8 Nuevos: 0 Sin registrar: 4");
  }
  EXPECT_EQ(Checadas(1).size(), 4u);
  EXPECT_EQ(Dias(1).size(), 1u);
  EXPECT_EQ(Cuenta("from Checadas where ID = 2"), 0);
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 2"), 0);
}

TEST_F(LecturaPorLotes, AFailedCommitFailsTheReadAndTheNextReadStoresWhatItLostOnce) {
  FailCommitsWithPunchesOf(Sql(), "Checadas", 2);
  auto frm = Open();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "Error");
  EXPECT_EQ(Cuenta("from Procesos where Status = 2"), 1);
  EXPECT_EQ(Cuenta("from Procesos where Status = 1"), 0);
  EXPECT_EQ(Cuenta("from Checadas where ID = 2"), 0);
  AcceptPunchesOf(Sql(), "Checadas", 2);
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 8 Nuevos: 4");
  for (int clave : {1, 2}) {
    EXPECT_EQ(Checadas(clave).size(), 4u) << clave;
    const auto dias = Dias(clave);
    ASSERT_EQ(dias.size(), 1u) << clave;
    EXPECT_EQ(dias[0].Status, "SNNS") << clave;
  }
}

TEST_F(LecturaTest, EachFailingTerminalShowsWhyAndStoresNothingOfIt) {
  auto locked = Emulated("127.0.0.4", false);
  locked.commKey = 4321;
  locked.punches.push_back(Punch(1, T("2024-06-10 09:00")));
  AddTerminal(1, locked, "1234");  // the registry holds another key
  Register(2, "127.0.0.5", 1);     // nobody listens there
  auto dropping = Emulated("127.0.0.6", true);
  for (int i = 0; i < 2000; ++i) dropping.punches.push_back(Punch(2, T("2024-06-10 09:00").AddSeconds(i)));
  dropping.faults.dropDuringLogRead = true;
  AddTerminal(3, dropping);
  auto empty = Emulated("127.0.0.7", false);
  AddTerminal(4, empty);
  auto good = Emulated("127.0.0.8", false);
  good.punches.push_back(Punch(1, T("2024-06-10 09:00")));
  good.punches.push_back(Punch(3, T("2024-06-10 09:05")));    // employee without plan
  good.punches.push_back(Punch(777, T("2024-06-10 09:07")));  // no employee has the key
  AddTerminal(5, good);

  auto frm = Open();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "Terminal Protegida por password");
  EXPECT_EQ(StatusOf(*frm, 2), "Sin conexión");
  EXPECT_EQ(StatusOf(*frm, 3), "Error");
  EXPECT_EQ(StatusOf(*frm, 4), "No hay registros por leer");
  EXPECT_EQ(StatusOf(*frm, 5), "OK. Leidos: 3 Nuevos: 1 Sin registrar: 2");
  // The window itself says how many punches were refused and why, each reason apart, not only the log.
  EXPECT_EQ(frm->pnlStatus->Caption(),
            "Proceso concluido. Total de Registros Nuevos: 1. Sin registrar: 1 (empleado no registrado), 1 (sin plan "
            "de asistencia)");
  EXPECT_EQ(Cuenta("from Checadas where ID = 2"), 0);
  EXPECT_EQ(Cuenta("from Checadas"), 1);
  EXPECT_EQ(terminals[3]->Snapshot().punches.size(), 2000u);
  // Only reached terminals have a read; the unreachable ones give theirs to the next.
  EXPECT_EQ(Cuenta("from Procesos"), 3);
  EXPECT_EQ(Cuenta("from Procesos where Estacion = 5 and Status = 1 and ID_Proceso = 3"), 1);
  // Each log line carries one time stamp and the reason that holds.
  const std::string log = Bitacora();
  for (const char* line : {"|Lectura de Registros Manual|5|127.0.0.8|Error: No se registró la checada de 3 del "
                           "10/06/2024 09:05:00 (sin plan de asistencia)",
                           "|Lectura de Registros Manual|5|127.0.0.8|Error: No se registró la checada de 777 del "
                           "10/06/2024 09:07:00 (empleado no registrado)"}) {
    const std::size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    const std::size_t start = log.rfind('\n', at) + 1;  // npos + 1 is the first line's start
    EXPECT_EQ(at - start, std::string("2024/06/10 09:00:00").size()) << log.substr(start, at - start);
  }
}

TEST_F(LecturaTest, CancelStopsBeforeTheNextTerminalAndKeepsTheRunOfWhatWasStored) {
  auto first = Emulated("127.0.0.2", false);
  first.punches.push_back(Punch(1, T("2024-06-10 09:00")));
  AddTerminal(1, first);
  auto second = Emulated("127.0.0.3", false);
  second.punches.push_back(Punch(2, T("2024-06-10 09:00")));
  AddTerminal(2, second);

  auto frm = Open();
  // The operator presses "Cancelar" while the first terminal is being read.
  // (the first round of pending events comes before the first terminal, the next while it is read).
  ui::CurrentBackend().Post([&] { ui::CurrentBackend().Post([&] { ui.Click(*frm->btnCancelar); }); });
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 1 Nuevos: 1");
  EXPECT_EQ(StatusOf(*frm, 2), "");
  EXPECT_EQ(Cuenta("from Checadas"), 1);
  EXPECT_EQ(Cuenta("from ProgramaDia where ID_ProgramaDia = 1"), 1);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 41 and Referencia = 'Registros: 1'"), 1);
  EXPECT_TRUE(frm->btnActualizarDB->Enabled());

  ui.Click(*frm->btnActualizarDB);  // the next run takes a number of its own
  EXPECT_EQ(Cuenta("from Checadas where ID_ProgramaDia = 2"), 1);
}

TEST_F(LecturaTest, UndecodableRecordsAreCountedLoggedAndShown) {
  auto bad = Emulated("127.0.0.2", true);
  for (int i = 0; i < 4; ++i) bad.punches.push_back(Punch(1, T("2024-06-10 09:00").AddMinutes(i)));
  bad.faults.badRecord = 1;
  AddTerminal(1, bad);
  auto frm = Open();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 3 Nuevos: 3 Ilegibles: 1");
  EXPECT_NE(Bitacora().find("|1|127.0.0.2|Registros ilegibles: 1"), std::string::npos);
}

TEST_F(LecturaTest, AStoredKeyThatCannotBeDecipheredRefusesTheTerminal) {
  // A terminal without a key would take the key 0 the download used to fall back to.
  auto open = Emulated("127.0.0.2", false);
  open.punches.push_back(Punch(1, T("2024-06-10 09:00")));
  AddTerminal(1, open);
  auto good = Emulated("127.0.0.3", false);
  good.punches.push_back(Punch(2, T("2024-06-10 09:00")));
  AddTerminal(2, good);
  Sql() << "update Terminales set Password = 'no es una clave' where Estacion = 1";
  Sql().commit();
  auto frm = Open();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "Error al leer el Password de la terminal");
  EXPECT_EQ(StatusOf(*frm, 2), "OK. Leidos: 1 Nuevos: 1");
  EXPECT_EQ(Cuenta("from Checadas where ID = 1"), 0);
  EXPECT_NE(Bitacora().find("Error al leer el Password de la terminal"), std::string::npos);
}

TEST_F(LecturaTest, ARunThatBreaksOffIsShownAndItsRowEndsAsFailed) {
  auto first = Emulated("127.0.0.2", false);
  first.punches.push_back(Punch(1, T("2024-06-10 09:00")));
  AddTerminal(1, first);
  AddTerminal(2, Emulated("127.0.0.3", false));
  auto frm = Open();
  // A tick cell that is no tick makes the loop raise at the second terminal.
  frm->gcTerminales->SetCell(1, TfrmLecturaDeRegistros::kSel, std::string("?"));
  ui.Click(*frm->btnActualizarDB);
  ASSERT_FALSE(ui.MessageTexts().empty());
  EXPECT_EQ(ui.MessageTexts().back().rfind("Error en la lectura de registros: ", 0), 0u);
  EXPECT_EQ(frm->pnlStatus->Caption(), "Proceso interrumpido por un error. Total de Registros Nuevos: 1");
  EXPECT_EQ(Cuenta("from ProgramaDia where ID_ProgramaDia = 1 and Status = 2"), 1);
  EXPECT_EQ(Cuenta("from Checadas where ID_ProgramaDia = 1"), 1);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 41 and Referencia = 'Registros: 1'"), 1);
  EXPECT_TRUE(frm->btnActualizarDB->Enabled());
}

TEST_F(LecturaTest, RangeOutOfOrderIsRefusedAndPushTerminalsWaitForTheirTick) {
  AddTerminal(1, Emulated("127.0.0.2", false));
  AddTerminal(2, Emulated("127.0.0.3", false), "", 1);
  auto frm = Open();
  EXPECT_EQ(frm->gcTerminales->RowCount(), 1);
  ui.Toggle(*frm->cbADMS);
  EXPECT_EQ(frm->gcTerminales->RowCount(), 1);  // shown at the next refresh
  ui.Click(*frm->btnRefrescar);
  EXPECT_EQ(frm->gcTerminales->RowCount(), 2);

  frm->dtFechaINI->SetDate({2024, 6, 12});
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(ui.MessageTexts().back(), "Error en el rango de fechas");
  EXPECT_EQ(Cuenta("from ProgramaDia"), 0);
}

}  // namespace
