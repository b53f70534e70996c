// TfrmEscribirGrupos, "Propagar Grupos de Marvek": the ticked groups of the
// catalogue written to the ticked terminals (groups 1 to 99 on a colour
// screen, 1 to 5 otherwise; other numbers are left out).
#pragma once

#include "CatalogueWriter.h"

namespace marvek::zkteco {

class TfrmEscribirGrupos : public CatalogueWriter {
public:
  explicit TfrmEscribirGrupos(ZkHost host);
};

}  // namespace marvek::zkteco
