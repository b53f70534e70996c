#include "Sound.h"

#include "Backend.h"

namespace marvek::ui {

void Beep() { CurrentBackend().Beep(); }

}  // namespace marvek::ui
