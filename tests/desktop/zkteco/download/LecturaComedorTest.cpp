// The canteen download against emulated canteen terminals: punches in range
// stored once as meal records (both ends of the range, users below 1, a
// second terminal reporting the same punch, a second run), the failures of
// a terminal shown in its row, a failed insert not counted as new, a cancel
// between terminals, and a run with nothing ticked.
#include <gtest/gtest.h>

#include "LecturaComedor.h"
#include "TerminalKey.h"
#include "ZktecoFixture.h"
#include "support/BordesDelCalendario.h"
#include "support/RefusedPunches.h"
#include "support/RelojFijo.h"

using namespace marvek;
using namespace marvek::test;
using namespace marvek::zkteco;

namespace {

class ComedorTest : public ZktecoTest {
protected:
  zkem::emulator::TerminalEmulator& AddCanteen(int estacion, zkem::emulator::TerminalState s,
                                                const std::string& key = "") {
    auto emu = std::make_unique<zkem::emulator::TerminalEmulator>(std::move(s));
    emu->Start();
    RegisterCanteen(estacion, emu->Address(), emu->Port(), key);
    auto& ref = *emu;
    terminals[estacion] = std::move(emu);
    return ref;
  }
  void RegisterCanteen(int estacion, const std::string& ip, int port, const std::string& key = "") {
    const std::string desc = "Comedor " + std::to_string(estacion), stored = StoredKeyText(key);
    Sql() << "insert into TerminalesComedor (Estacion, Descripcion, IP, Port, Modelo, Serial, Password) "
             "values (:e, :d, :ip, :p, 'M', 'S', :k)",
        soci::use(estacion), soci::use(desc), soci::use(ip), soci::use(port), soci::use(stored);
    Sql().commit();
  }
  std::unique_ptr<TfrmLecturaDeRegistrosComedor> Open(bool tick = true) {
    auto frm = Shown(std::make_unique<TfrmLecturaDeRegistrosComedor>(host));
    frm->dtFechaINI->SetDate({2024, 6, 10});
    frm->dtFechaFIN->SetDate({2024, 6, 11});
    if (tick) ui.Toggle(*frm->batch.cbSelTerminales);
    return frm;
  }
  static std::string StatusOf(const TfrmLecturaDeRegistrosComedor& frm, int estacion) {
    const int row = frm.batch.gcTerminales->FindRow(TerminalBatch::kEstacion, static_cast<long long>(estacion));
    return row < 0 ? "?" : ui::ValueText(frm.batch.gcTerminales->Cell(row, TerminalBatch::kStatus));
  }
};

TEST_F(ComedorTest, NewPunchesInRangeAreStoredOnceWithoutCalculation) {
  auto bw = Emulated("127.0.61.60", false);
  bw.punches = {Punch(7, T("2024-06-10 13:05")), Punch(7, T("2024-06-10 00:00")), Punch(0, T("2024-06-10 13:00")),
                Punch(8, T("2024-06-09 13:00"))};
  AddCanteen(1, bw);
  auto tft = Emulated("127.0.61.61", true);
  tft.punches = {Punch(8, T("2024-06-11 23:59:59")), Punch(7, T("2024-06-10 13:05"))};
  AddCanteen(2, tft);
  AddCanteen(3, Emulated("127.0.61.62", false));  // an empty log
  auto locked = Emulated("127.0.61.63", false);
  locked.commKey = 4321;
  AddCanteen(4, locked, "1234");
  RegisterCanteen(5, "127.0.61.64", 1);  // nobody listens there

  auto frm = Open();
  EXPECT_EQ(frm->batch.gcTerminales->ColumnAt(TerminalBatch::kIP).caption, "IP ");
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 4 Nuevos: 1");
  EXPECT_EQ(StatusOf(*frm, 2), "OK. Leidos: 2 Nuevos: 1");  // the same punch from another canteen terminal
  EXPECT_EQ(StatusOf(*frm, 3), "No hay registros por leer");
  EXPECT_EQ(StatusOf(*frm, 4), "Terminal Protegida por password");
  EXPECT_EQ(StatusOf(*frm, 5), "Sin conexión");
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso concluido. Total de Registros Nuevos: 2");
  EXPECT_EQ(Cuenta("from ChecadasComedor"), 2);
  EXPECT_EQ(Cuenta("from ChecadasComedor where ID = 8 and Estacion = 2 and Serial = 'EMUTFT0001' and IP = '127.0.61.61'"),
            1);
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 41 and Referencia = 'Registros del Comedor: 2'"), 1);
  EXPECT_EQ(frm->gcChecadas->RowCount(), 2);
  EXPECT_EQ(frm->gcChecadas->ColumnAt(6).caption, "Núm. Checada");
  for (int estacion : {1, 2, 3}) EXPECT_EQ(terminals[estacion]->Snapshot().punches.size(), estacion == 3 ? 0u : estacion == 1 ? 4u : 2u);

  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 4 Nuevos: 0");
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso concluido. Total de Registros Nuevos: 0");
  EXPECT_EQ(Cuenta("from ChecadasComedor"), 2);
}

TEST_F(ComedorTest, AFailedInsertIsNotCountedAsNew) {
  auto bw = Emulated("127.0.61.65", false);
  bw.punches = {Punch(7, T("2024-06-10 13:05")), Punch(8, T("2024-06-10 13:06"))};
  AddCanteen(1, bw);
  Sql() << "create exception E_SIN_COMEDOR 'sin comedor'";
  Sql().commit();
  Sql() << "create trigger T_SIN_COMEDOR for ChecadasComedor before insert as begin if (new.ID = 8) then exception "
           "E_SIN_COMEDOR; end";
  Sql().commit();
  auto frm = Open();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 2 Nuevos: 1 Fallidos: 1");
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso concluido. Total de Registros Nuevos: 1");
}

// Two punches per commit: the commit that fails fails the read, keeps what
// the commits before it stored, and the next read stores the rest once.
TEST_F(ComedorTest, AFailedCommitFailsTheReadAndTheNextReadStoresTheRestOnce) {
  Carpeta().Write("Marvek.ini", "[Checadas]\nPorTransaccion=2\n");
  auto bw = Emulated("127.0.61.66", false);
  bw.punches = {Punch(8, T("2024-06-10 13:00")), Punch(7, T("2024-06-10 13:01")), Punch(7, T("2024-06-10 13:02")),
                Punch(8, T("2024-06-11 13:03")), Punch(7, T("2024-06-11 13:04"))};
  AddCanteen(1, bw);
  FailCommitsWithPunchesOf(Sql(), "ChecadasComedor", 8);
  auto frm = Open();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "Error");
  EXPECT_EQ(Cuenta("from ChecadasComedor"), 2);  // employee 7's first two, committed before employee 8's
  // The total counts what stayed, not the punches the failed commit took back.
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso concluido. Total de Registros Nuevos: 2");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 41 and Referencia = 'Registros del Comedor: 2'"), 1);
  AcceptPunchesOf(Sql(), "ChecadasComedor", 8);
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 5 Nuevos: 3");
  EXPECT_EQ(Cuenta("from ChecadasComedor"), 5);
  EXPECT_EQ(Cuenta("from (select ID from ChecadasComedor group by ID, Fecha having count(*) > 1)"), 0);
}

// Canteen punches touch no calendar: one of any readable date is stored, those outside the attendance
// calendar's span too.
TEST_F(ComedorTest, APunchOfAnyReadableDateIsStored) {
  const RelojFijo reloj(RelojesDeLosBordes().front());
  std::vector<BordeDelCalendario> bordes = BordesDelCalendario(PrimerDiaGuardado());
  // A terminal's dates end with 2099: its last readable year.
  bordes.back().dia = DateTime::FromParts(2099, 12, 31);
  auto tft = Emulated("127.0.61.65", true);
  for (const BordeDelCalendario& b : bordes) tft.punches.push_back(Punch(8, b.dia.AddMinutes(13 * 60)));
  AddCanteen(1, tft);
  auto frm = Open();
  frm->dtFechaINI->SetDate({2009, 12, 31});
  frm->dtFechaFIN->SetDate({9999, 12, 31});
  ui.Click(*frm->btnActualizarDB);
  const std::string todos = std::to_string(bordes.size());
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: " + todos + " Nuevos: " + todos);
  EXPECT_EQ(Cuenta("from ChecadasComedor where ID = 8"), static_cast<int>(bordes.size()));
  EXPECT_EQ(Cuenta("from ChecadasComedor where ID = 8 and Fecha = '2099-12-31 13:00:00'"), 1);
}

TEST_F(ComedorTest, CancelAndEmptyRunsAndAReversedRange) {
  for (int estacion = 1; estacion <= 3; ++estacion) {
    auto s = Emulated("127.0.61." + std::to_string(70 + estacion), false);
    s.punches = {Punch(estacion, T("2024-06-10 13:00"))};
    AddCanteen(estacion, s);
  }
  auto frm = Open(false);
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso concluido. Total de Registros Nuevos: 0");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 41 and Referencia = 'Registros del Comedor: 0'"), 1);

  frm->dtFechaINI->SetDate({2024, 6, 12});
  ui.ClearMessages();
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Error en el rango de fechas"});
  frm->dtFechaINI->SetDate({2024, 6, 10});

  ui.Toggle(*frm->batch.cbSelTerminales);
  // "Cancelar" is pressed while the first terminal is read (the first round of
  // pending events comes before it, the next while it is read).
  ui::CurrentBackend().Post([&] { ui::CurrentBackend().Post([&] { ui.Click(*frm->batch.btnCancelar); }); });
  ui.Click(*frm->btnActualizarDB);
  EXPECT_EQ(StatusOf(*frm, 1), "OK. Leidos: 1 Nuevos: 1");
  EXPECT_EQ(StatusOf(*frm, 2), "");
  EXPECT_EQ(StatusOf(*frm, 3), "");
  EXPECT_EQ(frm->batch.pnlStatus->Caption(), "Proceso cancelado por el usuario");
  EXPECT_EQ(Cuenta("from Bitacora where ClaveConcepto = 41"), 1);
  EXPECT_EQ(frm->gcChecadas->RowCount(), 0);  // not reloaded
  EXPECT_TRUE(frm->btnActualizarDB->Enabled());
}

}  // namespace
