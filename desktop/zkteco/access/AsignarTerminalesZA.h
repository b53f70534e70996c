// TfrmAsignarTerminalesZA, "Asignar Terminales a Zonas de Marvek": moves the
// ticked network terminals into the chosen access zone or out of it.
#pragma once

#include "ZoneAssignment.h"

namespace marvek::zkteco {

class TfrmAsignarTerminalesZA : public ui::Form {
public:
  explicit TfrmAsignarTerminalesZA(ZkHost host);

  ZoneAssignment zona;
};

}  // namespace marvek::zkteco
