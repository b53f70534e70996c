// Key shortcuts on screen: a window's actions and the shortcuts of a
// control's context menu as Qt shortcuts.
#pragma once

#include <QKeySequence>
#include <string>

#include "ui/Menu.h"
#include "ui/Shortcut.h"

class QWidget;

namespace marvek::ui::qt {

QKeySequence KeysOf(const std::string& keys);
// The action runs while the window is the one in front (an embedded
// window: while it is shown, its tab the current one).
void AttachAction(Action& action, QWidget* window);
// The control's context menu items with shortcuts run while the control has
// the keyboard focus, which a click then gives it.
void AttachMenuShortcuts(Control& control, QWidget* widget);

}  // namespace marvek::ui::qt
