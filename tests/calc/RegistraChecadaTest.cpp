/*
 * Runs the punch engine against a Firebird database and checks the rows it leaves behind. Each
 * test first stores a schedule, a plan and an employee through Prepara, then feeds punches with
 * Registra or calls the engine directly, and reads back days, punches, incidences and the log. The
 * schedule must exist before the plan and the plan before the employee, since each refers to the
 * key of the one before. The last group adds a period and lateness settings to check how late days
 * turn into an absence.
 */
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "BaseCalculo.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Some SQL conditions and expected log texts below spell this key out as 10, so changing it here
// means changing them too.
constexpr int kEmp = 10;

// A normal 09:00-18:00 schedule planned from 2024-03-04 (a Monday) for two weeks.
class DiaNormal : public BaseCalculo, public ::testing::Test {
protected:
  // Call it once, before the first punch. It keeps the schedule and plan keys in the fixture so
  // that a test can add a second shift or more employees to the same plan.
  void Prepara(const TTiempoExtra& extra, const Turno& turno = Turno{}, const TRetardos& retardos = {}) {
    horario = CreaHorario(turno);
    Empleado e;
    e.Clave = kEmp;
    e.Plan = plan = CreaPlan(horario, T("2024-03-04"), 14);
    e.Extra = extra;
    e.Retardos = retardos;
    CreaEmpleado(e);
  }
  // From here on, with falla(true), every write that fills a day's exit slot fails.
  void ArmaFalloDeSalida() {
    // Committed on its own so that the exception exists before the trigger that names it is
    // created.
    Sql() << "create exception sin_salida 'salida rechazada'";
    Sql().commit();
    // Only an update that leaves the exit slot at 'S' while the session flag is '1' is rejected.
    // Until the flag is set, rdb$get_context returns null, the condition is not true and writes
    // pass.
    Sql() << "create trigger rechaza_salida for Asistencia before update as begin "
             "if (new.StatusSalida = 'S' and rdb$get_context('USER_SESSION', 'FALLA') = '1') then "
             "exception sin_salida; end";
    Sql().commit();
  }
  // The flag is a session variable, so it belongs to the connection and outlasts the commit below.
  // The trigger sees it only for statements run on that same connection.
  void FallaLaSalida(bool falla) {
    // Receives the function's result, which tells whether the variable already existed. The select
    // has to return it, but no check uses it.
    int hecho = 0;
    const std::string texto = falla ? "1" : "0";  // bound by reference until the statement runs
    Sql() << "select rdb$set_context('USER_SESSION', 'FALLA', :v) from rdb$database", soci::use(texto),
        soci::into(hecho);
    Sql().commit();
  }
  int horario = 0, plan = 0;
};

struct CasoMinutos {
  // Becomes the test's name suffix, so it must be unique in the table and hold only characters
  // GoogleTest accepts in a name.
  const char* nombre;
  TTiempoExtra extra;
  const char *entrada, *salida;
  int W, X, Y, retardo;
};

// DiaNormal already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MinutosTrabajados : public DiaNormal, public ::testing::WithParamInterface<CasoMinutos> {};

TEST_P(MinutosTrabajados, EntryAndExitComputeTheDay) {
  const CasoMinutos& c = GetParam();
  Prepara(c.extra);
  Registra(kEmp, c.entrada);
  Registra(kEmp, c.salida);
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  // One letter per slot, in the order entry, lunch start, lunch end, exit; 'S' means filled and
  // 'N' open. Here both lunch slots stay open.
  EXPECT_EQ(d.Status, "SNNS");
  EXPECT_EQ(d.RegistroEntrada, T(c.entrada));
  EXPECT_EQ(d.RegistroSalida, T(c.salida));
  EXPECT_EQ(d.MinutosTrabajados, c.W);
  EXPECT_EQ(d.TiempoExtra, c.X);
  EXPECT_EQ(d.TiempoExtraAutorizado, c.Y);
  EXPECT_EQ(d.Retardo, c.retardo);
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 2u);
  // Stored punch types follow the slot taken: 1 for the entry and 3 for the exit. A punch that
  // fits no slot gets 0.
  EXPECT_EQ(checadas[0].TipoChecada, 1);
  EXPECT_EQ(checadas[1].TipoChecada, 3);
}

// These rows follow the same arithmetic as the direct calculation, now through stored punches. In
// MediasHoras, 09:00 to 19:35 is 635 minutes, and the 95 above 540 round down to 90. In
// NoAutomatico the 70 extra minutes round to 60, but none are authorised.
INSTANTIATE_TEST_SUITE_P(
    Tabla, MinutosTrabajados,
    ::testing::Values(
        CasoMinutos{"TempranoYTarde", {1, 1, 1, 1, 0}, "2024-03-04 08:40", "2024-03-04 19:10", 630, 60, 60, 0},
        CasoMinutos{"CincoMinutosNoHacenHora", {1, 1, 1, 1, 0}, "2024-03-04 09:12", "2024-03-04 18:05", 545, 0, 0,
                    12},
        CasoMinutos{"SinAntesNiDespues", {0, 0, 1, 1, 0}, "2024-03-04 08:40", "2024-03-04 19:10", 540, 0, 0, 0},
        CasoMinutos{"LapsoReal", {1, 1, 1, 1, 0}, "2024-03-04 08:30", "2024-03-04 17:30", 540, 0, 0, 0},
        CasoMinutos{"MediasHoras", {0, 1, 1, 1, 1}, "2024-03-04 09:00", "2024-03-04 19:35", 635, 90, 90, 0},
        CasoMinutos{"SinRedondeo", {0, 1, 1, 1, 2}, "2024-03-04 09:00", "2024-03-04 18:29", 569, 29, 29, 0},
        CasoMinutos{"NoAutomatico", {0, 1, 1, 0, 0}, "2024-03-04 09:00", "2024-03-04 19:10", 610, 60, 0, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(DiaNormal, HolidayAndVacationDaysCountEveryMinuteFromThePlannedEntry) {
  Prepara({0, 1, 1, 1, 0});
  CreaFestivo(T("2024-03-04"));
  CreaIncidencia(kEmp, T("2024-03-05"), 200, "A");
  CreaIncidencia(kEmp, T("2024-03-06"), 200, "B");
  for (const char* d : {"2024-03-04", "2024-03-05", "2024-03-06"}) {
    Registra(kEmp, std::string(d) + " 09:00");
    Registra(kEmp, std::string(d) + " 13:00");
  }
  for (const char* d : {"2024-03-04", "2024-03-05"}) {
    const DiaLeido dia = Dia(kEmp, T(d));
    EXPECT_EQ(dia.MinutosTrabajados, 240) << d;
    EXPECT_EQ(dia.TiempoExtra, 240) << d;
    EXPECT_EQ(dia.TiempoExtraAutorizado, 240) << d;
  }
  // A vacation key in slot "B" is no vacation day for the engine.
  const DiaLeido normal = Dia(kEmp, T("2024-03-06"));
  // 09:00 to 13:00 is 240 minutes, but the normal rule raises a short day to the 540 to work,
  // which leaves no overtime.
  EXPECT_EQ(normal.MinutosTrabajados, 540);
  EXPECT_EQ(normal.TiempoExtra, 0);
}

// The third setting is 0 here. The ten hours still count as 600 worked minutes, but the 60 beyond
// the schedule do not become overtime.
TEST_F(DiaNormal, HolidayWithoutOvertimeOnAnyDayGivesNoOvertime) {
  Prepara({0, 1, 0, 1, 0});
  CreaFestivo(T("2024-03-04"));
  Registra(kEmp, "2024-03-04 09:00");
  Registra(kEmp, "2024-03-04 19:00");
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.MinutosTrabajados, 600);
  EXPECT_EQ(d.TiempoExtra, 0);
}

TEST_F(DiaNormal, LunchPunchesFillTheirSlotsAndCountWhicheverComesLast) {
  Prepara({0, 1, 1, 1, 0});
  Registra(kEmp, "2024-03-04 09:00");
  Registra(kEmp, "2024-03-04 14:02");
  Registra(kEmp, "2024-03-04 14:55");
  Registra(kEmp, "2024-03-04 18:00");
  DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.Status, "SSSS");
  EXPECT_EQ(d.MinutosDeComida, 53);
  // Lunch is not taken off the worked time: 09:00 to 18:00 stays 540 although 53 minutes of lunch
  // were recorded.
  EXPECT_EQ(d.MinutosTrabajados, 540);
  // Tuesday: the lunch end reaches the engine after the exit.
  Registra(kEmp, "2024-03-05 09:00");
  Registra(kEmp, "2024-03-05 14:00");
  Registra(kEmp, "2024-03-05 18:00");
  // The day was already computed by the 18:00 punch, so filling this last slot has to bring the
  // lunch minutes up to date as well.
  Registra(kEmp, "2024-03-05 14:50");
  d = Dia(kEmp, T("2024-03-05"));
  EXPECT_EQ(d.Status, "SSSS");
  EXPECT_EQ(d.MinutosDeComida, 50);
  EXPECT_EQ(d.MinutosTrabajados, 540);
}

TEST_F(DiaNormal, APunchOutsideEveryWindowIsStoredAsNotValidAndChangesNoDay) {
  Prepara({0, 1, 1, 1, 0});
  Registra(kEmp, "2024-03-04 09:00");
  Registra(kEmp, "2024-03-04 11:00");
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 2u);
  EXPECT_EQ(checadas[1].TipoChecada, 0);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).Status, "SNNN");
}

TEST_F(DiaNormal, TheStoredTypeFollowsTheSlotAndTheDescriptionTravelsIntoThePunch) {
  Prepara({0, 1, 1, 1, 0});
  // The terminal announces 3, the type stored for exits, yet the row must end up as 1 because the
  // punch took the entry slot.
  Terminal.TipoChecada = 3;
  Terminal.Verificacion = 15;
  Terminal.ID_Proceso = 7;
  Registra(kEmp, "2024-03-04 09:00", 1);
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 1u);
  EXPECT_EQ(checadas[0].TipoChecada, 1);
  EXPECT_EQ(checadas[0].Serial, "SN-1");
  EXPECT_EQ(checadas[0].Estacion, 3);
  EXPECT_EQ(Cuenta("from Checadas where Verificacion = 15 and ID_Proceso = 7"), 1);
}

// Punches are matched to stored ones by minute: 09:00:50 adds nothing and the day keeps 09:00:05.
// Feeding 09:00:05 again does reach the stored row and turns its type from 1 to 0, while the day
// keeps its filled entry.
TEST_F(DiaNormal, APunchInTheMinuteOfAStoredOneAddsNoRow) {
  Prepara({0, 1, 1, 1, 0});
  Registra(kEmp, "2024-03-04 09:00:05");
  Registra(kEmp, "2024-03-04 09:00:50");
  auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 1u);
  EXPECT_EQ(checadas[0].TipoChecada, 1);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).RegistroEntrada, T("2024-03-04 09:00:05"));
  // The same punch fed again finds its entry taken: it is kept as not valid.
  Registra(kEmp, "2024-03-04 09:00:05");
  checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 1u);
  EXPECT_EQ(checadas[0].TipoChecada, 0);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).Status, "SNNN");
}

// Unlike a plain registration, this call leaves a stored minute untouched: the repeated punch
// returns YaGuardada and the first row keeps type 1.
TEST_F(DiaNormal, ANewPunchIsRegisteredAndAMinuteAlreadyStoredIsLeftAlone) {
  Prepara({0, 1, 1, 1, 0});
  EXPECT_EQ(Motor().RegistraChecadaNueva(kEmp, Terminal, T("2024-03-04 09:00:05"), 0), ResultadoRegistro::Nueva);
  EXPECT_EQ(Motor().RegistraChecadaNueva(kEmp, Terminal, T("2024-03-04 09:00:50"), 0), ResultadoRegistro::YaGuardada);
  EXPECT_EQ(Motor().RegistraChecadaNueva(kEmp, Terminal, T("2024-03-04 18:00"), 0), ResultadoRegistro::Nueva);
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 2u);
  EXPECT_EQ(checadas[0].Fecha, T("2024-03-04 09:00:05"));
  EXPECT_EQ(checadas[0].TipoChecada, 1);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).Status, "SNNS");
  // A punch kept under a key no employee has still counts as stored.
  std::tm f = T("2024-03-04 09:00").ToTm();
  // The row is stored at 09:00:00 and asked for at 09:00:30, so the match is again by minute. It
  // is found although employee 777 does not exist.
  Sql() << "insert into Checadas (NumChecada, ID, Fecha, TipoChecada) values (gen_id(NumChecada, 1), 777, :f, 0)",
      soci::use(f);
  Sql().commit();
  EXPECT_EQ(Motor().RegistraChecadaNueva(777, Terminal, T("2024-03-04 09:00:30"), 0), ResultadoRegistro::YaGuardada);
  EXPECT_EQ(Cuenta("from Checadas where ID = 777"), 1);
}

// A run reads a plan's shifts of a date once: an edit made meanwhile is seen
// from the next run on, and at once outside a run.
TEST_F(DiaNormal, DuringARunThePlanOfADateIsReadOnce) {
  Prepara({0, 1, 1, 1, 0});
  for (int clave : {11, 12, 13}) {
    Empleado e;
    e.Clave = clave;
    e.Plan = plan;
    CreaEmpleado(e);
  }
  const int segundo = CreaHorario(TurnoDeLaNoche());
  {
    // The run lasts as long as this object. Employee 11 makes the engine read the plan with one
    // shift, so employee 12 still gets one day after the second shift is added.
    const CargaDeChecadas carga(Motor());
    Registra(11, "2024-03-04 11:00");  // not valid; creates the planned days of the date
    AgregaAlPlan(plan, segundo, T("2024-03-04"));
    Registra(12, "2024-03-04 11:00");
  }
  EXPECT_EQ(Dias(11).size(), 1u);
  EXPECT_EQ(Dias(12).size(), 1u);
  Registra(13, "2024-03-04 11:00");
  const auto dias = Dias(13);
  ASSERT_EQ(dias.size(), 2u);
  EXPECT_EQ(dias[1].ClaveHorario, segundo);
}

TEST_F(DiaNormal, UnknownEmployeeMissingDatesAndKeyZeroStoreNothing) {
  Prepara({0, 1, 1, 1, 0});
  Registra(777, "2024-03-04 09:00");
  Registra(0, "2024-03-04 09:00");
  // The punch falls on March 11, and two days on either side go too, so no neighbouring date from
  // the 9th to the 13th can supply a schedule.
  QuitaFechas(T("2024-03-09"), T("2024-03-13"));
  Registra(kEmp, "2024-03-11 09:00");
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  EXPECT_EQ(Cuenta("from Asistencia"), 0);
  const std::string log = Bitacora();
  EXPECT_NE(log.find("|Lectura de Registros Manual|Sin Plan de Asistencia| Empleado: 777 Fecha: "),
            std::string::npos);
  EXPECT_NE(log.find("Sin Plan de Asistencia| Empleado: 10 Fecha: "), std::string::npos);
}

TEST_F(DiaNormal, ADateWithoutScheduleOrDayDoesNotStoreThePunch) {
  Prepara({0, 1, 1, 1, 0});
  // The plan covers 14 days from March 4 and so ends on March 17. A punch on a planned date that
  // misses every window is stored with type 0; this one is not stored at all.
  Registra(kEmp, "2024-04-20 09:00");
  EXPECT_EQ(Cuenta("from Checadas"), 0);
}

// One punch leaves two rows: the entry and an exit at the planned 18:00. 09:05 to 18:00 is 535
// minutes, which still count as 540, and the 5 late minutes are kept apart.
TEST_F(DiaNormal, AnAutomaticExitFillsAndComputesTheDayItsEntryCreated) {
  Turno t;
  t.SalidaAutomatica = 1;
  Prepara({0, 1, 1, 1, 0}, t);
  Registra(kEmp, "2024-03-04 09:05");
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 2u);
  EXPECT_EQ(checadas[1].Fecha, T("2024-03-04 18:00"));
  EXPECT_EQ(checadas[1].TipoChecada, 3);
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.Status, "SNNS");
  EXPECT_EQ(d.Retardo, 5);
  EXPECT_EQ(d.MinutosTrabajados, 540);
}

// The exit is planned at 09:00, the entry's own time, with no margin on either side. The generated
// punch therefore comes back as an entry, which would generate another. The engine logs this and
// undoes the registration, so only the 12:00 punch remains.
TEST_F(DiaNormal, AnAutomaticExitThatIsItsOwnEntryStopsAndStoresNothing) {
  Turno t;
  t.Salida = "09:00";
  t.SalidaAntes = t.SalidaDespues = 0;
  t.MinutosPorTrabajar = 0;
  t.SalidaAutomatica = 1;
  Prepara({0, 1, 1, 1, 0}, t);
  Registra(kEmp, "2024-03-04 12:00");  // not valid; creates the planned day with its entry open
  Registra(kEmp, "2024-03-04 09:00");
  ASSERT_EQ(Checadas(kEmp).size(), 1u);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).Status, "NNNN");
  EXPECT_NE(Bitacora().find("la salida automática se repite sin fin"), std::string::npos);
}

// The automatic exit would fall at 09:00:00, in the same minute as the entry at 09:00:30. Only the
// entry is stored, with its own seconds.
TEST_F(DiaNormal, AnAutomaticExitInTheEntrysMinuteIsSkippedAndTheEntryStored) {
  Turno t;
  t.Salida = "09:00";
  t.MinutosPorTrabajar = 0;
  t.SalidaAutomatica = 1;
  Prepara({0, 1, 1, 1, 0}, t);
  Registra(kEmp, "2024-03-04 09:00:30");
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 1u);
  EXPECT_EQ(checadas[0].Fecha, T("2024-03-04 09:00:30"));
  EXPECT_EQ(checadas[0].TipoChecada, 1);
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.RegistroEntrada, T("2024-03-04 09:00:30"));
  EXPECT_EQ(d.Status.substr(0, 1), "S");
}

TEST_F(DiaNormal, PlannedDaysOfThePunchDateAreCreatedOnce) {
  Prepara({0, 1, 1, 1, 0});
  Registra(kEmp, "2024-03-04 11:00");  // not valid, but the date's shift is planned
  Registra(kEmp, "2024-03-04 11:30");
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.Modificado, 1);
  EXPECT_EQ(d.ClaveHorario, horario);
  EXPECT_EQ(d.Entrada, T("2024-03-04 09:00"));
  EXPECT_EQ(d.Salida, T("2024-03-04 18:00"));
  EXPECT_EQ(d.Status, "NNNN");
  // The planned day then takes the entry.
  Registra(kEmp, "2024-03-04 11:40");
  // Fed after later punches, yet it still takes the open entry of the day that the 11:00 punch
  // created.
  Registra(kEmp, "2024-03-04 09:30");
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).Retardo, 30);
}

// A date planned with two shifts: the day an entry creates and the planned day of the other shift,
// each once, and a day a rolled-back punch created is not taken for stored by the next punch of the run.
TEST_F(DiaNormal, TwoPlannedShiftsGetOneDayEachWhateverThePunchesBeforeCreated) {
  struct Caso {
    const char* nombre;
    bool primeraFalla;  // the first punch's automatic exit fails, rolling back the day its entry created
    const char* segunda;
  };
  const Caso casos[] = {
      {"entry then a punch outside every window", false, "2024-03-04 11:00"},
      {"rolled-back entry then a punch outside every window", true, "2024-03-04 11:00"},
      {"rolled-back entry then the entry again", true, "2024-03-04 09:00"},
  };
  Turno manana;
  // The automatic exit gives the first punch a later write that can fail after its entry has
  // already created the day.
  manana.SalidaAutomatica = 1;
  Prepara({0, 1, 1, 1, 0}, manana);
  const int segundo = CreaHorario(TurnoDeLaNoche());
  AgregaAlPlan(plan, segundo, T("2024-03-04"));
  ArmaFalloDeSalida();
  // Each case takes a new employee, 21 to 23, so days left by one case cannot count in the next.
  int clave = 20;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Empleado e;
    e.Clave = ++clave;
    e.Plan = plan;
    CreaEmpleado(e);
    {
      // Both punches belong to one run, so whatever the engine remembers from the first is still
      // in force for the second, even after a rollback.
      const CargaDeChecadas carga(Motor());
      FallaLaSalida(caso.primeraFalla);
      Registra(clave, "2024-03-04 09:00");
      FallaLaSalida(false);
      Registra(clave, caso.segunda);
    }
    const auto dias = Dias(clave);
    ASSERT_EQ(dias.size(), 2u);
    // The sum and the inequality together check for one day of each shift without relying on the
    // order of the rows.
    EXPECT_EQ(dias[0].ClaveHorario + dias[1].ClaveHorario, horario + segundo);
    EXPECT_NE(dias[0].ClaveHorario, dias[1].ClaveHorario);
  }
}

// 12:40 is 220 minutes after the entry and so past the 180 of the three-hour setting. The planned
// lunch moves to the punch and ends 45 minutes later, at 13:25.
TEST_F(DiaNormal, OpenLunchMovesThePlannedLunchToThePunch) {
  Turno t;
  t.ComidaAbierta = 1;
  t.ComidaAbiertaHora = 3;
  t.MinutosParaComida = 45;
  Prepara({0, 1, 1, 1, 0}, t);
  Registra(kEmp, "2024-03-04 09:00");
  Registra(kEmp, "2024-03-04 12:40");
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.EntradaComida, T("2024-03-04 12:40"));
  EXPECT_EQ(d.SalidaComida, T("2024-03-04 13:25"));
  EXPECT_EQ(d.RegistroEntradaComida, T("2024-03-04 12:40"));
  EXPECT_EQ(d.Status, "SSNN");
}

// The exit window runs from 05:30 to 07:00 on March 5, so 05:58 belongs to Monday's shift. From
// 22:00 that is 478 minutes, raised to the 480 to work.
TEST_F(DiaNormal, NightShiftExitOnTheNextMorningClosesThePreviousDay) {
  Turno t;
  t.Entrada = "22:00";
  t.Salida = "06:00";
  t.EntradaComida = "02:00";
  t.SalidaComida = "02:30";
  t.SalidaAntes = 30;
  t.SalidaDespues = 60;
  t.MinutosPorTrabajar = 480;
  Prepara({0, 1, 1, 1, 0}, t);
  Registra(kEmp, "2024-03-04 21:55");
  Registra(kEmp, "2024-03-05 05:58");
  const DiaLeido lunes = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(lunes.Status, "SNNS");
  EXPECT_EQ(lunes.RegistroSalida, T("2024-03-05 05:58"));
  EXPECT_EQ(lunes.MinutosTrabajados, 480);
  EXPECT_EQ(Checadas(kEmp).back().TipoChecada, 3);
}

TEST_F(DiaNormal, AnAdjustedDayIsRecomputedFromItsScheduleRecordOnlyWhenComplete) {
  Prepara({0, 1, 1, 1, 0});
  Registra(kEmp, "2024-03-04 09:00");
  Registra(kEmp, "2024-03-04 18:00");
  const int num = Dia(kEmp, T("2024-03-04")).NumAsistencia;
  THorario h;
  h.Entrada = T("2024-03-04 09:00");
  h.Salida = T("2024-03-04 18:00");
  // These times differ from the punches on purpose: the stored ones give 540 minutes, while 08:00
  // to 19:00 gives 660, so the result shows which source was used.
  h.RegistroEntrada = T("2024-03-04 08:00");
  h.RegistroSalida = T("2024-03-04 19:00");
  h.RegistroEntradaComida = T("2024-03-04 14:00");
  h.RegistroSalidaComida = T("2024-03-04 14:40");
  h.MinutosPorTrabajar = 540;
  h.StatusEntrada = h.StatusEntradaComida = h.StatusSalidaComida = 'S';
  Motor().CalculaDia({1, 1, 1, 1, 0}, num, h);  // the exit is still open: nothing changes
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).MinutosTrabajados, 540);
  h.StatusSalida = 'S';
  Motor().CalculaDia({1, 1, 1, 1, 0}, num, h);
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.MinutosTrabajados, 660);
  EXPECT_EQ(d.TiempoExtra, 120);
  EXPECT_EQ(d.MinutosDeComida, 40);
}

TEST_F(DiaNormal, CanteenPunchesAreOnlyStored) {
  Prepara({0, 1, 1, 1, 0});
  Motor().InsertChecadaComedor(kEmp, Terminal, T("2024-03-04 13:00:10"));
  EXPECT_EQ(Cuenta("from ChecadasComedor where ID = 10 and Serial = 'SN-1' and Estacion = 3"), 1);
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  EXPECT_EQ(Cuenta("from Asistencia"), 0);
}

TEST_F(DiaNormal, TemperatureLandsOnlyOnThePunchOfThatExactSecond) {
  Prepara({0, 1, 1, 1, 0});
  Registra(kEmp, "2024-03-04 09:00:05");
  // Same minute as the stored punch but another second, so nothing is written. Registration
  // matches by minute; this update does not.
  Motor().UpdateTemperatura(kEmp, "36.6", T("2024-03-04 09:00:30"));
  EXPECT_EQ(Checadas(kEmp)[0].Temperatura, "");
  Motor().UpdateTemperatura(kEmp, "36.6", T("2024-03-04 09:00:05"));
  EXPECT_EQ(Checadas(kEmp)[0].Temperatura, "36.6");
  // This longer text is refused: the earlier value stays, and the failure goes to the log instead
  // of reaching the caller.
  Motor().UpdateTemperatura(kEmp, "36.66666666666", T("2024-03-04 09:00:05"));
  EXPECT_EQ(Checadas(kEmp)[0].Temperatura, "36.6");
  EXPECT_NE(Bitacora().find("|Update Temperatura|Error: "), std::string::npos);
}

TEST_F(DiaNormal, AFailedStatementUndoesTheWholeRegistration) {
  Turno t;
  t.SalidaAutomatica = 1;
  Prepara({0, 1, 1, 1, 0}, t);
  // The automatic exit's slot write fails after the entry created the day and stored both punches.
  ArmaFalloDeSalida();
  FallaLaSalida(true);
  Registra(kEmp, "2024-03-04 09:00");
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  EXPECT_EQ(Cuenta("from Asistencia"), 0);
  EXPECT_NE(Bitacora().find("|Update Asistencia|Error: "), std::string::npos);
  // The engine goes on with the next punch.
  FallaLaSalida(false);
  // The same punch is accepted now because nothing of the first attempt was left. Its two rows are
  // the entry and the automatic exit.
  Registra(kEmp, "2024-03-04 09:00");
  EXPECT_EQ(Cuenta("from Checadas"), 2);
}

// Sanctions: three late days make one absence within a monthly period.
class Sanciones : public DiaNormal {
protected:
  // Runs before each test of the group, so these tests don't call Prepara themselves. A tolerance
  // of 5 makes the 09:10 entries late.
  void SetUp() override {
    Turno t;
    t.Tolerancia = 5;
    Prepara({0, 1, 1, 1, 0}, t, TRetardos{1, 3, 2});
    CreaPeriodo(2, T("2024-03-01"), T("2024-03-31"));
  }
  // Returns the days of the month whose first incidence is key 100, the absence given for
  // lateness.
  std::vector<int> Sancionados() {
    std::vector<int> dias;
    for (const auto& d : Dias(kEmp))
      if (d.ClaveIncidencia1 == 100) dias.push_back(d.Fecha.Day());
    return dias;
  }
};

// Seven late days from the 4th to the 10th: the third is the 6th and the sixth is the 9th. The
// 10th starts a new group of three and gets nothing.
TEST_F(Sanciones, TheThirdAndSixthLateDaysCarryTheAbsence) {
  for (int dia = 4; dia <= 10; ++dia) Registra(kEmp, "2024-03-" + std::string(dia < 10 ? "0" : "") +
                                                         std::to_string(dia) + " 09:10");
  EXPECT_EQ(Sancionados(), (std::vector<int>{6, 9}));
  EXPECT_EQ(Cuenta("from Incidencias where ClaveIncidencia = 100 and Incidencia = 'A' and Tipo = 1 "
                   "and LoginAplico = 'SYSDBA'"),
            2);
  EXPECT_EQ(Cuenta("from Incidencias where ClaveIncidencia = 100 and FechaIncidencia = '2024-03-06'"), 1);
}

TEST_F(Sanciones, LatenessEqualToTheToleranceIsNotLate) {
  for (int dia = 4; dia <= 8; ++dia) Registra(kEmp, "2024-03-0" + std::to_string(dia) + " 09:05");
  EXPECT_TRUE(Sancionados().empty());
  EXPECT_EQ(Cuenta("from Incidencias where ClaveIncidencia = 100"), 0);
}

TEST_F(Sanciones, AnExcusedDayDoesNotCountAndTheSanctionReplacesSlotA) {
  Sql() << "update or insert into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, Tipo) "
           "values (901, 'Permiso', 0) matching (ClaveIncidencia)";
  Sql().commit();
  for (int dia = 4; dia <= 7; ++dia) Registra(kEmp, "2024-03-0" + std::to_string(dia) + " 09:10");
  EXPECT_EQ(Sancionados(), (std::vector<int>{6}));
  // Written straight into the day's row, which triggers no recount. The sanction moves from the
  // 6th to the 7th only when the punch on the 8th makes the engine count again.
  Sql() << "update Asistencia set ClaveIncidencia_1 = 901 where ClaveEmpleado = 10 and Fecha = '2024-03-05'";
  Sql().commit();
  CreaIncidencia(kEmp, T("2024-03-07"), 901, "A");
  Registra(kEmp, "2024-03-08 09:10");
  // Late days now count 4, 6, 7 (5 is excused): the seventh carries it, replacing its slot-"A" incidence.
  EXPECT_EQ(Sancionados(), (std::vector<int>{7}));
  // One row in slot "A" in all, so the absence took the place of incidence 901 instead of being
  // added beside it.
  EXPECT_EQ(Cuenta("from Incidencias where FechaIncidencia = '2024-03-07' and Incidencia = 'A'"), 1);
  EXPECT_EQ(Cuenta("from Incidencias where FechaIncidencia = '2024-03-07' and ClaveIncidencia = 100"), 1);
}

TEST_F(Sanciones, NoPeriodMeansNoSanction) {
  Sql() << "delete from Periodos";
  Sql().commit();
  for (int dia = 4; dia <= 7; ++dia) Registra(kEmp, "2024-03-0" + std::to_string(dia) + " 09:10");
  EXPECT_TRUE(Sancionados().empty());
}

}  // namespace
