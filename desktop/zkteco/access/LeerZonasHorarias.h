// TfrmLeerZonasHorarias, "Leer Zonas Horarias de una Terminal": the time
// zones 1 to 50 that one terminal holds, stored in the catalogue for the
// ticked rows (the week replaced, a catalogue description kept).
#pragma once

#include "CatalogueReader.h"

namespace marvek::zkteco {

inline constexpr int kTerminalTimeZones = 50;

class TfrmLeerZonasHorarias : public CatalogueReader {
public:
  explicit TfrmLeerZonasHorarias(ZkHost host);
};

}  // namespace marvek::zkteco
