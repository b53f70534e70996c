// The main window's tabbed child windows: each window added becomes a tab,
// stays until it is closed (closing frees it) and can be brought to the
// front. The tabs stand on one side of the area.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Containers.h"
#include "Control.h"

namespace marvek::ui {

class Form;

class TabbedChildArea : public Control {
public:
  explicit TabbedChildArea(std::string name);
  ~TabbedChildArea() override;

  // Takes the window as a new tab, shows it and brings it to the front.
  template <class T>
  T* Open(std::unique_ptr<T> form) {
    T* raw = form.get();
    Insert(std::move(form));
    return raw;
  }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Form& ChildAt(int index) const { return *children_.at(index); }
  // nullptr when there are no tabs.
  Form* ActiveChild() const;
  void BringToFront(Form& form);

  TabPosition Position() const { return position_; }
  void SetPosition(TabPosition position);

  // "[MainFormCaption] - [ChildFormCaption]" while a child is in front.
  std::string WindowCaption(const std::string& mainCaption) const;

  std::function<void()> OnChange;

private:
  void Insert(std::unique_ptr<Form> form);
  void Release(Form& form);
  std::vector<std::unique_ptr<Form>> children_;
  Form* active_ = nullptr;
  TabPosition position_ = TabPosition::Top;
};

}  // namespace marvek::ui
