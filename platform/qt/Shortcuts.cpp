#include "Shortcuts.h"

#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace marvek::ui::qt {

namespace {

// Queued, as menu items are: the handler may open a modal window.
void Connect(QShortcut* shortcut, Control& target) {
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [shortcut, &target] {
    QTimer::singleShot(0, shortcut, [&target] {
      if (target.IsUsable()) target.Click();
    });
  });
}

void AttachItems(MenuItem& menu, QWidget* widget) {
  for (const auto& child : menu.Children()) {
    auto* item = dynamic_cast<MenuItem*>(child.get());
    if (!item) continue;
    AttachItems(*item, widget);
    if (item->Shortcut().empty()) continue;
    Connect(new QShortcut(KeysOf(item->Shortcut()), widget, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), *item);
    if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
  }
}

}  // namespace

QKeySequence KeysOf(const std::string& keys) {
  return QKeySequence(QString::fromStdString(keys), QKeySequence::PortableText);
}

void AttachAction(Action& action, QWidget* window) {
  if (action.Shortcut().empty()) return;
  Connect(new QShortcut(KeysOf(action.Shortcut()), window, nullptr, nullptr, Qt::WindowShortcut), action);
}

void AttachMenuShortcuts(Control& control, QWidget* widget) {
  if (Menu* menu = control.ContextMenu()) AttachItems(*menu, widget);
}

}  // namespace marvek::ui::qt
