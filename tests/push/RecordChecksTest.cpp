// The checks made on terminal input before any statement: punch times that
// name no real moment, texts that their column cannot keep, and the cut of
// outside input in log lines.
#include <gtest/gtest.h>

#include <string>

#include "checadas/RevisaRegistro.h"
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
  EXPECT_EQ(RevisaRegistro({"5", "2026-06-10 08:00:00", "0", "15", "", "0", "0", "255", "36.5"}), "");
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

}  // namespace
}  // namespace marvek::push
