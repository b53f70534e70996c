#include "PickHint.h"

#include "StatusBar.h"

namespace marvek::ui {

StatusBar* AddPickHint(Control& picker) {
  auto* status = picker.Add<StatusBar>("stbPista", 1);
  status->SetPanelText(0, kPickHint);
  return status;
}

}  // namespace marvek::ui
