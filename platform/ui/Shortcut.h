// Key shortcuts. An Action is a command of its window that the keyboard
// reaches, whether or not a button or menu item shows it: its shortcut runs
// OnClick while the window is the one in front (a tabbed child: while its
// tab is the current one). A menu item may carry a shortcut too
// (MenuItem::SetShortcut); a context menu's shortcuts work while its
// control has the keyboard focus. Keys are written "Ctrl+A", "F5", "Ctrl+Del".
#pragma once

#include <string>
#include <string_view>

#include "Control.h"

namespace marvek::ui {

class Action : public Control {
public:
  Action(std::string name, std::string shortcut);
  const std::string& Shortcut() const { return shortcut_; }

private:
  std::string shortcut_;
};

class Button;

// An action of the window that clicks the button while the button is usable.
Action* AddButtonKeys(Control& window, std::string name, std::string keys, Button& button);

// The same keys however they were spelled: "ctrl+a" and "Ctrl+A" match; empty never matches.
bool SameKeys(std::string_view a, std::string_view b);

}  // namespace marvek::ui
