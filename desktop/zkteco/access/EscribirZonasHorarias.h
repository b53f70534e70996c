// TfrmEscribirZonasHorarias, "Propagar Zonas Horarias": the ticked zones of
// the catalogue written to the ticked terminals, each under its own key.
#pragma once

#include "CatalogueWriter.h"

namespace marvek::zkteco {

class TfrmEscribirZonasHorarias : public CatalogueWriter {
public:
  explicit TfrmEscribirZonasHorarias(ZkHost host);
};

}  // namespace marvek::zkteco
