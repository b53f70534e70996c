// What the terminal windows use of the main window: its shared state (one
// connection, login, audit trail), panel 0 of its status bar, and the
// time-outs of the SDK objects they create, one per terminal operation.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "MainState.h"
#include "TCZKEM.h"

namespace marvek::zkteco {

struct ZkHost {
  MainState& state;
  std::function<void(const std::string&)> status;  // panel 0 of the main window's status bar
  zkem::Timeouts timeouts{};

  void Status(const std::string& text) const {
    if (status) status(text);
  }
  std::unique_ptr<zkem::TCZKEM> NewSdk() const {
    auto sdk = std::make_unique<zkem::TCZKEM>();
    sdk->SetTimeouts(timeouts);
    return sdk;
  }
};

// The host of the running main window; throws when there is no signed-in main window.
ZkHost MainWindowZkHost();

// Adds the terminal windows of this library to the module windows of the build.
void RegisterZktecoWindows();

}  // namespace marvek::zkteco
