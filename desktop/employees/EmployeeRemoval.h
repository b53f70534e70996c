// Removal of an employee with its history: the employee row, attendance
// days, punches, applied incidences, both terminal-user rows, the documents
// and the personnel pages, all in one transaction, so that a later employee
// with the same key inherits nothing. Serves the record window and the
// bulk tools.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace marvek {
class MainState;
}

namespace marvek::employees {

// The warning's lines, an empty line and the question.
std::string RemovalWarning(const std::string& question);

// The statements for one key inside the caller's transaction.
void DeleteEmployeeRows(soci::session& db, int clave);

// One transaction for one key; a failure is rolled back, logged and shown ("Error al actualizar los datos").
bool SuprimeEmpleado(MainState& state, int clave);

// Punches of the key ("Checadas"), and whether its ZKTeco user has a face or fingerprint template.
long long CountReg(MainState& state, int clave);
bool BiometricosZK(MainState& state, int clave);

// Bulk removal of the given keys: asks once, asks again for an employee with
// punches or templates, shows "Suprimiendo registro de empleado: i de n" with
// the list position, and stops between employees when cancelled() says so.
// Gives how many were removed.
struct BulkRemovalRow {
  int position = 0;  // in the list, from 0
  int clave = 0;
};
int SuprimeEmpleados(MainState& state, const std::vector<BulkRemovalRow>& rows, int listSize,
                     const std::function<bool()>& cancelled);

}  // namespace marvek::employees
