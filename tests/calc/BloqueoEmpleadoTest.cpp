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
