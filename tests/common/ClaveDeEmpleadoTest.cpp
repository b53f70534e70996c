#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ClaveDeEmpleado.h"

using namespace marvek;

TEST(ClaveDeEmpleado, OnlyPlainDigitsThatFitAKeyAreAKey) {
  struct Caso {
    std::string texto;
    std::optional<int> clave;
  };
  const Caso casos[] = {
      {"3", 3},           {"0", 0},
      {"007", 7},         {"2147483647", 2147483647},
      {"2147483648", {}}, {"12345678901234567890", {}},
      {" 3", {}},         {"3 ", {}},
      {"-3", {}},         {"+3", {}},
      {"3abc", {}},       {"3.9", {}},
      {"", {}},           {std::string("3\0", 2), {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(ClaveDeEmpleado(c.texto), c.clave) << "[" << c.texto << "]";
}
