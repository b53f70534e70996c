// The HIKVISION punch reading: punches of the ticked terminals in the range
// handed to the engine with origin 10 and their temperatures, the punches
// already stored shown as such, refusals, a cancel and a broken answer.
#include "HVLecturaDeRegistros.h"

#include "HikvisionFixture.h"
#include "support/RefusedPunches.h"
#include "support/BordesDelCalendario.h"
#include "support/RelojFijo.h"

using namespace marvek;
using namespace marvek::hikvision;
using namespace marvek::test;

namespace {

class HVLecturaTest : public HikvisionTest {
protected:
  HVLecturaTest() {
    const int horario = CreaHorario(Turno{});
    plan = CreaPlan(horario, T("2024-03-01"), 10);
    Empleado ana;
    ana.Clave = 15;
    ana.Plan = plan;
    CreaEmpleado(ana);
    AddUser(15, "Ana Ruiz");
    AddTerminal(1, "10.1.1.9");
    AddTerminal(2, "10.1.1.10");
  }
  void Range(TfrmHVLecturaDeRegistros& w, const char* day) {
    const DateTime d = T(day);
    w.dtFechaINI->SetDate({d.Year(), d.Month(), d.Day()});
    w.dtFechaFIN->SetDate({d.Year(), d.Month(), d.Day()});
  }
  std::string StatusOf(const TfrmHVLecturaDeRegistros& w, int row) {
    return ui::ValueText(w.gcRegistros->Cell(row, w.gcRegistros->ColumnIndex("Status")));
  }
  int plan = 0;
};

}  // namespace

TEST_F(HVLecturaTest, PunchesOfTheRangeBecomeTheDayAndStoredOnesAreOnlyShown) {
  Terminal("records.dat",
           "00000015\t2024-03-04T08:58:00\t36.4\t10.1.1.9\r\n"
           "15\t2024-03-04T08:58:00\t\t10.1.1.9\r\n"      // the same punch again
           "\r\n"
           "15\t2024-03-04T18:03:10\t\t10.1.1.77\r\n"     // a terminal nobody registered
           "15\t2024-03-05T09:00:00\t\t10.1.1.9\r\n");    // outside the range: the helper keeps it
  TfrmHVLecturaDeRegistros w(state);
  w.Show();
  Range(w, "2024-03-04");
  ui.ClickCell(*w.gcTerminales, 0, kSel);
  ui.Click(*w.btnActualizarDB);

  EXPECT_EQ(Seen(1, "argv"), "getRecords\n2024/03/04 00:00:00\n2024/03/04 23:59:59\n");
  EXPECT_EQ(Seen(1, "devices.dat"), "10.1.1.9\tadmin\tclave-admin\t8000\tyes\tyes\tyes\tyes\r\n");
  EXPECT_EQ(w.pnlStatus->Caption(), "Se leyeron 3 registros");
  ASSERT_EQ(w.gcRegistros->RowCount(), 3);
  EXPECT_EQ(StatusOf(w, 0), "Nuevo");
  EXPECT_EQ(StatusOf(w, 1), "Ya hay un registro");
  EXPECT_EQ(StatusOf(w, 2), "Nuevo");
  EXPECT_EQ(ui::ValueText(w.gcRegistros->Cell(0, 1)), "Ana Ruiz");

  const DiaLeido dia = Dia(15, T("2024-03-04"));
  EXPECT_EQ(dia.Status, "SNNS");
  EXPECT_EQ(dia.RegistroEntrada, T("2024-03-04 08:58"));
  const auto checadas = Checadas(15);
  ASSERT_EQ(checadas.size(), 2u);
  EXPECT_EQ(checadas[0].Estacion, 1);
  EXPECT_EQ(checadas[0].Serial, "SN1");
  EXPECT_EQ(checadas[0].Temperatura, "36.4");
  EXPECT_EQ(checadas[1].Estacion, 0);  // the unregistered terminal
  EXPECT_EQ(checadas[1].Serial, "");
  EXPECT_EQ(checadas[1].IP, "10.1.1.77");
  EXPECT_TRUE(ExchangeFiles().empty());
}

// A read punch of the calendar's span is stored, the calendar carried on backwards or forwards as far as it
// needs; the engine refuses one outside it, and its row says so instead of "Nuevo".
TEST_F(HVLecturaTest, APunchOfTheCalendarsSpanIsStoredAndOneOutsideItIsShownRefused) {
  const RelojFijo reloj(RelojesDeLosBordes().front());
  const std::vector<BordeDelCalendario> bordes = BordesDelCalendario(PrimerDiaGuardado());
  Empleado luis;
  luis.Clave = 16;
  luis.Plan = PlanDeLosBordes(*this, CreaHorario(Turno{}), bordes);
  CreaEmpleado(luis);
  AddUser(16, "Luis Paz");
  std::string registros;
  int guardadas = 0;
  for (const BordeDelCalendario& b : bordes) {
    registros += "16\t" + b.dia.Format("yyyy-MM-dd") + "T08:58:00\t36.6\t10.1.1.9\r\n";
    guardadas += b.guarda ? 1 : 0;
  }
  Terminal("records.dat", registros);
  TfrmHVLecturaDeRegistros w(state);
  w.Show();
  w.dtFechaINI->SetDate({2009, 12, 31});
  w.dtFechaFIN->SetDate({9999, 12, 31});
  ui.ClickCell(*w.gcTerminales, 0, kSel);
  ui.Click(*w.btnActualizarDB);
  ASSERT_EQ(w.gcRegistros->RowCount(), static_cast<int>(bordes.size()));
  for (std::size_t i = 0; i < bordes.size(); ++i) {
    EXPECT_EQ(StatusOf(w, static_cast<int>(i)), bordes[i].guarda ? "Nuevo" : "Rechazado") << bordes[i].que;
    if (bordes[i].guarda) {
      EXPECT_EQ(Dia(16, bordes[i].dia).RegistroEntrada, bordes[i].dia.AddMinutes(8 * 60 + 58)) << bordes[i].que;
    }
  }
  EXPECT_EQ(Checadas(16).size(), static_cast<std::size_t>(guardadas));
}

TEST_F(HVLecturaTest, AStoredPunchGetsItsTemperatureAgainAndNoSecondRow) {
  Registra(15, "2024-03-04 08:58");
  Terminal("records.dat", "15\t2024-03-04 08:58:00\t37.1\t10.1.1.9\r\n");
  TfrmHVLecturaDeRegistros w(state);
  w.Show();
  Range(w, "2024-03-04");
  ui.Toggle(*w.cbSelTerminales);
  ui.Click(*w.btnActualizarDB);
  ASSERT_EQ(w.gcRegistros->RowCount(), 1);
  EXPECT_EQ(StatusOf(w, 0), "Ya hay un registro");
  ASSERT_EQ(Checadas(15).size(), 1u);
  EXPECT_EQ(Checadas(15)[0].Temperatura, "37.1");
  EXPECT_NE(Seen(1, "devices.dat").find("\r\n10.1.1.10\t"), std::string::npos);  // both terminals ticked
}

TEST_F(HVLecturaTest, RefusalsStartNoJob) {
  TfrmHVLecturaDeRegistros w(state);
  w.Show();
  w.dtFechaINI->SetDate({2024, 3, 5});
  w.dtFechaFIN->SetDate({2024, 3, 4});
  ui.ClickCell(*w.gcTerminales, 0, kSel);
  ui.Click(*w.btnActualizarDB);
  w.dtFechaINI->SetDate({2024, 3, 4});
  ui.ClickCell(*w.gcTerminales, 0, kSel);  // unticked again
  ui.Click(*w.btnActualizarDB);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Error en el rango de fechas", "No hay Terminales seleccionados"}));
  EXPECT_EQ(Starts(), 0);
  EXPECT_TRUE(w.btnActualizarDB->Enabled());
}

TEST_F(HVLecturaTest, ACancelStoresNothing) {
  Mode("late", 100);
  Terminal("records.dat", "15\t2024-03-04T08:58:00\t\t10.1.1.9\r\n");
  TfrmHVLecturaDeRegistros w(state);
  w.Show();
  Range(w, "2024-03-04");
  ui.ClickCell(*w.gcTerminales, 0, kSel);
  onRound = [&](int round) {
    if (round == 3) ui.Click(*w.btnCancelar);
  };
  ui.Click(*w.btnActualizarDB);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(w.pnlStatus->Caption(), "Error al actualizar la terminal, consulte la bitacora");
  EXPECT_EQ(w.gcRegistros->RowCount(), 0);
  EXPECT_TRUE(Checadas(15).empty());
  EXPECT_TRUE(w.btnActualizarDB->Enabled());
}

TEST_F(HVLecturaTest, ABrokenAnswerStoresNothing) {
  Mode("broken");
  TfrmHVLecturaDeRegistros w(state);
  w.Show();
  Range(w, "2024-03-04");
  ui.ClickCell(*w.gcTerminales, 0, kSel);
  ui.Click(*w.btnActualizarDB);
  EXPECT_EQ(w.gcRegistros->RowCount(), 0);
  EXPECT_EQ(Count("select count(*) from Checadas"), 0);
  EXPECT_TRUE(ExchangeFiles().empty());
}

// Two punches per commit: a refused employee's punches stay new and the
// other's are stored once; a failed commit is shown, and the next read
// stores what it lost, once.
TEST_F(HVLecturaTest, ARefusedEmployeeOrAFailedCommitLeavesTheOtherStoredOnce) {
  Carpeta().Write("Marvek.ini", Carpeta().Read("Marvek.ini") + "[Checadas]\nPorTransaccion=2\n");
  // A connection sees the database's commit triggers made before it signed in.
  AcceptPunchesOf(Sql(), "Checadas", 16);
  main.reset();
  main = ConnectMainState(state, Db().Params());
  Empleado luis;
  luis.Clave = 16;
  luis.Plan = plan;
  CreaEmpleado(luis);
  AddUser(16, "Luis Paz");
  Terminal("records.dat",
           "15\t2024-03-04T08:58:00\t\t10.1.1.9\r\n16\t2024-03-04T08:59:00\t\t10.1.1.9\r\n"
           "15\t2024-03-04T18:01:00\t\t10.1.1.9\r\n16\t2024-03-04T18:02:00\t\t10.1.1.9\r\n");
  TfrmHVLecturaDeRegistros w(state);
  w.Show();
  Range(w, "2024-03-04");
  ui.ClickCell(*w.gcTerminales, 0, kSel);
  RefusePunchesOf(Sql(), "Checadas", 16);
  ui.Click(*w.btnActualizarDB);
  EXPECT_EQ(Checadas(15).size(), 2u);
  EXPECT_TRUE(Checadas(16).empty());
  AcceptPunchesOf(Sql(), "Checadas", 16);

  Sql() << "delete from Checadas";
  Sql() << "delete from Asistencia";
  Sql().commit();
  FailCommitsWithPunchesOf(Sql(), "Checadas", 16);
  ui.ClearMessages();
  ui.Click(*w.btnActualizarDB);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"No se pudieron guardar los registros leídos, consulte la bitácora"});
  EXPECT_TRUE(Checadas(16).empty());
  AcceptPunchesOf(Sql(), "Checadas", 16);
  ui.Click(*w.btnActualizarDB);
  for (int clave : {15, 16}) {
    EXPECT_EQ(Checadas(clave).size(), 2u) << clave;
    EXPECT_EQ(Dia(clave, T("2024-03-04")).Status, "SNNS") << clave;
  }
}
