// The re-processing window and the schedule check, driven headless on the
// engine's seeded database.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <filesystem>

#include "FeedingFixture.h"
#include "Reproceso.h"
#include "support/RefusedPunches.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Covers the window that feeds stored punches through the engine again after something behind them
// has changed. The fixture puts three employees on one plan and keeps two schedules, so a test can
// register a week, switch the plan and compare the reprocessed days with days fed afresh. Each run
// follows the same order: open the window on the week, mark rows in the list, queue the answer to
// the confirmation and press the button. The results are read from the day rows, the punches,
// their copies in ChecadasRep, the audit trail and the message list.
const DateTime kLunes = T("2024-03-04");

class ReprocesoTest : public FeedingTest {
 protected:
  ReprocesoTest() {
    antes_ = CreaHorario(Turno{});
    Turno despues;
    despues.Entrada = "08:00";
    despues.Salida = "17:00";
    despues.EntradaComida = "13:00";
    despues.SalidaComida = "14:00";
    despues_ = CreaHorario(despues);
    plan_ = CreaPlan(antes_, kLunes, 7);
    for (int clave : {1, 2, 3}) {
      Empleado e;
      e.Clave = clave;
      e.Plan = plan_;
      CreaEmpleado(e);
    }
    Sql() << "update Empleados set Status = 0";
    Sql().commit();
  }

  // Four punches on each weekday of the week that fit both schedules' windows.
  void SemanaDe(int clave) {
    // Five days of four punches make the 20 that the tests expect per employee; Saturday and
    // Sunday stay without any.
    for (int d = 0; d < 5; ++d) {
      const std::string dia = kLunes.AddDays(d).Format("yyyy-MM-dd");
      for (const char* hora : {" 08:40", " 13:35", " 14:20", " 17:45"}) Registra(clave, dia + hora);
    }
  }
  // Moves every day of the plan to the second schedule. Day rows already stored keep the first one
  // until they are reprocessed, which is the difference the tests build on.
  void CambiaPlan() {
    Sql() << "update PlanAsistenciaDetalle set ClaveHorario = :h where ClavePlan = :p", soci::use(despues_),
        soci::use(plan_);
    Sql().commit();
  }
  std::unique_ptr<TfrmReproceso> Abre() {
    auto w = std::make_unique<TfrmReproceso>(state_);
    w->Show();
    // The list is loaded by the refresh button, so the dates are set first, from Monday to Sunday.
    w->dtFechaINI->SetDate(ToUiDate(kLunes));
    w->dtFechaFIN->SetDate(ToUiDate(kLunes.AddDays(6)));
    ui.Click(*w->btnRefresh);
    return w;
  }
  // What a day row holds, without its own number and key.
  static std::vector<std::string> Resumen(const std::vector<DiaLeido>& dias) {
    std::vector<std::string> out;
    for (const DiaLeido& d : dias)
      out.push_back(d.Fecha.ToIso() + " " + d.Entrada.ToIso() + " " + d.Salida.ToIso() + " " +
                    d.RegistroEntrada.ToIso() + " " + d.RegistroSalida.ToIso() + " " + d.Status + " " +
                    std::to_string(d.ClaveHorario) + " " + std::to_string(d.MinutosTrabajados) + " " +
                    std::to_string(d.MinutosDeComida) + " " + std::to_string(d.Retardo) + " " +
                    std::to_string(d.TiempoExtra));
    return out;
  }

  int antes_ = 0, despues_ = 0, plan_ = 0;
};

}  // namespace

TEST_F(ReprocesoTest, AWeekReprocessedAfterAScheduleChangeEqualsFeedingThePunchesFresh) {
  SemanaDe(1);
  CambiaPlan();
  SemanaDe(2);  // fed fresh under the new schedule
  // Without a difference here, the equality after the run would prove nothing.
  ASSERT_NE(Resumen(Dias(1)), Resumen(Dias(2)));
  auto w = Abre();
  ASSERT_EQ(w->gcEmpleados->RowCount(), 3);
  ui.ClickCell(*w->gcEmpleados, 0, 0);
  // The button asks for confirmation inside the click, so the answer has to be queued beforehand.
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnReprocesar);
  EXPECT_EQ(Resumen(Dias(1)), Resumen(Dias(2)));
  EXPECT_EQ(Checadas(1).size(), 20u);
  EXPECT_EQ(w->pnlStatus->Caption(), "Fin");
  // Concept 71 with no detail marks a run that reached its end; a cancelled one must not leave it.
  EXPECT_EQ(Audit().back(), "71|");
  // Every punch of the employee is also copied to ChecadasRep during the run.
  EXPECT_EQ(Cuenta("from ChecadasRep where ID = 1"), 20);
  const auto folder = std::filesystem::path(Carpeta().File("Reprocesos"));
  ASSERT_TRUE(std::filesystem::exists(folder));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// Punches stored by other roads may repeat a minute; the feeding keeps the first and lists the others.
TEST_F(ReprocesoTest, APunchRepeatingItsMinuteIsStoredOnceAndListed) {
  SemanaDe(1);
  // 08:40:30 falls in the same minute as Monday's 08:40 punch. It is inserted straight into the
  // table, since registering it would meet the check for repeats; employee 1 has 21 punches before
  // the run and 20 after it.
  std::tm f = T("2024-03-04 08:40:30").ToTm();
  Sql() << "insert into Checadas (NumChecada, ID, Fecha, TipoChecada) values (gen_id(NumChecada, 1), 1, :f, 1)",
      soci::use(f);
  Sql().commit();
  const auto antes = Resumen(Dias(1));
  auto w = Abre();
  ui.ClickCell(*w->gcEmpleados, 0, 0);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnReprocesar);
  EXPECT_EQ(Checadas(1).size(), 20u);
  EXPECT_EQ(Resumen(Dias(1)), antes);
  EXPECT_EQ(w->mmMensajes->Text(), "Ya existe un registro igual, Clave Empleado: 1 Fecha: 04/03/2024 08:40:30");
  EXPECT_EQ(w->pnlStatus->Caption(), "Fin");
}

TEST_F(ReprocesoTest, CancelStopsBetweenEmployeesAndKeepsWhatFinished) {
  SemanaDe(1);
  SemanaDe(2);
  CambiaPlan();
  const auto antesDos = Resumen(Dias(2));
  auto w = Abre();
  ui.Toggle(*w->cxSel);
  // The operator presses "Cancelar" while the first employee's punches are fed.
  std::function<void()> vigila = [&] {
    if (w->pnlStatus->Caption().rfind("Empleado: 1", 0) == 0)
      ui.Click(*w->btnCancelar);
    else
      ui::CurrentBackend().Post(vigila);
  };
  ui::CurrentBackend().Post(vigila);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnReprocesar);
  EXPECT_EQ(MainStatus(), "¡ Proceso cancelado por el usuario !");
  EXPECT_NE(w->pnlStatus->Caption().find("Empleados terminados: 1"), std::string::npos) << w->pnlStatus->Caption();
  EXPECT_EQ(Dias(1).front().ClaveHorario, despues_) << "the first employee was finished";
  EXPECT_EQ(Resumen(Dias(2)), antesDos) << "the second was not started";
  EXPECT_TRUE(w->btnReprocesar->Enabled());
  // The loop looks at the whole trail, as the closing event must be missing and not merely come
  // earlier.
  for (const auto& a : Audit()) EXPECT_NE(a, "71|");
}

TEST_F(ReprocesoTest, AdjustedDaysSurviveUnlessAskedAndTheScopeLimitsTheList) {
  SemanaDe(1);
  const std::string status = Dia(1, kLunes).Status;
  // Marks Monday as adjusted by hand, with an entry of 08:30 where the plan has 09:00, so the two
  // sources can be told apart after each run.
  Sql() << "update Asistencia set Modificado = 1, Entrada = '2024-03-04 08:30' where ClaveEmpleado = 1 and Fecha = "
           "'2024-03-04'";
  Sql().commit();
  auto w = Abre();
  ui.ClickCell(*w->gcEmpleados, 0, 0);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnReprocesar);
  DiaLeido lunes = Dia(1, kLunes);
  EXPECT_EQ(lunes.Entrada, T("2024-03-04 08:30")) << "the adjusted day keeps its planned times";
  EXPECT_EQ(lunes.Status, status) << "and the punches fill it again";
  // With this box on, adjusted days are rebuilt as well. The employee is not clicked again: the
  // mark in the list outlasts the run, and a second click would remove it.
  ui.Toggle(*w->cbModificados);
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnReprocesar);
  EXPECT_EQ(Dia(1, kLunes).Entrada, T("2024-03-04 09:00")) << "recreated from the plan";

  Sql() << "update Empleados set ClaveDepartamento = 5 where ClaveEmpleado = 2";
  Sql().commit();
  // The scope changes while the window is open; the refresh applies it to the list, leaving only
  // employee 2.
  state_.gClaveDepartamento = 5;
  ui.Click(*w->btnRefresh);
  ASSERT_EQ(w->gcEmpleados->RowCount(), 1);
  EXPECT_EQ(ui::ValueToInt(w->gcEmpleados->Cell(0, 1)), 2);
}

TEST_F(ReprocesoTest, TheScheduleCheckCreatesTheMissingShiftsOfMultiShiftDates) {
  Turno noche;
  noche.Entrada = "19:00";
  noche.Salida = "23:00";
  noche.EntradaComida = "21:00";
  noche.SalidaComida = "21:30";
  // Gives Wednesday 6 March a second shift, from 19:00 to 23:00, next to the day shift, so that
  // date calls for two day rows.
  AgregaAlPlan(plan_, CreaHorario(noche), T("2024-03-06"));
  Registra(1, "2024-03-06 08:50");
  // The day of the second shift is lost.
  Sql() << "delete from Asistencia where ClaveEmpleado = 1 and Fecha = '2024-03-06' and ClaveHorario <> :h",
      soci::use(antes_);
  Sql().commit();
  ASSERT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 1 and Fecha = '2024-03-06'"), 1);
  auto w = Abre();
  // The schedule check has its own pair of dates, apart from those Abre fills in, and no employee
  // is marked for it.
  w->dtHorariosINI->SetDate(ToUiDate(kLunes));
  w->dtHorariosFIN->SetDate(ToUiDate(kLunes.AddDays(6)));
  ui.AnswerMessages({ui::Answer::Yes});
  ui.Click(*w->btnVerificarHorarios);
  EXPECT_EQ(w->pnlStatusHorarios->Caption(), "Fin");
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 1 and Fecha = '2024-03-06'"), 2);
  // Only one of the two rows carries the adjusted mark after the check.
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 1 and Fecha = '2024-03-06' and Modificado = 1"), 1);
}

// Two punches per commit: an employee the database refuses is left without
// the punches it refused, the others are fed again once; a failed commit is
// listed, and the copies let the next run store them once.
TEST_F(ReprocesoTest, ARefusedEmployeeOrAFailedCommitLeavesTheOthersFedOnce) {
  Carpeta().Write("Marvek.ini", Carpeta().Read("Marvek.ini") + "[Checadas]\nPorTransaccion=2\n");
  SemanaDe(1);
  SemanaDe(2);
  const auto dias1 = Resumen(Dias(1));
  auto w = Abre();
  // Clicking a row toggles its mark, and marks outlast a run. The closing clicks clear both rows,
  // so that the next call marks them again instead of unmarking them.
  const auto reprocesa = [&] {
    ui.ClickCell(*w->gcEmpleados, 0, 0);
    ui.ClickCell(*w->gcEmpleados, 1, 0);
    ui.AnswerMessages({ui::Answer::Yes});
    ui.Click(*w->btnReprocesar);
    ui.ClickCell(*w->gcEmpleados, 0, 0);
    ui.ClickCell(*w->gcEmpleados, 1, 0);
  };
  // Employee 2 is refused while employee 1 is fed in the same run; employee 1 must come out with
  // the same 20 punches and the same days as before.
  RefusePunchesOf(Sql(), "Checadas", 2);
  reprocesa();
  EXPECT_EQ(Resumen(Dias(1)), dias1);
  EXPECT_EQ(Checadas(1).size(), 20u);
  EXPECT_TRUE(Checadas(2).empty());
  AcceptPunchesOf(Sql(), "Checadas", 2);
  reprocesa();  // nothing of employee 2 left to feed
  EXPECT_TRUE(Checadas(2).empty());

  // The earlier runs left employee 2 without punches, so a new week is registered before commits
  // are made to fail.
  SemanaDe(2);
  FailCommitsWithPunchesOf(Sql(), "Checadas", 2);
  reprocesa();
  EXPECT_NE(w->mmMensajes->Text().find(
                "No se pudieron guardar las checadas reprocesadas, Clave Empleado: 2, consulte la bitácora"),
            std::string::npos)
      << w->mmMensajes->Text();
  EXPECT_TRUE(Checadas(2).empty());
  // Checadas holds nothing of employee 2 after the failed commit, but all 20 punches are still in
  // the copies.
  EXPECT_EQ(Cuenta("from ChecadasRep where ID = 2"), 20);
  EXPECT_EQ(Checadas(1).size(), 20u);
  EXPECT_EQ(Resumen(Dias(1)), dias1);
}
