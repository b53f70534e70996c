// The employees whose row lock the open transaction holds, with what it knows
// of their stored punches. While the lock is held no other program stores a
// punch of the employee, so once the transaction has read the minutes of the
// employee's stored punches over a stretch of time it answers for that
// stretch itself, noting each punch it stores. Both engines keep one for the
// transaction of their batch; whatever ends a lock (a commit, a rollback, a
// punch undone to its savepoint) must drop what is known with it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "DateTime.h"

namespace marvek {

class SentenciasPreparadas;

class EmpleadosTomados {
public:
  // Whether a punch of the employee is stored in the punch's minute; none when
  // the employee doesn't exist. The employee's first punch in the transaction
  // takes the lock and looks, in one round trip; a later one the transaction
  // can't answer reads the employee's stored minutes from desde to hasta,
  // which must hold the punch. Reads through s, inside the transaction, and
  // throws the database's error.
  std::optional<bool> BuscaChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada,
                                   const DateTime& desde, const DateTime& hasta);

  bool Tomado(int claveEmpleado) const { return empleados_.count(claveEmpleado) != 0; }
  // Whether a punch of the employee lies in the punch's minute; none when the transaction doesn't know.
  std::optional<bool> MinutoGuardado(int claveEmpleado, const DateTime& checada) const;
  // The transaction stored a punch of the employee.
  void Anota(int claveEmpleado, const DateTime& checada);
  // The employee's lock may be gone, or a write of its punches went unnoted.
  void Suelta(int claveEmpleado) { empleados_.erase(claveEmpleado); }
  // The transaction ended.
  void SueltaTodos() { empleados_.clear(); }

private:
  struct Conocido {
    std::set<DateTime> minutos;  // the starts of the minutes known to hold a punch
    std::vector<std::pair<DateTime, DateTime>> leidos;  // the stretches read, by the start of their first and last minute
  };
  void LeeMinutos(SentenciasPreparadas& s, Conocido& conocido, int claveEmpleado, const DateTime& desde,
                  const DateTime& hasta);

  std::map<int, Conocido> empleados_;
};

}  // namespace marvek
