// Inside a run the engine holds an employee's lock to the commit and answers
// "already stored?" from the minutes it read and the punches it stored: what
// it knows must never let a minute be stored twice, nor keep a punch it took
// back, nor outlive the commit that let the lock go.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <ostream>
#include <string>
#include <vector>

#include "BaseCalculo.h"
#include "MinutosDia.h"

using namespace marvek;
using namespace marvek::test;

namespace {

constexpr int kEmpleado = 10;

struct Paso {
  const char* cuando;
  ResultadoRegistro esperado;
};

struct Caso {
  const char* nombre;
  bool salidaAutomatica;
  const char* rechazada;  // the one punch time the database refuses; null: none
  const char* anterior;   // a punch stored before the run; null: none
  std::vector<Paso> pasos;
  int guardadas;  // the employee's punches stored at the end
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class MinutosConocidos : public BaseCalculo, public ::testing::Test {
protected:
  void Prepara(bool salidaAutomatica) {
    Turno t;
    t.SalidaAutomatica = salidaAutomatica ? 1 : 0;
    Empleado e;
    e.Clave = kEmpleado;
    e.Plan = CreaPlan(CreaHorario(t), T("2024-03-04"), 14);
    CreaEmpleado(e);
  }
  void Rechaza(const char* cuando) {
    const std::string fecha = T(cuando).Format("yyyy-MM-dd HH:mm:ss");
    Sql() << "create or alter exception ChecadaRechazada 'checada rechazada por la prueba'";
    Sql() << "create trigger RechazaUnaChecada for Checadas before insert as begin if (new.Fecha = '" + fecha +
                 "') then exception ChecadaRechazada; end";
    Sql().commit();
  }
  int EnElMinuto(const char* cuando) {
    const DateTime inicio = InicioDelMinuto(T(cuando));
    return Cuenta("from Checadas where ID = " + std::to_string(kEmpleado) + " and Fecha between '" +
                  inicio.Format("yyyy-MM-dd HH:mm:ss") + "' and '" +
                  inicio.AddSeconds(59).Format("yyyy-MM-dd HH:mm:ss") + "'");
  }
};

class MinutosDeLaCarga : public MinutosConocidos, public ::testing::WithParamInterface<Caso> {};

TEST_P(MinutosDeLaCarga, EachPunchOfTheRunIsStoredOnceWhateverTheRunKnows) {
  const Caso& c = GetParam();
  Prepara(c.salidaAutomatica);
  if (c.rechazada) Rechaza(c.rechazada);
  if (c.anterior) {
    std::tm f = T(c.anterior).ToTm();
    Sql() << "insert into Checadas (NumChecada, ID, Fecha, TipoChecada) values (gen_id(NumChecada, 1), :id, :f, 1)",
        soci::use(kEmpleado), soci::use(f);
    Sql().commit();
  }
  {
    CargaDeChecadas carga(Motor(), 40);
    for (const Paso& p : c.pasos)
      EXPECT_EQ(Motor().RegistraChecadaNueva(kEmpleado, Terminal, T(p.cuando), 0), p.esperado) << p.cuando;
    carga.Confirma();
  }
  EXPECT_EQ(Cuenta("from Checadas where ID = " + std::to_string(kEmpleado)), c.guardadas);
  for (const Paso& p : c.pasos)
    if (p.esperado != ResultadoRegistro::Fallida) EXPECT_EQ(EnElMinuto(p.cuando), 1) << p.cuando;
}

using R = ResultadoRegistro;

INSTANTIATE_TEST_SUITE_P(
    Tabla, MinutosDeLaCarga,
    ::testing::Values(
        // The second punch reads the stored minutes; the run sees its own punch before that read and
        // notes the one it stores after it.
        Caso{"APunchStoredAfterTheReadIsNoted",
             false,
             nullptr,
             nullptr,
             {{"2024-03-04 09:00", R::Nueva},
              {"2024-03-04 14:00", R::Nueva},
              {"2024-03-04 18:00", R::Nueva},
              {"2024-03-04 18:00:40", R::YaGuardada},
              {"2024-03-04 09:00:30", R::YaGuardada}},
             3},
        // The automatic exit the next day's entry stores lies inside the minutes read the day before.
        Caso{"AnAutomaticExitStoredAfterTheReadIsNoted",
             true,
             nullptr,
             nullptr,
             {{"2024-03-04 09:00", R::Nueva},
              {"2024-03-04 18:00:10", R::YaGuardada},
              {"2024-03-05 09:00", R::Nueva},
              {"2024-03-05 18:00:30", R::YaGuardada}},
             4},
        // The entry is refused after its automatic exit was stored: going back to its savepoint takes the
        // exit away too, and the exit's minute offered later is stored.
        Caso{"APunchUndoneToItsSavepointTakesItsAutomaticExitBack",
             true,
             "2024-03-05 09:00",
             nullptr,
             {{"2024-03-04 09:00", R::Nueva},
              {"2024-03-04 18:00:10", R::YaGuardada},
              {"2024-03-05 09:00", R::Fallida},
              {"2024-03-05 18:00", R::Nueva},
              {"2024-03-05 18:00:30", R::YaGuardada}},
             3},
        // A punch far from the minutes read is looked for again: the run doesn't take it for empty.
        Caso{"APunchOutsideTheMinutesReadIsLookedFor",
             false,
             nullptr,
             "2024-03-14 09:00:10",
             {{"2024-03-04 09:00", R::Nueva},
              {"2024-03-04 14:00", R::Nueva},
              {"2024-03-14 09:00:30", R::YaGuardada},
              {"2024-03-14 18:00", R::Nueva},
              {"2024-03-04 18:00", R::Nueva},
              {"2024-03-14 18:00:50", R::YaGuardada}},
             5}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The commit lets the employee's lock go: a punch another program stores
// then, in minutes the run had read as empty, is seen by the run's next
// transaction.
TEST_F(MinutosConocidos, APunchStoredByAnotherProgramAfterACommitOfTheRunIsNotStoredAgain) {
  Prepara(false);
  CargaDeChecadas carga(Motor(), 2);
  EXPECT_EQ(Motor().RegistraChecadaNueva(kEmpleado, Terminal, T("2024-03-04 09:00"), 0), R::Nueva);
  EXPECT_EQ(Motor().RegistraChecadaNueva(kEmpleado, Terminal, T("2024-03-04 14:00"), 0), R::Nueva);  // commits
  auto otra = Db().Open();
  std::tm f = T("2024-03-04 18:00:20").ToTm();
  otra->begin();
  *otra << "insert into Checadas (NumChecada, ID, Fecha, TipoChecada) values (gen_id(NumChecada, 1), :id, :f, 3)",
      soci::use(kEmpleado), soci::use(f);
  otra->commit();
  EXPECT_EQ(Motor().RegistraChecadaNueva(kEmpleado, Terminal, T("2024-03-04 18:00"), 0), R::YaGuardada);
  carga.Confirma();
  EXPECT_EQ(EnElMinuto("2024-03-04 18:00"), 1);
  EXPECT_EQ(Cuenta("from Checadas where ID = " + std::to_string(kEmpleado)), 3);
}

}  // namespace
