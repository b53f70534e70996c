// TfrmAsignarEmpleadosZA, "Asignar Usuarios a Zonas de Marvek": moves the
// ticked employees into the chosen access zone or out of it, and queues for
// every terminal of the zone what it has to receive. Both lists and every
// write keep to the operator's scope.
#pragma once

#include "ZoneAssignment.h"

namespace marvek::zkteco {

class TfrmAsignarEmpleadosZA : public ui::Form {
public:
  explicit TfrmAsignarEmpleadosZA(ZkHost host);

  ZoneAssignment zona;
};

}  // namespace marvek::zkteco
