// The employee's turn: a second transaction waits for the lock, and once the
// holder commits it fails with a conflict that is worth starting again.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <future>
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
};

TEST_F(Bloqueo, ASecondTransactionWaitsAndThenConflictsAndItsRetryGetsTheTurn) {
  auto otra = Db().Open();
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
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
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

}  // namespace
