// TfrmAsignarGrupos, "Asignar Grupos a Usuarios": puts the marked employees'
// terminal users into group mode with the chosen access group.
#pragma once

#include "AccessPickers.h"
#include "ProfileAssignment.h"

namespace marvek::zkteco {

class TfrmAsignarGrupos : public ui::Form, public GrupoOpener {
public:
  explicit TfrmAsignarGrupos(ZkHost host);

  ProfileAssignment lista;
  ui::NumberEdit* edClaveGrupo = nullptr;
  ui::Button* btnSeleccionarGrupo = nullptr;
  ui::Label* lblClaveGrupo = nullptr;  // the group that is applied
  ui::Label* lblDescripcionGrupo = nullptr;
  ui::Button* btnAplicaGrupos = nullptr;

  bool TraeGrupo(int claveGrupo) override;
  void btnAplicaGruposClick();
};

}  // namespace marvek::zkteco
