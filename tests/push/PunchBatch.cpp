/*
 * Builds a punch batch for consecutive employee numbers and days, renders it as the tab-separated
 * text a terminal uploads, and counts what was stored for it. The employees are inserted and
 * committed on the caller's session, and the counts are read back by the batch's number range.
 */
#include "PunchBatch.h"

#include <soci/soci.h>

#include "Clock.h"

namespace marvek::test {

std::string PunchBatch::Body() const {
  std::string body;
  // Days form the outer loop, so lines run in date order, each employee's entry directly before
  // the exit: 2 employees over 3 days give 12 lines.
  for (const DateTime& day : days)
    for (int clave : employees)
      for (const char* time : {" 08:00:00\t0\t0", " 17:00:00\t1\t0"})
        body += std::to_string(clave) + "\t" + day.Format("yyyy-MM-dd") + time + "\t\t0\t0\t255\t36.5\n";
  return body;
}

PunchBatch MakePunchBatch(int firstEmployee, int employees, int days) {
  PunchBatch batch;
  for (int i = 0; i < employees; ++i) batch.employees.push_back(firstEmployee + i);
  // Counting from 1 leaves today out: days = 3 gives tomorrow and the two days after it.
  for (int d = 1; d <= days; ++d) batch.days.push_back(Today().AddDays(d));
  return batch;
}

void AddBatchEmployees(soci::session& db, const PunchBatch& batch) {
  db.begin();
  for (int clave : batch.employees)
    db << "INSERT INTO Empleados (ClaveEmpleado, Nombre, ClavePlan) VALUES (:C, 'Empleado de prueba', 1)",
        soci::use(clave, "C");
  db.commit();
}

StoredBatch ReadStoredBatch(soci::session& db, const PunchBatch& batch) {
  // The list must be non-empty, ascending and without gaps, because the queries count everything
  // between its ends.
  const int first = batch.employees.front(), last = batch.employees.back();
  StoredBatch stored;
  db << "SELECT COUNT(*), COUNT(DISTINCT ID || ' ' || Fecha) FROM Checadas WHERE ID BETWEEN :A AND :B",
      soci::use(first, "A"), soci::use(last, "B"), soci::into(stored.punches), soci::into(stored.distinctPunches);
  db << "SELECT COUNT(DISTINCT ClaveEmpleado || ' ' || Fecha) FROM Asistencia WHERE ClaveEmpleado BETWEEN :A AND :B",
      soci::use(first, "A"), soci::use(last, "B"), soci::into(stored.employeeDays);
  // The cast drops the time, so an entry and exit on one date count as one employee-day.
  db << "SELECT COUNT(*) FROM (SELECT DISTINCT c.ID, CAST(c.Fecha AS DATE) AS Dia FROM Checadas c "
        "WHERE c.ID BETWEEN :A AND :B) p WHERE NOT EXISTS (SELECT 1 FROM Asistencia a "
        "WHERE a.ClaveEmpleado = p.ID AND a.Fecha = p.Dia)",
      soci::use(first, "A"), soci::use(last, "B"), soci::into(stored.daysWithoutRow);
  db.commit();
  return stored;
}

std::string AttlogPath(const std::string& serial) {
  return "/iclock/cdata?SN=" + serial + "&table=ATTLOG&Stamp=9999";
}

}  // namespace marvek::test
