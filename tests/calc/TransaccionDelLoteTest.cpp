// A batch's transaction whose undoing of a failed punch fails in turn: the
// punches since the last commit are gone, and each caller hears of it its own
// way (the push server by asking, the desktop by a logged failure).
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <stdexcept>

#include "BaseCalculo.h"
#include "Fallos.h"
#include "SentenciasPreparadas.h"
#include "TransaccionDelLote.h"
#include "TransaccionPorLotes.h"

using namespace marvek;
using namespace marvek::test;

namespace {

constexpr int kEmpleado = 10;
const char* const kSinDeshacer = "falla de la checada";

class Lote : public BaseCalculo, public ::testing::Test {
protected:
  void Inserta() {
    Sql() << "insert into Checadas (NumChecada, ID, Fecha) values (gen_id(NumChecada, 1), :id, current_timestamp)",
        soci::use(kEmpleado);
  }
  // The unit's own savepoint is gone when it fails, so it can't be undone.
  void FallaSinPunto() {
    Inserta();
    Sql() << "release savepoint Checada";
    throw std::runtime_error(kSinDeshacer);
  }
  int Guardadas() { return Cuenta("from Checadas where ID = " + std::to_string(kEmpleado)); }
};

TEST_F(Lote, AnUndoThatFailsDropsThePunchesSinceTheLastCommitAndThePunchFailurePassesOn) {
  SentenciasPreparadas sentencias(Sql());
  TransaccionDelLote lote(sentencias, 10);
  lote.Checada([&] { Inserta(); });
  try {
    lote.Checada([&] { FallaSinPunto(); });
    FAIL() << "the punch's failure did not pass on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), kSinDeshacer);
  }
  EXPECT_TRUE(lote.Perdida());
  EXPECT_EQ(lote.Pendientes(), 0);
  EXPECT_EQ(Guardadas(), 0);
  // The next punch begins a transaction of its own.
  EXPECT_EQ(lote.Checada([&] {
    Inserta();
    return 7;
  }),
            7);
  EXPECT_FALSE(lote.Perdida());
  lote.Confirma();
  EXPECT_EQ(Guardadas(), 1);
}

// Units done before the one whose undo fails: with some lost the run fails,
// with none only the undo's failure passes on and the run may still conclude.
struct Caso {
  int antes;
  bool perdidas;
};

class LoteDeEscritorio : public Lote, public ::testing::WithParamInterface<Caso> {};

TEST_P(LoteDeEscritorio, AnUndoThatFailsIsLoggedAndLosesTheRunOnlyWhenUnitsWereLost) {
  TransaccionPorLotes lote(Sql(), 10);
  for (int i = 0; i < GetParam().antes; ++i) lote.EnPunto([&] { Inserta(); });
  bool falloConfirmacion = false;
  try {
    lote.EnPunto([&] { FallaSinPunto(); });
    FAIL() << "the unit's failure did not pass on";
  } catch (const FalloConfirmacion&) {
    falloConfirmacion = true;
  } catch (const std::exception& e) {
    EXPECT_STRNE(e.what(), kSinDeshacer) << "the undo's failure is the one that passes on";
  }
  EXPECT_EQ(falloConfirmacion, GetParam().perdidas);
  EXPECT_NE(Bitacora().find("|Registro Asistencia|Error al confirmar las checadas|Error: |"), std::string::npos);
  EXPECT_EQ(Guardadas(), 0);
  lote.EnPunto([&] { Inserta(); });
  if (GetParam().perdidas)
    EXPECT_THROW(lote.Confirma(), FalloConfirmacion);
  else
    EXPECT_NO_THROW(lote.Confirma());
  EXPECT_EQ(Guardadas(), 1);
}

INSTANTIATE_TEST_SUITE_P(Unidades, LoteDeEscritorio, ::testing::Values(Caso{0, false}, Caso{2, true}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return "Antes" + std::to_string(i.param.antes); });

}  // namespace
