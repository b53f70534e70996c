#include "AlcanceChecadas.h"

#include <soci/soci.h>

#include "ModuleWindow.h"

namespace marvek {

std::optional<std::string> AlcanceChecadas::Rechazo(int claveEmpleado) {
  if (auto it = leidos_.find(claveEmpleado); it != leidos_.end()) return it->second;
  std::optional<std::string> rechazo =
      "La clave de Empleado " + std::to_string(claveEmpleado) + " no ha sido registrada";
  soci::rowset<soci::row> rs =
      (db_.prepare << "Select ClaveDepartamento, ClavePuesto, ClaveSucursal, ClaveCentroDeCosto From Empleados "
                      "Where ClaveEmpleado = :ClaveEmpleado",
       soci::use(claveEmpleado, "ClaveEmpleado"));
  for (const soci::row& r : rs)
    rechazo = employees::EmployeeScopeRefusal(scope_, {IntAt(r, 0), IntAt(r, 1), IntAt(r, 2), IntAt(r, 3)});
  leidos_[claveEmpleado] = rechazo;
  return rechazo;
}

}  // namespace marvek
