// The module windows that this build has, by class name. Each module's
// library registers its windows; the navigation opens only what is here and
// tells the operator plainly when a module is not in this build.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Ui.h"

namespace marvek {

class MainState;

using WindowFactory = std::function<std::unique_ptr<ui::Form>()>;

void RegisterModuleWindow(const std::string& windowClass, WindowFactory factory);
// Null when the window is not in this build.
const WindowFactory* FindModuleWindow(const std::string& windowClass);

// The signed-in main window's state: module windows open only from its
// ribbon. Throws std::logic_error when no session is open.
MainState& SignedInState();

// Registers a window whose constructor takes the signed-in state.
template <class W>
void RegisterStateWindow(const std::string& windowClass) {
  RegisterModuleWindow(windowClass, [] { return std::unique_ptr<ui::Form>(std::make_unique<W>(SignedInState())); });
}

}  // namespace marvek
