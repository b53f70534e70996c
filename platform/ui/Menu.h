// Menus: a pop-up or drop-down menu is a tree of items. A menu belongs to
// its form (add it as a child there) and is attached to a button as its
// drop-down or to a control as its context menu.
#pragma once

#include <string>

#include "Control.h"

namespace marvek::ui {

class MenuItem : public Control {
public:
  MenuItem(std::string name, std::string caption);
  // A sub-item; an item with sub-items opens a sub-menu.
  MenuItem* AddItem(std::string name, std::string caption);
  void AddSeparator();
  bool IsSeparator() const { return Caption() == "-"; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // Keys that choose the item ("Ctrl+C"), shown beside its caption (Shortcut.h).
  const std::string& Shortcut() const { return shortcut_; }
  void SetShortcut(std::string keys) { shortcut_ = std::move(keys); }

private:
  bool checked_ = false;
  std::string shortcut_;
};

class Menu : public MenuItem {
public:
  explicit Menu(std::string name);
};

}  // namespace marvek::ui
