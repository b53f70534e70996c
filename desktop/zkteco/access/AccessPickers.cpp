/*
 * Keeps one registered picker per catalogue in a function-local static, created on first use, so
 * registration does not depend on static initialisation order. A later registration replaces the
 * earlier one.
 */
#include "AccessPickers.h"

namespace marvek::zkteco {
namespace {

ZonaHorariaPicker& ZoneSlot() {
  static ZonaHorariaPicker slot;
  return slot;
}
GrupoPicker& GroupSlot() {
  static GrupoPicker slot;
  return slot;
}

}  // namespace

void SetZonaHorariaPicker(ZonaHorariaPicker picker) { ZoneSlot() = std::move(picker); }
void SetGrupoPicker(GrupoPicker picker) { GroupSlot() = std::move(picker); }
// The pointer refers to the slot itself, so a later registration changes what it calls. An empty
// function counts as none.
const ZonaHorariaPicker* FindZonaHorariaPicker() { return ZoneSlot() ? &ZoneSlot() : nullptr; }
const GrupoPicker* FindGrupoPicker() { return GroupSlot() ? &GroupSlot() : nullptr; }

}  // namespace marvek::zkteco
