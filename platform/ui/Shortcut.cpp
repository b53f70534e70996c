#include "Shortcut.h"

#include <cctype>

#include "Controls.h"

namespace marvek::ui {

Action::Action(std::string name, std::string shortcut) : Control(std::move(name)), shortcut_(std::move(shortcut)) {}

Action* AddButtonKeys(Control& window, std::string name, std::string keys, Button& button) {
  auto* action = window.Add<Action>(std::move(name), std::move(keys));
  action->OnClick = [&button] {
    if (button.IsUsable()) button.Click();
  };
  return action;
}

bool SameKeys(std::string_view a, std::string_view b) {
  auto plain = [](std::string_view keys) {
    std::string out;
    for (char c : keys)
      if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string left = plain(a);
  return !left.empty() && left == plain(b);
}

}  // namespace marvek::ui
