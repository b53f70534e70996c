// The status line of a list picker: a list picker has no button that
// takes the row, so its status line says how a row is chosen.
#pragma once

#include "Control.h"

namespace marvek::ui {

class StatusBar;

inline constexpr const char* kPickHint = "Elija un renglón con doble clic o Enter";

// Adds the status line at the bottom of the picker.
StatusBar* AddPickHint(Control& picker);

}  // namespace marvek::ui
