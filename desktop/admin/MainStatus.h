// Panel 0 of the main window's status bar, where module windows report the
// progress and end of their work.
#pragma once

#include <string>

namespace marvek::admin {

void ShowMainStatus(const std::string& text);

}  // namespace marvek::admin
