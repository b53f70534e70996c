// The push server's own keys of marvek.ini.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/SettingsFile.h"
#include "support/TempDir.h"

namespace marvek::push {
namespace {

// Only a whole positive number in section Checadas counts: blanks around it are allowed, but 12x
// is refused as a whole and not read as 12. A missing section, key or file gives 40 as well.
TEST(SettingsFile, PunchesPerCommitFallBackToFortyUnlessAPositiveNumber) {
  struct Case {
    const char* text;  // the settings file
    int expected;
  };
  const Case cases[] = {
      {"[Checadas]\nPorTransaccion=7\n", 7},
      {"[Checadas]\nPorTransaccion= 1 \n", 1},
      {"[Checadas]\nPorTransaccion=0\n", 40},
      {"[Checadas]\nPorTransaccion=-5\n", 40},
      {"[Checadas]\nPorTransaccion=diez\n", 40},
      {"[Checadas]\nPorTransaccion=12x\n", 40},
      {"[Checadas]\nPorTransaccion=\n", 40},
      {"[Checadas]\n", 40},
      {"[Server]\nPorTransaccion=7\n", 40},
      {"", 40},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    // Each case reuses the same file name, so the value has to be read anew at each call.
    dir.Write("marvek.ini", c.text);
    EXPECT_EQ(ChecadasPorTransaccion(dir.File("marvek.ini")), c.expected) << c.text;
  }
  EXPECT_EQ(ChecadasPorTransaccion(dir.File("no-existe.ini")), 40);
}

}  // namespace
}  // namespace marvek::push
