// The built quelmo, run as if it were installed in a test's folder: it reads
// that folder's settings and writes its log there.
#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace marvek::test {

struct SalidaQuelmo {
  int Codigo = -1;      // exit status; -1 when it did not end normally
  std::string Errores;  // what it wrote to standard error
};

SalidaQuelmo CorreQuelmo(const TempDir& carpeta, const std::vector<std::string>& argumentos);

}  // namespace marvek::test
