// Registers the windows that feed attendance besides the terminals with the main window's navigation.
#pragma once

namespace marvek {

void RegisterFeedingWindows();

}  // namespace marvek
