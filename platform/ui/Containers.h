// Containers: panels, group boxes and tab sets with their pages.
#pragma once

#include <functional>
#include <string>

#include "Control.h"

namespace marvek::ui {

// A plain area; with a caption and colours it serves as a colour sample.
class Panel : public Control {
public:
  explicit Panel(std::string name, Layout layout = Layout::Column);
};

class GroupBox : public Control {
public:
  GroupBox(std::string name, std::string caption, Layout layout = Layout::Column);
};

// One page of a tab set; its caption is the tab's text and hiding it hides the tab.
class TabSheet : public Control {
public:
  TabSheet(std::string name, std::string caption);
};

// The side of a tab set on which its tabs stand.
enum class TabPosition { Top, Bottom, Left, Right };
// The side as the programs store it: "Bottom", "Left", "Right"; any other word (none, "Top") is the top.
TabPosition TabPositionOfWord(const std::string& word);

class PageControl : public Control {
public:
  explicit PageControl(std::string name);
  TabSheet* AddPage(std::string name, std::string caption);
  int PageCount() const { return static_cast<int>(Children().size()); }
  TabSheet& Page(int index) const;
  // -1 when there are no pages.
  int ActivePageIndex() const { return active_; }
  TabSheet* ActivePage() const;
  // Selecting a hidden page or an index outside the pages is refused (false).
  bool SetActivePageIndex(int index);
  bool SetActivePage(const TabSheet& page);
  TabPosition Position() const { return position_; }
  void SetPosition(TabPosition position);
  std::function<void()> OnChange;

private:
  int active_ = -1;
  TabPosition position_ = TabPosition::Top;
};

}  // namespace marvek::ui
