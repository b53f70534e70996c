// Builds the Qt widgets of one toolkit window from its controls, keeps
// them in step with the model through the controls' observers and hands
// the operator's doing back to the model. A window is a top-level widget,
// or a page of the main window's tabbed child area.
#pragma once

#include <QPointer>
#include <QWidget>
#include <unordered_map>
#include <vector>

#include "ui/Ui.h"

class QEventLoop;
class QMenu;
class QTabWidget;

namespace marvek::ui::qt {

class QtBackend;

class FormHost {
public:
  FormHost(QtBackend& backend, Form& form, QWidget* embedParent);
  ~FormHost();
  FormHost(const FormHost&) = delete;
  FormHost& operator=(const FormHost&) = delete;

  Form& GetForm() const { return form_; }
  QWidget* Window() const { return window_; }
  // What the tab shows of an embedded window: the window inside a scroll
  // area, so that a window larger than the tab scrolls instead of growing the
  // main window. The window itself when it is a window of its own.
  QWidget* Page() const { return embedded_ ? page_.data() : window_.data(); }
  QWidget* WidgetOf(const Control& control) const;
  bool Embedded() const { return embedded_; }

  void Show();
  void Hide();
  void RunModalLoop();
  void EndModalLoop();
  void UpdateTitle();

private:
  void Place();
  QWidget* Build(Control& control);
  void Fill(Control& container, QWidget* widget);
  void Watch(Control& control, QWidget* widget);
  void Sync(Control& control, Change change);
  void SyncLook(Control& control, QWidget* widget);
  void SyncContent(Control& control, QWidget* widget);
  void SyncChildren(Control& control, QWidget* widget);
  void ReloadGridSoon(Grid& grid, QWidget* widget, int delay);
  void Prune(Control& container, QWidget* widget);
  void AttachContextMenu(Control& control, QWidget* widget);
  void EmbedChildren(TabbedChildArea& area, QTabWidget* tabs);
  Form* ChildOfTab(TabbedChildArea& area, QTabWidget* tabs, int index) const;

  QtBackend& backend_;
  Form& form_;
  bool embedded_;
  QPointer<QWidget> window_;
  QPointer<QWidget> page_;
  std::unordered_map<const Control*, QWidget*> widgets_;
  std::vector<Control*> watched_;
  QEventLoop* loop_ = nullptr;
  bool syncing_ = false;
  bool placed_ = false;
};

// A toolkit menu as a Qt menu; its items click the model's items.
QMenu* BuildMenu(MenuItem& menu, QWidget* parent);

}  // namespace marvek::ui::qt
