#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LineasDeTexto.h"

using namespace marvek;

namespace {

using Lineas = std::vector<std::string>;

// The same text read from a file's stream, a line at a time.
Lineas DelFlujo(const std::string& texto) {
  std::istringstream in(texto);
  LectorDeLineas lector(in);
  Lineas lineas;
  for (std::string linea; lector.Siguiente(linea);) lineas.push_back(linea);
  EXPECT_TRUE(in.eof());
  return lineas;
}

}  // namespace

TEST(LineasDeTexto, EveryLineEndAndAByteOrderMarkReadAlike) {
  struct Caso {
    const char* nombre;
    std::string texto;
    Lineas lineas;
  };
  const Caso casos[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {"empty lines kept", "a\n\n\r\rb", {"a", "", "", "", "b"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"BOM", "\xEF\xBB\xBF" "SN-W\r\n10.0.0.9\r\n", {"SN-W", "10.0.0.9"}},
      {"BOM only on the first line", "\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
      {"empty", "", {}},
      {"one line end", "\n", {""}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(LineasDelTexto(c.texto), c.lineas) << c.nombre;
    EXPECT_EQ(DelFlujo(c.texto), c.lineas) << c.nombre;
  }
}
