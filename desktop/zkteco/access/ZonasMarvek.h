// TfrmZonasMarvek, "Zonas de Marvek": the catalogue of access zones on the
// catalogue-window pattern. Deleting a zone deletes its terminals and users
// with it, in one transaction, so no access outlives its zone.
#pragma once

#include "SimpleCatalogues.h"
#include "ZkHost.h"

namespace marvek::zkteco {

const employees::SimpleCatalogue& ZonasMarvekCatalogue();

class TfrmZonasMarvek : public employees::SimpleCatalogueWindow {
public:
  explicit TfrmZonasMarvek(ZkHost host) : SimpleCatalogueWindow(host.state, ZonasMarvekCatalogue()) {}

protected:
  std::vector<employees::SqlCommand> DependentDeletes(int claveZA) const override;
};

}  // namespace marvek::zkteco
