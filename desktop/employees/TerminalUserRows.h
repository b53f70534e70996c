// The employee's user rows for both terminal brands that the record window
// makes sure of: the ZKTeco row (UsuariosTerminal) and the HIKVISION row
// (HVUsuariosTerminal), each written in a transaction of its own.
#pragma once

#include <string>

namespace marvek {
class MainState;
}

namespace marvek::employees {

struct TerminalUserRowsResult {
  bool zkteco = true;
  bool hikvision = true;
  bool Ok() const { return zkteco && hikvision; }
};

// Inserts each missing row for the key (name and department as given); with
// renameHikvision an existing HIKVISION row takes the name. Every failure is
// logged; the result says which brand failed.
TerminalUserRowsResult AseguraUsuariosTerminal(MainState& state, int clave, const std::string& nombre,
                                               int claveDepartamento, bool renameHikvision);

// The box a failed result shows; empty when nothing failed.
std::string TerminalUserRowsFailure(const TerminalUserRowsResult& result);

}  // namespace marvek::employees
