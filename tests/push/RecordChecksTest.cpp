// The checks made on terminal input before any statement (punch times that
// name no real moment, texts that their column cannot keep), the cut of
// outside input in log lines, and which database failures a re-send cures.
#include <gtest/gtest.h>
#include <ibase.h>
#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include <stdexcept>
#include <string>

#include "checadas/RevisaRegistro.h"
#include "support/RelojFijo.h"
#include "data/Falla.h"
#include "tools/Columna.h"
#include "tools/Recorte.h"

namespace marvek::push {
namespace {

TEST(RecordChecks, PossibleAndImpossiblePunchTimes) {
  struct Case {
    const char* text;
    bool possible;
  };
  const Case cases[] = {
      {"2026-06-10 08:00:00", true},  {"2028-02-29 23:59:59", true},   {"2000-02-29 00:00:00", true},
      {"2026/06/10T08.00.00", true},  {"2026-06-10 08:00:00.5", true}, {"2027-02-29 08:00:00", false},
      {"1900-02-29 08:00:00", false}, {"2027-03-32 08:00:00", false},  {"2027-13-45 25:61:61", false},
      {"2026-04-31 08:00:00", false}, {"2026-06-10 24:00:00", false},  {"2026-06-10 08:60:00", false},
      {"2026-06-10 08:00:60", false}, {"2026-00-10 08:00:00", false},  {"2026-06-00 08:00:00", false},
      {"2026-06-1a 08:00:00", false}, {" 2026-06-10 08:00:0", false},  {"2026-06-10 08:00", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FechaPosible(c.text), c.possible) << c.text;
}

TEST(RecordChecks, TextsAgainstTheirColumn) {
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"36.5", ""},
      {"", ""},
      {"ñáéíóúüÑ°¿", ""},  // ten characters of two bytes each, all in ISO 8859-1
      {"36.5 grados", "tiene 11 caracteres, la columna admite 10"},
      {"36\xff", "no es texto UTF-8 válido"},
      {"36\xc3", "no es texto UTF-8 válido"},          // cut character
      {"\xc0\xaf", "no es texto UTF-8 válido"},        // overlong "/"
      {"\xed\xa0\x80", "no es texto UTF-8 válido"},    // surrogate
      {"\xf4\x90\x80\x80", "no es texto UTF-8 válido"},  // beyond U+10FFFF
      {"36.5\xe2\x82\xac", "tiene caracteres que la base de datos no guarda"},
  };
  for (const Case& c : cases) EXPECT_EQ(RevisaColumna(c.text, 10), c.reason) << c.text;
}

TEST(RecordChecks, RecordsRefusedBeforeAnyStatement) {
  const test::RelojFijo reloj(DateTime::FromParts(2026, 6, 15, 12, 0));
  EXPECT_EQ(RevisaRegistro({"5", "2026-06-10 08:00:00", "0", "15", "", "0", "0", "255", "36.5"}), "");
  // The calendar's span: 2010 to 2041, or to the end of the year after today when that is later.
  EXPECT_EQ(RevisaRegistro({"5", "2010-01-01 00:00:00", "0", "15"}), "");
  EXPECT_EQ(RevisaRegistro({"5", "2041-01-01 23:59:59", "0", "15"}), "");
  for (const char* fuera : {"2009-12-31 23:59:59", "2041-01-02 00:00:00", "9999-12-31 08:00:00"})
    EXPECT_EQ(RevisaRegistro({"5", fuera, "0", "15"}), "fecha de checada fuera del calendario") << fuera;
  EXPECT_EQ(RevisaRegistro({"5", "2026-06-10 08:00:00", "0", "15"}), "");
  EXPECT_EQ(RevisaRegistro({"5", "2026-06-31 08:00:00", "0", "15"}), "fecha de checada imposible");
  EXPECT_EQ(RevisaRegistro({"5", "2026-06-10 08:00:00", "0", "15", "", "0", "0", "255", "36.55555555555"}),
            "la temperatura tiene 14 caracteres, la columna admite 10");
  EXPECT_EQ(ClaveYFecha("5\t2026-06-10 08:00:00\t0\t15"), "5 | 2026-06-10 08:00:00");
  EXPECT_EQ(ClaveYFecha(std::string(50, '9')), std::string(40, '9') + "... (50 bytes) | ");
}

TEST(RecordChecks, OutsideInputIsCutAtACharacterBoundary) {
  EXPECT_EQ(Recorta("corto", 10), "corto");
  EXPECT_EQ(Recorta("0123456789", 10), "0123456789");
  EXPECT_EQ(Recorta("01234567890", 10), "0123456789... (11 bytes)");
  // "ñ" takes two bytes: the cut moves back before it rather than splitting it.
  EXPECT_EQ(Recorta("012345678ñ", 10), "012345678... (11 bytes)");
}

TEST(RecordChecks, OnlyPassingDatabaseFailuresAreWorthASecondSend) {
  struct Case {
    ISC_STATUS code;
    bool passing;
  };
  const Case cases[] = {{isc_network_error, true}, {isc_net_read_err, true}, {isc_lost_db_connection, true},
                        {isc_deadlock, true},      {isc_lock_conflict, true}, {isc_update_conflict, true},
                        {isc_except, false},       {isc_arith_except, false}, {isc_unique_key_violation, false},
                        {isc_malformed_string, false}};
  for (const Case& c : cases) {
    const ISC_STATUS status[] = {isc_arg_gds, c.code, isc_arg_end};
    EXPECT_EQ(EsReintentable(soci::firebird_soci_error("falla", status)), c.passing) << c.code;
  }
  // A deadlock reported second, behind the general code, counts too.
  const ISC_STATUS conflict[] = {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_end};
  EXPECT_TRUE(EsReintentable(soci::firebird_soci_error("falla", conflict)));
  EXPECT_FALSE(EsReintentable(soci::soci_error("Value \"x\" is too long")));
  EXPECT_FALSE(EsReintentable(std::runtime_error("otra cosa")));
}

TEST(RecordChecks, FailuresNameTheirStatementNotItsText) {
  struct Case {
    const char* sql;
    const char* named;
  };
  const Case cases[] = {
      {"INSERT INTO Checadas (ID, Fecha) VALUES (:ID, :Fecha)", "falla (INSERT INTO Checadas)"},
      {"update Asistencia set Entrada = :E where NumAsistencia = :N", "falla (UPDATE Asistencia)"},
      {"SELECT COUNT(*) FROM Checadas WHERE ID = :ID", "falla (SELECT ... FROM Checadas)"},
      {"EXECUTE PROCEDURE Algo(:A)", "falla (EXECUTE)"},
  };
  for (const Case& c : cases) {
    soci::soci_error error("falla");
    error.add_context(std::string("executing \"") + c.sql + "\" with :ID=12345");
    EXPECT_EQ(TextoDeFalla(error), c.named) << c.sql;
  }
  EXPECT_EQ(TextoDeFalla(std::runtime_error(std::string(300, 'x'))), std::string(200, 'x') + "... (300 bytes)");
}

}  // namespace
}  // namespace marvek::push
