#include "Containers.h"

namespace marvek::ui {

Panel::Panel(std::string name, Layout layout) : Control(std::move(name)) { SetLayout(layout); }

GroupBox::GroupBox(std::string name, std::string caption, Layout layout) : Control(std::move(name)) {
  SetCaption(std::move(caption));
  SetLayout(layout);
}

TabSheet::TabSheet(std::string name, std::string caption) : Control(std::move(name)) {
  SetCaption(std::move(caption));
}

PageControl::PageControl(std::string name) : Control(std::move(name)) {}

TabSheet* PageControl::AddPage(std::string name, std::string caption) {
  TabSheet* page = Add<TabSheet>(std::move(name), std::move(caption));
  if (active_ < 0) active_ = 0;
  return page;
}

TabSheet& PageControl::Page(int index) const { return static_cast<TabSheet&>(*Children().at(index)); }

TabSheet* PageControl::ActivePage() const { return active_ < 0 ? nullptr : &Page(active_); }

bool PageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= PageCount() || !Page(index).Visible()) return false;
  if (Assign(active_, index)) {
    Notify(Change::Content);
    if (OnChange) OnChange();
  }
  return true;
}

bool PageControl::SetActivePage(const TabSheet& page) {
  for (int i = 0; i < PageCount(); ++i)
    if (&Page(i) == &page) return SetActivePageIndex(i);
  return false;
}

TabPosition TabPositionOfWord(const std::string& word) {
  if (word == "Bottom") return TabPosition::Bottom;
  if (word == "Left") return TabPosition::Left;
  if (word == "Right") return TabPosition::Right;
  return TabPosition::Top;
}

void PageControl::SetPosition(TabPosition position) {
  if (Assign(position_, position)) Notify(Change::Look);
}

}  // namespace marvek::ui
