// The employee's turn: a second transaction waits for the lock, and once the
// holder commits it fails with a conflict that is worth starting again.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>

#include "BaseCalculo.h"
#include "BloqueoEmpleado.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class Bloqueo : public BaseCalculo, public ::testing::Test {
protected:
  void SetUp() override {
    Empleado e;
    e.Clave = 50;
    CreaEmpleado(e);
  }
  // Employees with a plan, whose punches the engine stores.
  void ConPlan(std::initializer_list<int> claves) {
    const int plan = CreaPlan(CreaHorario(Turno{}), T("2024-03-04"), 7);
    for (int clave : claves) {
      Empleado e;
      e.Clave = clave;
      e.Plan = plan;
      CreaEmpleado(e);
    }
  }
  // Whether the given connection's statement is seen waiting, by the server's
  // own monitoring, within a generous bound: a loaded machine may take long to
  // start the other thread, and the test must not act before it waits.
  bool EsperaElBloqueo(long long conexion) {
    auto monitor = Db().Open();
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < hasta) {
      int activas = 0;
      monitor->begin();
      *monitor << "select count(*) from mon$statements where mon$attachment_id = :a and mon$state = 1",
          soci::use(conexion), soci::into(activas);
      monitor->commit();
      if (activas > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

TEST_F(Bloqueo, ASecondTransactionWaitsAndThenConflictsAndItsRetryGetsTheTurn) {
  auto otra = Db().Open();
  long long otraConexion = 0;
  *otra << "select current_connection from rdb$database", soci::into(otraConexion);
  SentenciasPreparadas primera(Sql()), segunda(*otra);
  Sql().begin();
  BloqueaEmpleado(primera, 50);
  std::atomic<bool> tomada{false};
  auto espera = std::async(std::launch::async, [&] {
    otra->begin();
    try {
      BloqueaEmpleado(segunda, 50);
      tomada = true;
      otra->commit();
      return false;
    } catch (const std::exception& e) {
      otra->rollback();
      return EsConflictoDeBloqueo(e);
    }
  });
  ASSERT_TRUE(EsperaElBloqueo(otraConexion));
  EXPECT_FALSE(tomada);  // still waiting for the first transaction
  Sql() << "update Empleados set Nombre = 'Cambiado' where ClaveEmpleado = 50";
  Sql().commit();
  EXPECT_TRUE(espera.get());

  // Started again, the transaction gets the turn and sees the committed change.
  int intentos = 0;
  const std::string nombre = RepiteEnConflicto([&] {
    ++intentos;
    otra->begin();
    BloqueaEmpleado(segunda, 50);
    std::string n;
    *otra << "select Nombre from Empleados where ClaveEmpleado = 50", soci::into(n);
    otra->commit();
    return n;
  });
  EXPECT_EQ(intentos, 1);
  EXPECT_EQ(nombre, "Cambiado");
}

// The lock that also answers "already stored?": a punch committed after the
// transaction began makes the lock conflict, and the retry sees the punch.
TEST_F(Bloqueo, TheLockThatLooksForThePunchSeesWhatTheHolderCommitted) {
  const DateTime minuto = T("2024-03-04 09:00");
  auto otra = Db().Open();
  SentenciasPreparadas primera(Sql()), segunda(*otra);
  Sql().begin();
  EXPECT_EQ(BloqueaEmpleadoYBuscaChecada(primera, 777, minuto), std::nullopt);  // unknown: nothing locked
  EXPECT_EQ(BloqueaEmpleadoYBuscaChecada(primera, 50, minuto), false);
  std::tm f = T("2024-03-04 09:00:59").ToTm();
  Sql() << "insert into Checadas (NumChecada, ID, Fecha, TipoChecada) values (gen_id(NumChecada, 1), 50, :f, 1)",
      soci::use(f);
  otra->begin();  // its snapshot misses the punch
  Sql().commit();
  try {
    BloqueaEmpleadoYBuscaChecada(segunda, 50, minuto);
    FAIL() << "the lock did not conflict";
  } catch (const std::exception& e) {
    EXPECT_TRUE(EsConflictoDeBloqueo(e)) << e.what();
    otra->rollback();
  }
  otra->begin();
  EXPECT_EQ(BloqueaEmpleadoYBuscaChecada(segunda, 50, minuto), true);
  EXPECT_EQ(BloqueaEmpleadoYBuscaChecada(segunda, 50, minuto.AddMinutes(1)), false);
  otra->commit();
}

TEST_F(Bloqueo, OtherFailuresAreNoConflict) {
  SentenciasPreparadas s(Sql());
  try {
    s.Prepara("select NoExiste from Empleados", {}, {Dato::Int}).Abre();
    FAIL() << "the statement ran";
  } catch (const std::exception& e) {
    EXPECT_FALSE(EsConflictoDeBloqueo(e));
  }
  EXPECT_FALSE(EsConflictoDeBloqueo(std::runtime_error("deadlock")));
  Sql().rollback();
}

// A run that meets an employee another program holds waits, commits what it
// did, and tries the punch again in a new transaction: the punch is stored
// once, whether or not the holder stored it meanwhile.
class BloqueoEnCarga : public Bloqueo, public ::testing::WithParamInterface<bool> {};

TEST_P(BloqueoEnCarga, APunchOfAHeldEmployeeIsRetriedAfterTheHolderCommitsAndStoredOnce) {
  const bool otroLaGuarda = GetParam();
  ConPlan({51, 52});
  long long conexion = 0;
  Sql() << "select current_connection from rdb$database", soci::into(conexion);
  Sql().commit();
  auto otra = Db().Open();
  SentenciasPreparadas segunda(*otra);
  otra->begin();
  BloqueaEmpleado(segunda, 52);
  if (otroLaGuarda) {
    std::tm f = T("2024-03-04 09:00:20").ToTm();
    *otra << "insert into Checadas (NumChecada, ID, Fecha, TipoChecada) values (gen_id(NumChecada, 1), 52, :f, 1)",
        soci::use(f);
  }
  auto carga = std::async(std::launch::async, [&] {
    CargaDeChecadas lote(Motor(), 40);
    Motor().RegistraChecadaNueva(51, Terminal, T("2024-03-04 09:00"), 0);
    const ResultadoRegistro r = Motor().RegistraChecadaNueva(52, Terminal, T("2024-03-04 09:00"), 0);
    lote.Confirma();
    return r;
  });
  ASSERT_TRUE(EsperaElBloqueo(conexion));
  otra->commit();
  EXPECT_EQ(carga.get(), otroLaGuarda ? ResultadoRegistro::YaGuardada : ResultadoRegistro::Nueva);
  EXPECT_EQ(Cuenta("from Checadas where ID = 51"), 1);
  EXPECT_EQ(Cuenta("from Checadas where ID = 52"), 1);
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 51"), 1);
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 52"), otroLaGuarda ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(ElOtroGuarda, BloqueoEnCarga, ::testing::Bool());

// Every program takes employee locks in ascending key order: a run in a file's order commits what it did
// before it takes an employee below one it may hold, so that two runs never wait on each other in a circle.
// The punches of employees 51 to 53 another program sees committed.
int Confirmadas(soci::session& otra) {
  int n = -1;
  otra.begin();
  otra << "select count(*) from Checadas where ID between 51 and 53", soci::into(n);
  otra.commit();
  return n;
}

TEST_F(Bloqueo, ARunCommitsBeforeItTakesAnEmployeeBelowOneItHolds) {
  ConPlan({51, 52, 53});
  auto otra = Db().Open();
  const auto confirmadas = [&] { return Confirmadas(*otra); };
  CargaDeChecadas lote(Motor(), 40);
  Motor().RegistraChecadaNueva(51, Terminal, T("2024-03-04 09:00"), 0);
  Motor().RegistraChecadaNueva(53, Terminal, T("2024-03-04 09:00"), 0);
  Motor().RegistraChecadaNueva(53, Terminal, T("2024-03-04 14:00"), 0);
  EXPECT_EQ(confirmadas(), 0);  // keys going up share the transaction
  Motor().RegistraChecadaNueva(52, Terminal, T("2024-03-04 09:00"), 0);
  EXPECT_EQ(confirmadas(), 3);
  Motor().RegistraChecadaNueva(53, Terminal, T("2024-03-04 18:00"), 0);
  EXPECT_EQ(confirmadas(), 3);
  lote.Confirma();
  EXPECT_EQ(confirmadas(), 5);
}

// A run told the employees of its next punches (a file's next lines) takes their locks at once, in key order:
// those punches then share one transaction in whatever order they come.
TEST_F(Bloqueo, EmployeesTakenAheadLetTheirPunchesComeInAnyOrderInOneTransaction) {
  ConPlan({51, 52, 53});
  auto otra = Db().Open();
  CargaDeChecadas lote(Motor(), 40);
  Motor().RegistraChecadaNueva(53, Terminal, T("2024-03-04 09:00"), 0);
  Motor().TomaEmpleados({53, 51, 52});
  EXPECT_EQ(Confirmadas(*otra), 1);  // what was done before commits first
  for (int clave : {52, 51, 53}) Motor().RegistraChecadaNueva(clave, Terminal, T("2024-03-04 14:00"), 0);
  EXPECT_EQ(Confirmadas(*otra), 1);
  lote.Confirma();
  EXPECT_EQ(Confirmadas(*otra), 4);
}

// Two runs each holding the employee the other wants next: the server ends
// the deadlock by failing one of them, which commits what it did and tries
// again once the other is through. Every punch is stored once.
TEST_F(Bloqueo, TwoRunsInADeadlockBothFinishAndStoreEachPunchOnce) {
  ConPlan({51, 52});
  auto otra = Db().Open();
  CalculaAsistencia otroMotor(*otra);
  std::latch ambosConUnEmpleado(2);
  const auto carga = [&](CalculaAsistencia& motor, int primero, int segundo) {
    CargaDeChecadas lote(motor, 40);
    motor.RegistraChecadaNueva(primero, Terminal, T("2024-03-04 09:00"), 0);
    ambosConUnEmpleado.arrive_and_wait();
    const ResultadoRegistro r = motor.RegistraChecadaNueva(segundo, Terminal, T("2024-03-04 18:00"), 0);
    lote.Confirma();
    return r;
  };
  auto una = std::async(std::launch::async, [&] { return carga(Motor(), 51, 52); });
  auto otraCarga = std::async(std::launch::async, [&] { return carga(otroMotor, 52, 51); });
  EXPECT_EQ(una.get(), ResultadoRegistro::Nueva);
  EXPECT_EQ(otraCarga.get(), ResultadoRegistro::Nueva);
  for (int clave : {51, 52}) {
    EXPECT_EQ(Cuenta("from Checadas where ID = " + std::to_string(clave)), 2) << clave;
    EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = " + std::to_string(clave) +
                     " and StatusEntrada = 'S' and StatusSalida = 'S'"),
              1)
        << clave;
  }
}

}  // namespace
