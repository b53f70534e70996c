// What the windows that choose a time zone or an access group offer the
// pickers of those catalogues, and how they open them: the catalogue
// windows register their pickers here, so that a window opens whichever
// picker this build has and tells the operator when there is none.
#pragma once

#include <functional>
#include <string>

#include "Openers.h"
#include "PickerContract.h"
#include "ZkHost.h"

namespace marvek::zkteco {

class ZonaHorariaOpener : public virtual employees::PickerOpener {
public:
  virtual bool TraeZH(int claveZH) = 0;
};

class GrupoOpener : public virtual employees::PickerOpener {
public:
  virtual bool TraeGrupo(int claveGrupo) = 0;
};

// Opens the picker modally under the pressed control with the opener's name and hands back its result.
using ZonaHorariaPicker = std::function<employees::PickerResult(ZkHost& host, const std::string& opcion,
                                                                ZonaHorariaOpener& opener, const ui::Control* pressed)>;
using GrupoPicker = std::function<employees::PickerResult(ZkHost& host, const std::string& opcion,
                                                          GrupoOpener& opener, const ui::Control* pressed)>;

void SetZonaHorariaPicker(ZonaHorariaPicker picker);
void SetGrupoPicker(GrupoPicker picker);
// None when this build has no such picker.
const ZonaHorariaPicker* FindZonaHorariaPicker();
const GrupoPicker* FindGrupoPicker();

}  // namespace marvek::zkteco
