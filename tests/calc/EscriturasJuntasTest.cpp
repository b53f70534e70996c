// The writes of one step reach the database as one statement, store exactly
// what each would have stored alone, and fail or are dropped all together.
#include <gtest/gtest.h>
#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "BaseCalculo.h"
#include "EscriturasJuntas.h"
#include "SentenciasPreparadas.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Drives JuntaEscrituras against a real table that the fixture creates for each test. Writes
// prepared through s_ inside a step are held back and leave as one block when the step ends, or
// earlier when a read or a savepoint needs them in the database. The tests tell this apart by the
// count of executed statements and by the rows found afterwards. The block's text and the
// recognition of row writes are checked separately, without a database.
const char* const kInserta =
    "Insert Into PruebaJuntas (Clave, Texto, Momento, Grande) Values (:Clave, :Texto, :Momento, :Grande)";
// The colon inside 'a:b' is text, not a parameter, so joining must leave it alone: "Ñandú" is
// stored as "Ñandú (a:b)".
const char* const kCambiaTexto = "Update PruebaJuntas Set Texto = :Texto || ' (' || 'a:b' || ')' Where Clave = :Clave";
const DateTime kMomento = DateTime::FromParts(2026, 3, 9, 7, 58, 30);

class Juntas : public BaseCalculo, public ::testing::Test {
protected:
  // The table is committed before use because Firebird doesn't let a transaction write to a table
  // it has just created. The new transaction is the one the tests start in.
  Juntas() {
    Sql() << "create table PruebaJuntas (Clave integer not null primary key, Texto varchar(60), "
             "Momento timestamp, Grande bigint)";
    Sql().commit();
    Sql().begin();
  }
  // Positions follow the order of the names in kInserta. Momento and Grande depend on the key, so
  // swapped rows would show, and 5000000000 doesn't fit in 32 bits, so a shortened value would
  // too.
  void Inserta(int clave, const std::string& texto) {
    s_.Prepara(kInserta, {Dato::Int, Dato::Texto, Dato::Fecha, Dato::Long})
        .Int(0, clave)
        .Cadena(1, texto)
        .Fecha(2, kMomento.AddMinutes(clave))
        .Int(3, 5000000000LL + clave)
        .Ejecuta();
  }
  // Reads through s_ and not through Sql(), so that inside a step it makes the waiting writes go
  // out first.
  int Filas(int clave) {
    auto& q = s_.Prepara("Select Count(*) From PruebaJuntas Where Clave = :Clave", {Dato::Int}, {Dato::Int});
    return q.Int(0, clave).Abre() ? static_cast<int>(q.ColInt(0)) : 0;
  }
  // Only the difference between two readings is of use: take one just before the step and subtract
  // it.
  std::uint64_t Corridas() const { return SentenciasEjecutadas().Ejecuciones; }
  SentenciasPreparadas s_{Sql()};
};

TEST(BloqueDeEscrituras, NamesEachTextsParametersInOrderAndLeavesQuotedColonsAlone) {
  struct Caso {
    const char* que;
    std::vector<std::string> textos;
    std::vector<std::vector<Dato>> tipos;
    std::string bloque;
  };
  // Numbering runs on from one text to the next, so the second statement of the first case starts
  // at P2. Types are matched to parameters by position, and a block without parameters has no
  // parentheses.
  const Caso casos[] = {
      {"two statements",
       {"Insert Into T (A, B) Values (:A, :B)", "Update T Set C = :C Where A = :A"},
       {{Dato::Int, Dato::Texto}, {Dato::Fecha, Dato::Long}},
       "EXECUTE BLOCK (P0 INTEGER = ?, P1 VARCHAR(1000) CHARACTER SET UTF8 = ?, P2 TIMESTAMP = ?, P3 BIGINT = ?) "
       "AS BEGIN\nInsert Into T (A, B) Values (:P0, :P1);\nUpdate T Set C = :P2 Where A = :P3;\nEND"},
      {"a quoted colon and a literal status",
       {"Update T Set S = 'S', H = '00:00:00' Where N = :N_1", "Delete From T Where N = 0"},
       {{Dato::Int}, {}},
       "EXECUTE BLOCK (P0 INTEGER = ?) AS BEGIN\nUpdate T Set S = 'S', H = '00:00:00' Where N = :P0;\n"
       "Delete From T Where N = 0;\nEND"},
      {"no parameters at all", {"Delete From T", "Delete From U"}, {{}, {}},
       "EXECUTE BLOCK AS BEGIN\nDelete From T;\nDelete From U;\nEND"},
  };
  for (const Caso& c : casos) EXPECT_EQ(TextoDelBloque(c.textos, c.tipos), c.bloque) << c.que;
  // One parameter with two types is refused rather than bound out of step.
  EXPECT_THROW(TextoDelBloque({"Update T Set A = :A"}, {{Dato::Int, Dato::Int}}), std::logic_error);
  for (const char* escritura : {"Insert Into T Values (1)", " update T Set A = 1", "DELETE FROM T", "Merge Into T"})
    EXPECT_TRUE(EsEscrituraDeFilas(escritura)) << escritura;
  // "Updates" shows that the whole first word has to match, not just its beginning.
  for (const char* otra : {"SAVEPOINT Checada", "ROLLBACK TO SAVEPOINT Checada", "Select 1 From T", "Updates"})
    EXPECT_FALSE(EsEscrituraDeFilas(otra)) << otra;
}

TEST_F(Juntas, TheWritesOfAStepGoAsOneStatementAndStoreWhatEachWouldAlone) {
  const std::uint64_t antes = Corridas();
  s_.JuntaEscrituras([&] {
    Inserta(1, "Añil");
    Inserta(2, "Peña");
    s_.Prepara(kCambiaTexto, {Dato::Texto, Dato::Int}).Cadena(0, "Ñandú").Int(1, 2).Ejecuta();
  });
  // Three writes, one execution. The update changes the row that the second insert stores, so the
  // block must also keep the order of the calls.
  EXPECT_EQ(Corridas() - antes, 1u);
  Sql().commit();
  for (int clave : {1, 2}) {
    std::string texto;
    std::tm momento{};
    long long grande = 0;
    Sql() << "select Texto, Momento, Grande from PruebaJuntas where Clave = :c", soci::use(clave),
        soci::into(texto), soci::into(momento), soci::into(grande);
    EXPECT_EQ(texto, clave == 1 ? "Añil" : "Ñandú (a:b)");
    EXPECT_EQ(DateTime::FromTm(momento), kMomento.AddMinutes(clave));
    EXPECT_EQ(grande, 5000000000LL + clave);
  }
}

// A statement run through the client directly works in the session's own
// transaction: it begins one when none is open, the session's reads see its
// write, and the session's rollback or commit ends it.
TEST_F(Juntas, ANativeStatementRunsInTheSessionsTransactionAndBeginsItWhenNoneIsOpen) {
  // Ends the transaction the fixture began, so that the native statement finds none open.
  Sql().commit();
  SentenciaNativa inserta(Sql(), "Insert Into PruebaJuntas (Clave, Texto) Values (?, ?)");
  const auto fila = [](int clave) {
    ValorNativo texto;
    texto.dato = Dato::Texto;
    texto.texto = "nativa";
    return std::vector<ValorNativo>{{Dato::Int, clave}, texto};
  };
  inserta.Ejecuta(fila(21));
  EXPECT_EQ(Filas(21), 1);
  Sql().rollback();
  EXPECT_EQ(Filas(21), 0);

  inserta.Ejecuta(fila(22));
  Sql().commit();
  // A second connection sees only committed rows, which proves that the session's commit covered
  // the native write.
  auto otra = Db().Open();
  int guardadas = 0;
  *otra << "select count(*) from PruebaJuntas where Clave = 22", soci::into(guardadas);
  EXPECT_EQ(guardadas, 1);
}

TEST_F(Juntas, AReadInAStepSeesItsWritesAndAFailedStepLeavesNoneOfItsWrites) {
  int leidas = -1;
  s_.JuntaEscrituras([&] {
    Inserta(3, "uno");
    // Row 3 is still waiting here, and the count has to send it first to answer 1.
    leidas = Filas(3);
  });
  EXPECT_EQ(leidas, 1);

  // A key stored twice: the block fails with the database's own error, naming the statement that
  // failed, and the writes before it are not kept.
  try {
    s_.JuntaEscrituras([&] {
      Inserta(4, "primera");
      // This update would succeed by itself. It precedes the repeated key so that the test can see
      // it undone: row 3 must still read "uno".
      s_.Prepara(kCambiaTexto, {Dato::Texto, Dato::Int}).Cadena(0, "cambiado").Int(1, 3).Ejecuta();
      Inserta(3, "repetida");
    });
    FAIL() << "the repeated key was stored";
  } catch (const soci::firebird_soci_error& e) {
    EXPECT_NE(std::find(e.status_.begin(), e.status_.end(), isc_unique_key_violation), e.status_.end())
        << e.what();
    // The message must quote the insert as it was prepared, with its own parameter names, not the
    // text of the joined block.
    EXPECT_NE(std::string(e.what()).find(std::string("while executing \"") + kInserta + "\""), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Filas(4), 0);
  std::string texto;
  Sql() << "select Texto from PruebaJuntas where Clave = 3", soci::into(texto);
  EXPECT_EQ(texto, "uno");
  // The transaction goes on.
  s_.JuntaEscrituras([&] { Inserta(6, "sigue"); });
  EXPECT_EQ(Filas(6), 1);
}

TEST_F(Juntas, AStepThatThrowsSendsNothingAndAnInnerStepWaitsForTheOuterOne) {
  const std::uint64_t antes = Corridas();
  EXPECT_THROW(s_.JuntaEscrituras([&] {
    Inserta(7, "nunca");
    throw std::runtime_error("falla del paso");
  }),
               std::runtime_error);
  // Compared before calling Filas, which runs a statement of its own.
  EXPECT_EQ(Corridas(), antes);
  EXPECT_EQ(Filas(7), 0);

  const std::uint64_t antesDeLosPasos = Corridas();
  s_.JuntaEscrituras([&] {
    Inserta(8, "afuera");
    s_.JuntaEscrituras([&] { Inserta(9, "adentro"); });
    Inserta(10, "afuera otra vez");
  });
  EXPECT_EQ(Corridas() - antesDeLosPasos, 1u);
  // Clave is the primary key, so each count is at most 1 and a sum of 3 means that all three rows
  // are there.
  EXPECT_EQ(Filas(8) + Filas(9) + Filas(10), 3);

  // A savepoint in a step is no row write: it sends what waits and is set where it stands.
  s_.JuntaEscrituras([&] {
    // Must reach the database before the savepoint. If it were still waiting when the savepoint
    // was set, the rollback would remove row 11 along with row 12.
    Inserta(11, "antes del punto");
    s_.Prepara("SAVEPOINT Prueba", {}).Ejecuta();
    Inserta(12, "despues del punto");
  });
  s_.Prepara("ROLLBACK TO SAVEPOINT Prueba", {}).Ejecuta();
  EXPECT_EQ(Filas(11), 1);
  EXPECT_EQ(Filas(12), 0);
}

}  // namespace
