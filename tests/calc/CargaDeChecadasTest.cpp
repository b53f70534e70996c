// A run of punches in one transaction: a punch the database refuses is undone
// alone, commits come every K punches and at the end, and a failed commit is
// never taken for stored punches.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "BaseCalculo.h"
#include "Fallos.h"
#include "support/RefusedPunches.h"

using namespace marvek;
using namespace marvek::test;

namespace {

constexpr int kRechazado = 11;
const int kEmpleados[] = {10, kRechazado, 12};
const char* const kDias[] = {"2024-03-04", "2024-03-05", "2024-03-06"};

class Carga : public BaseCalculo, public ::testing::Test {
protected:
  void SetUp() override {
    plan = CreaPlan(CreaHorario(Turno{}), T("2024-03-04"), 14);
    for (int clave : kEmpleados) {
      Empleado e;
      e.Clave = clave;
      e.Plan = plan;
      CreaEmpleado(e);
    }
  }
  // Each employee's entry and exit on each day, in time order.
  void RegistraSemana(CalculaAsistencia& motor) {
    for (const char* dia : kDias)
      for (const char* hora : {" 09:00", " 18:00"})
        for (int clave : kEmpleados) motor.RegistraChecadaNueva(clave, Terminal, T(dia + std::string(hora)), 0);
  }
  void EsperaSemanaCompleta(int clave) {
    EXPECT_EQ(Checadas(clave).size(), 6u) << clave;
    const auto dias = Dias(clave);
    ASSERT_EQ(dias.size(), 3u) << clave;
    for (const DiaLeido& d : dias) EXPECT_EQ(d.Status, "SNNS") << clave << " " << d.Fecha.ToIso();
  }
  int plan = 0;
};

class CargaPorTransaccion : public Carga, public ::testing::WithParamInterface<int> {};

TEST_P(CargaPorTransaccion, ARefusedEmployeeLeavesEveryOtherPunchStoredOnce) {
  RefusePunchesOf(Sql(), "Checadas", kRechazado);
  {
    CargaDeChecadas carga(Motor(), GetParam());
    RegistraSemana(Motor());
    // Fed again, the run finds every punch stored, its own uncommitted ones included.
    RegistraSemana(Motor());
    carga.Confirma();
  }
  EsperaSemanaCompleta(10);
  EsperaSemanaCompleta(12);
  EXPECT_EQ(Cuenta("from Checadas where ID = 11"), 0);
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 11"), 0);
  EXPECT_NE(Bitacora().find("checada rechazada"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(K, CargaPorTransaccion, ::testing::Values(1, 4, 40));

TEST_F(Carga, AFailedCommitLosesOnlyItsPunchesAndIsReportedAsAFailure) {
  FailCommitsWithPunchesOf(Sql(), "Checadas", 12);
  CargaDeChecadas carga(Motor(), 2);
  Motor().RegistraChecadaNueva(10, Terminal, T("2024-03-04 09:00"), 0);
  Motor().RegistraChecadaNueva(10, Terminal, T("2024-03-04 18:00"), 0);  // committed here
  Motor().RegistraChecadaNueva(12, Terminal, T("2024-03-04 09:00"), 0);
  EXPECT_THROW(Motor().RegistraChecadaNueva(12, Terminal, T("2024-03-04 18:00"), 0), FalloConfirmacion);
  EXPECT_THROW(carga.Confirma(), FalloConfirmacion);
  EXPECT_EQ(Checadas(10).size(), 2u);
  EXPECT_EQ(Cuenta("from Checadas where ID = 12"), 0);
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 12"), 0);
  EXPECT_NE(Bitacora().find("|Registro Asistencia|Error al confirmar las checadas|Error: |"), std::string::npos);
}

TEST_F(Carga, TheLastCommitFailingIsAFailureOfConfirma) {
  FailCommitsWithPunchesOf(Sql(), "Checadas", 12);
  CargaDeChecadas carga(Motor(), 40);
  RegistraSemana(Motor());
  EXPECT_THROW(carga.Confirma(), FalloConfirmacion);
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  EXPECT_EQ(Cuenta("from Asistencia"), 0);
}

TEST_F(Carga, ARunEndedWithoutConfirmaKeepsWhatItRegistered) {
  {
    CargaDeChecadas carga(Motor(), 40);
    Motor().RegistraChecadaNueva(10, Terminal, T("2024-03-04 09:00"), 0);
  }
  EXPECT_EQ(Checadas(10).size(), 1u);
}

// Runs inside one stretch commit each on their own, and read a plan's shifts
// of a date once for all of them: an edit made meanwhile is seen after it.
TEST_F(Carga, RunsInOneStretchCommitEachAndReadThePlansOnce) {
  const int segundo = CreaHorario(TurnoDeLaNoche());
  const auto corrida = [&](int clave) {
    CargaDeChecadas carga(Motor(), 40);
    Motor().RegistraChecadaNueva(clave, Terminal, T("2024-03-04 11:00"), 0);  // makes the date's planned days
    carga.Confirma();
  };
  {
    const PlanesDeLaCorrida planes(Motor());
    corrida(10);
    AgregaAlPlan(plan, segundo, T("2024-03-04"));
    corrida(12);
    auto otra = Db().Open();
    int guardadas = 0;
    *otra << "select count(*) from Checadas where ID in (10, 12)", soci::into(guardadas);
    EXPECT_EQ(guardadas, 2);
  }
  EXPECT_EQ(Dias(10).size(), 1u);
  EXPECT_EQ(Dias(12).size(), 1u);
  corrida(kRechazado);
  EXPECT_EQ(Dias(kRechazado).size(), 2u);
}

struct CasoAjuste {
  const char* nombre;
  const char* contenido;  // of Marvek.ini; null: no such file
  int esperado;
};

class AjustePorTransaccion : public Carga, public ::testing::WithParamInterface<CasoAjuste> {};

TEST_P(AjustePorTransaccion, TheSettingGivesKAndABadValueGivesForty) {
  const CasoAjuste& c = GetParam();
  if (c.contenido) Carpeta().Write("Marvek.ini", c.contenido);
  EXPECT_EQ(ChecadasPorTransaccion(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, AjustePorTransaccion,
    ::testing::Values(CasoAjuste{"SinArchivo", nullptr, 40}, CasoAjuste{"Valor", "[Checadas]\r\nPorTransaccion=7\r\n", 7},
                      CasoAjuste{"Uno", "[Checadas]\nPorTransaccion=1\n", 1},
                      CasoAjuste{"Cero", "[Checadas]\nPorTransaccion=0\n", 40},
                      CasoAjuste{"Negativo", "[Checadas]\nPorTransaccion=-5\n", 40},
                      CasoAjuste{"Texto", "[Checadas]\nPorTransaccion=cuarenta\n", 40},
                      CasoAjuste{"OtraSeccion", "[Otra]\nPorTransaccion=7\n", 40},
                      CasoAjuste{"SinClave", "[Checadas]\n", 40}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
