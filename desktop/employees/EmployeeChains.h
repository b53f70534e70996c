// Hand-backs of one employee that more than one picker performs: the
// opener's lookup followed by the reload of that employee's incidences or
// vacations, which runs even when the lookup refused the key.
#pragma once

#include "PickerContract.h"

namespace marvek::employees {

ChainEntry<int> TraeEmpleadoEntry(const char* opcion);
ChainEntry<int> TraeEmpleadoEIncidencias();
ChainEntry<int> TraeEmpleadoEVacaciones();

}  // namespace marvek::employees
