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

// The exit status when the child could not give up reading files regardless of their permissions.
constexpr int kSinPrivilegios = 125;

// `entrada` is its standard input. With `sinPrivilegiosDeLectura` an
// administrator's child respects file permissions like any other user.
SalidaPrograma CorrePrograma(const std::string& binario, const TempDir& carpeta,
                             const std::vector<std::string>& argumentos, const std::string& entrada = "",
                             bool sinPrivilegiosDeLectura = false);

inline SalidaPrograma CorreQuelmo(const TempDir& carpeta, const std::vector<std::string>& argumentos,
                                  bool sinPrivilegiosDeLectura = false) {
  return CorrePrograma(QUELMO_BINARY, carpeta, argumentos, "", sinPrivilegiosDeLectura);
}

}  // namespace marvek::test
