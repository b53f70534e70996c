// The headless back end's keyboard, clipboard and sound.
#include "Form.h"
#include "Headless.h"
#include "Shortcut.h"
#include "TabbedChildArea.h"

namespace marvek::ui {

namespace {

MenuItem* ItemWithKeys(MenuItem& menu, const std::string& keys) {
  for (const auto& child : menu.Children()) {
    auto* item = dynamic_cast<MenuItem*>(child.get());
    if (!item || !item->Visible() || !item->Enabled()) continue;
    if (item->Children().empty() && SameKeys(item->Shortcut(), keys)) return item;
    if (MenuItem* inner = ItemWithKeys(*item, keys)) return inner;
  }
  return nullptr;
}

Control* ActionWithKeys(Control& control, const std::string& keys) {
  for (const auto& child : control.Children()) {
    if (auto* action = dynamic_cast<Action*>(child.get()); action && SameKeys(action->Shortcut(), keys))
      return action->Enabled() ? action : nullptr;
    if (Control* found = ActionWithKeys(*child, keys)) return found;
  }
  return nullptr;
}

// The tabbed child in front takes the keys before its main window.
Control* WindowActionWithKeys(Form& form, const std::string& keys) {
  for (const auto& child : form.Children())
    if (auto* area = dynamic_cast<TabbedChildArea*>(child.get()); area && area->ActiveChild())
      if (Control* found = ActionWithKeys(*area->ActiveChild(), keys)) return found;
  return ActionWithKeys(form, keys);
}

// The main window whose tabbed child area holds the form, or null.
Form* MainWindowOf(const Form& child, const std::vector<Form*>& shown) {
  for (Form* form : shown)
    for (const auto& control : form->Children())
      if (auto* area = dynamic_cast<TabbedChildArea*>(control.get()))
        for (int i = 0; i < area->ChildCount(); ++i)
          if (&area->ChildAt(i) == &child) return form;
  return nullptr;
}

}  // namespace

bool HeadlessBackend::PressKeys(Control& focus, const std::string& keys) {
  Require(focus);
  Control* target = nullptr;
  for (Control* c = &focus; c && !target; c = c->Parent())
    if (c->ContextMenu()) target = ItemWithKeys(*c->ContextMenu(), keys);
  Form* form = focus.OwnerForm();
  if (!target && form) target = WindowActionWithKeys(*form, keys);
  // A tabbed child stands inside its main window: the main window's keys work there too.
  if (!target && form)
    if (Form* main = MainWindowOf(*form, shown_)) target = WindowActionWithKeys(*main, keys);
  if (target) target->Click();
  AfterAction();
  return target != nullptr;
}

void HeadlessBackend::CopyText(const std::string& text) { clipboard_.push_back({text, {}, {}}); }

bool HeadlessBackend::CopyPicture(const Control& shown) {
  const auto* image = dynamic_cast<const Image*>(&shown);
  if (image && image->Empty()) return false;
  clipboard_.push_back({{}, shown.Name(), image ? image->Data() : std::vector<std::uint8_t>{}});
  return true;
}

void HeadlessBackend::Beep() { ++beeps_; }

}  // namespace marvek::ui
