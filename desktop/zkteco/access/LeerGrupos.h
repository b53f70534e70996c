// TfrmLeerGrupos, "Leer Grupos de Marvek de una terminal": the access groups
// one terminal holds (1 to 99 on a colour screen, 1 to 5 otherwise), stored
// in the catalogue for the ticked rows (the zones replaced, a catalogue
// description kept).
#pragma once

#include "CatalogueReader.h"

namespace marvek::zkteco {

class TfrmLeerGrupos : public CatalogueReader {
public:
  explicit TfrmLeerGrupos(ZkHost host);
};

// "3:4:12" as the three zones; none with fewer than three pieces. Blanks stay inside a piece; one that is not a number counts 0.
std::optional<std::array<int, 3>> GroupZonesOfText(const std::string& text);

}  // namespace marvek::zkteco
