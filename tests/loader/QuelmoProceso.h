// A built program run as if it were installed in a test's folder: a link to
// it there, so that it reads that folder's settings and writes its log there.
#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace marvek::test {

struct SalidaPrograma {
  int Codigo = -1;      // exit status; -1 when it did not end normally
  std::string Errores;  // what it wrote to standard error
};

// `entrada` is its standard input.
SalidaPrograma CorrePrograma(const std::string& binario, const TempDir& carpeta,
                             const std::vector<std::string>& argumentos, const std::string& entrada = "");

inline SalidaPrograma CorreQuelmo(const TempDir& carpeta, const std::vector<std::string>& argumentos) {
  return CorrePrograma(QUELMO_BINARY, carpeta, argumentos);
}

}  // namespace marvek::test
