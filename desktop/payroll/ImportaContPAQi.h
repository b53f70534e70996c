// The copy of CONTPAQi's employees (with their terminal users), departments,
// positions and incidence types into this system, on the shared importer.
#pragma once

#include <string>

#include "ImportaRegistros.h"
#include "Scope.h"

namespace soci {
class session;
}

namespace marvek::payroll {

// Only rows whose estadoempleado is exactly `status`; "A" and "R" store
// active employees, anything else dismissed ones. Employees outside the
// operator's scope are refused; an existing terminal user keeps its card
// and password.
ResultadoImportacion ImportaEmpleadosContPAQi(soci::session& db, const TablaLeida& tabla, const std::string& status,
                                              const employees::OperatorScope& scope, const Avance& avance);
ResultadoImportacion ImportaDepartamentosContPAQi(soci::session& db, const TablaLeida& tabla, const Avance& avance);
ResultadoImportacion ImportaPuestosContPAQi(soci::session& db, const TablaLeida& tabla, const Avance& avance);
// The kind: 4 (sanction) for the mnemonic "CAST", 0 otherwise and for "D" incidences.
ResultadoImportacion ImportaIncidenciasContPAQi(soci::session& db, const TablaLeida& tabla, const Avance& avance);

}  // namespace marvek::payroll
