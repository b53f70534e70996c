// Database rules a test adds to make some punches fail the way a real
// database refuses them: a row refused by a trigger, or a commit refused.
#pragma once

#include <string>

namespace soci {
class session;
}

namespace marvek::test {

// Every row of the employee inserted into that punch table (Checadas,
// ChecadasComedor) is refused; the message names "checada rechazada".
void RefusePunchesOf(soci::session& sql, const std::string& table, int employee);
// Every commit of a transaction that inserted a row of the employee into that
// table fails.
void FailCommitsWithPunchesOf(soci::session& sql, const std::string& table, int employee);

// Takes away the rules above for that table and employee.
void AcceptPunchesOf(soci::session& sql, const std::string& table, int employee);

}  // namespace marvek::test
