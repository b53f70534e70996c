// The location lookups of the windows that take a department, position,
// branch, cost centre or attendance plan key into a confirmed-key group: key
// 0 clears the group; a key outside the operator's scope is refused and the
// group keeps what it showed; a found key is confirmed; an unknown key
// clears the group and says so. A failed read is logged and shown, and the
// group keeps what it showed.
#pragma once

#include <string>

#include "ConfirmedKey.h"
#include "Scope.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

struct LocationKind {
  const char* table;
  const char* keyColumn;
  const char* descriptionColumn;
  int OperatorScope::*scope;  // null: not restricted
  const char* refusal;        // followed by the operator's restriction
  const char* notFound;       // followed by the key and " no ha sido registrada"
};

extern const LocationKind kDepartamento;
extern const LocationKind kPuesto;
extern const LocationKind kSucursal;
extern const LocationKind kCentroDeCosto;
extern const LocationKind kPlan;

// The description of the key's row; empty optional when no such row. Throws on a failed read.
std::optional<std::string> ReadDescription(MainState& state, const LocationKind& kind, int key);

// The description of a vacation rule (its master row joined with its detail
// ordered by seniority, first row); empty optional when no such rule. Throws on a failed read.
std::optional<std::string> ReadReglaDescription(MainState& state, int claveRegla);

// The vacation-rule lookup of the employee windows: a found rule is
// confirmed; an unknown one is told and the group keeps what it showed; a
// failed read is logged.
bool TraeReglaVacacional(MainState& state, int claveRegla, ConfirmedKeyGroup& group);

// True when the key was found and confirmed. logModule names the window in the log line of a failed read.
bool TraeUbicacion(MainState& state, const LocationKind& kind, int key, ConfirmedKeyGroup& group,
                   const std::string& logModule);

}  // namespace marvek::employees
