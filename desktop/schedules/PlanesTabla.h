// The attendance-plan tables as the plan window and its picker read and
// write them: the master, its dated shifts and its calendar group.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "KeyReferences.h"

namespace soci {
class session;
}

namespace marvek {

struct DetallePlan {
  DateTime Fecha;
  int ClaveHorario = 0;
  int ClaveCalendario = 0;
  std::string DescripcionCalendario;
};

struct PlanGuardado {
  int ClavePlan = 0;
  std::string DescripcionPlan;
  int DeteccionAutomatica = 0;
  DateTime Fecha;
  std::vector<DetallePlan> detalles;  // in the order of their ID
};

struct RanuraCalendario {
  int ClaveCalendario = 0;
  std::string DescripcionCalendario;
};

inline constexpr int kRanurasCalendario = 20;

// Throw on a database failure.
std::optional<PlanGuardado> LeePlan(soci::session& db, int clave);
std::vector<RanuraCalendario> LeeGrupoCalendario(soci::session& db, int clave);
std::vector<PlanGuardado> LeePlanes(soci::session& db);  // masters only

// Inside the caller's transaction: the master, its shifts numbered 1 to N,
// and, when detection is on, the 20 slots of the group in place of the old ones.
void GuardaPlan(soci::session& db, bool nuevo, const PlanGuardado& plan, const std::vector<RanuraCalendario>& ranuras);
// The rows that name a plan: the employees on it.
const std::vector<employees::KeyReference>& UsosDePlan();
// Deletes the plan with its dates and calendar group unless a row of UsosDePlan
// names it (checked by the delete itself); false when one does or the plan is gone.
bool SuprimePlan(soci::session& db, int clave);

}  // namespace marvek
