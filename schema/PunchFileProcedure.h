// P_R_ASISTENCIA, the procedure the punch-file window hands each record to:
// twelve inputs (employee key, punch time, punch type, verification, work
// code, serial, model, address, station and the three program ids). It
// stores a punch of an existing employee that is not stored yet, with the
// same columns as the calculation engine's punches, and notes it in
// KVChecadas under the run it came with; anything else stores nothing.
#pragma once

#include <string>
#include <vector>

namespace marvek::schema {

inline constexpr const char* kPunchFileProcedure = "P_R_ASISTENCIA";

std::string PunchFileProcedureDdl();
// The suite role may run it; it may read and write what it stores.
std::vector<std::string> GrantPunchFileProcedureDdl();

}  // namespace marvek::schema
