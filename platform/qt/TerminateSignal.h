// SIGTERM (what a desktop session's logout sends) handled on the window
// thread: the modal windows open close as Escape would, then the program's
// own way out runs. No Qt header is needed to use it.
#pragma once

#include <functional>

namespace marvek::ui::qt {

// Call once, after the QtApplication exists; a later call replaces the action.
void OnTerminateSignal(std::function<void()> action);

}  // namespace marvek::ui::qt
