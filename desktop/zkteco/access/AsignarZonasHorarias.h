// TfrmAsignarZonasHorarias, "Asignar Zonas Horarias a Usuarios": gives the
// marked employees' terminal users a personal profile of up to three time zones.
#pragma once

#include <array>

#include "AccessPickers.h"
#include "ProfileAssignment.h"

namespace marvek::zkteco {

class TfrmAsignarZonasHorarias : public ui::Form, public ZonaHorariaOpener {
public:
  explicit TfrmAsignarZonasHorarias(ZkHost host);

  struct Slot {
    ui::NumberEdit* edClaveZH = nullptr;
    ui::Button* btnSeleccionar = nullptr;
    ui::Label* lblClaveZH = nullptr;  // the zone that is applied
    ui::Label* lblDescripcionZH = nullptr;
  };
  ProfileAssignment lista;
  std::array<Slot, 3> slots;
  ui::Button* btnAplicaGrupos = nullptr;
  int NumZH = 1;

  bool TraeZH(int claveZH) override;
  void btnAplicaGruposClick();

private:
  void ClearSlot(Slot& slot);
};

}  // namespace marvek::zkteco
