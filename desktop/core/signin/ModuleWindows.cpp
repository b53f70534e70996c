#include "ModuleWindows.h"

#include <map>
#include <stdexcept>

#include "MainMarvek.h"

namespace marvek {
namespace {

std::map<std::string, WindowFactory>& Registry() {
  static std::map<std::string, WindowFactory> windows;
  return windows;
}

}  // namespace

void RegisterModuleWindow(const std::string& windowClass, WindowFactory factory) {
  Registry()[windowClass] = std::move(factory);
}

const WindowFactory* FindModuleWindow(const std::string& windowClass) {
  const auto it = Registry().find(windowClass);
  return it == Registry().end() ? nullptr : &it->second;
}

MainState& SignedInState() {
  TfrmMainMarvek* main = TfrmMainMarvek::Instance();
  if (!main || !main->State) throw std::logic_error("no hay una sesión abierta en la ventana principal");
  return *main->State;
}

}  // namespace marvek
