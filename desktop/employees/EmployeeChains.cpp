/*
 * Builds the chain entries that let a picker hand its chosen employee key back to the window that
 * opened it. The first takes its option name from the caller; the two combined ones fix their own
 * and run two opener calls in sequence.
 */
#include "EmployeeChains.h"

namespace marvek::employees {

ChainEntry<int> TraeEmpleadoEntry(const char* opcion) { return Calls<int>(opcion, &TraeEmpleadoOpener::TraeEmpleado); }

ChainEntry<int> TraeEmpleadoEIncidencias() {
  return Entry<IncidenciasPorEmpleadoOpener, int>("AplicarIncidencias",
                                                  [](IncidenciasPorEmpleadoOpener& o, const int& key) {
                                                    // The answer is kept before the reload, so the reply
                                                    // still reports the lookup's result.
                                                    const bool taken = o.TraeEmpleado(key);
                                                    o.OpenDataIncidenciasPorEmpleado(key);
                                                    return ReplyOf(taken);
                                                  });
}

ChainEntry<int> TraeEmpleadoEVacaciones() {
  return Entry<VacacionesPorEmpleadoOpener, int>("Vacaciones", [](VacacionesPorEmpleadoOpener& o, const int& key) {
    const bool taken = o.TraeEmpleado(key);
    o.OpenDataVacacionesPorEmpleado(key);
    return ReplyOf(taken);
  });
}

}  // namespace marvek::employees
