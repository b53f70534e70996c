// The copy of NOI's rows into this system's incidence catalogue,
// departments, positions and employees (with their terminal users). Each
// record is written in one transaction; existing keys are updated, new ones
// inserted. A key that two rows of the same table give (E0012 and 0012) is
// taken from the first and refused for the next; a record whose existence
// test fails is refused; a write that fails ends the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConexionNOI.h"
#include "Scope.h"

namespace marvek::payroll {

struct ResultadoImportacion {
  int importados = 0, rechazados = 0;
  std::vector<std::string> avisos;  // one per refused record
  std::string error;                // the failure that ended the run; empty when it ran to the end
  // "Fin del Proceso: N importados, M rechazados".
  std::string Resumen() const;
};

// Row i of n is about to be imported.
using Avance = std::function<void(int i, int n)>;

// The employee key of a NOI CLAVE: a leading letter is dropped ("E0012" and
// "0012" both give 12); 0 when what remains is not a number.
int ClaveEmpleadoNOI(const std::string& clave);

ResultadoImportacion ImportaFaltasNOI(soci::session& db, const TablaLeida& tabla, const Avance& avance);
ResultadoImportacion ImportaDepartamentosNOI(soci::session& db, const TablaLeida& tabla, const Avance& avance);
ResultadoImportacion ImportaPuestosNOI(soci::session& db, const TablaLeida& tabla, const Avance& avance);
// Only rows whose STATUS is exactly `status`; employees outside the
// operator's scope are refused. An existing terminal user keeps its card
// and password; an existing HIKVISION user is left as it is.
ResultadoImportacion ImportaEmpleadosNOI(soci::session& db, const TablaLeida& tabla, const std::string& status,
                                         const employees::OperatorScope& scope, const Avance& avance);

}  // namespace marvek::payroll
