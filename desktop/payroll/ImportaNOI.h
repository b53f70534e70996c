// The copy of NOI's rows into this system's incidence catalogue,
// departments, positions and employees (with their terminal users), on the
// shared importer (two NOI keys E0012 and 0012 give one key: the second is refused).
#pragma once

#include <string>

#include "ConexionNOI.h"
#include "ImportaRegistros.h"
#include "Scope.h"

namespace marvek::payroll {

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
