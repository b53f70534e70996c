// A punch batch of several employees over several days, as a terminal posts
// it, and what a stored batch must leave in the database: every punch once,
// and for every day with punches its attendance row.
#pragma once

#include <string>
#include <vector>

#include "DateTime.h"

namespace soci {
class session;
}

namespace marvek::test {

struct PunchBatch {
  std::vector<int> employees;
  std::vector<DateTime> days;
  // An entry at 08:00 and an exit at 17:00 of each employee on each day.
  std::string Body() const;
  long long Punches() const { return static_cast<long long>(employees.size() * days.size() * 2); }
  long long EmployeeDays() const { return static_cast<long long>(employees.size() * days.size()); }
};

// Employees numbered first..first+count-1, on days from tomorrow on, which the
// seed's attendance plan 1 covers.
PunchBatch MakePunchBatch(int firstEmployee, int employees, int days);
// Adds the batch's employees with attendance plan 1, in one transaction.
void AddBatchEmployees(soci::session& db, const PunchBatch& batch);

struct StoredBatch {
  long long punches = 0;           // rows of Checadas of the batch's employees
  long long distinctPunches = 0;   // of those, different employee and instant
  long long employeeDays = 0;      // employee-days with an attendance row
  long long daysWithoutRow = 0;    // employee-days with punches but no attendance row
};
StoredBatch ReadStoredBatch(soci::session& db, const PunchBatch& batch);

// The ATTLOG upload path of a terminal.
std::string AttlogPath(const std::string& serial);

}  // namespace marvek::test
