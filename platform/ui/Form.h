// A window. Window classes derive from Form, build their controls in the
// constructor, bind the handlers to their own methods and end the
// constructor by calling their FormCreate. A form is shown modeless
// (Show), modally (ShowModal, which returns when it closes) or as a tabbed
// child of the main window (TabbedChildArea). Close runs OnCloseQuery and
// OnClose; CloseAction::Free releases a child or an adopted window, which
// the toolkit then destroys once the current handler has returned.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Control.h"

namespace marvek::ui {

enum class CloseAction { None, Hide, Free };

// Where a window opens.
enum class Placement { Default, CentreScreen, CentreMainForm, BelowControl };

class Button;

class Form : public Control {
public:
  // The class name is the control name: "TfrmSelectSkins".
  explicit Form(std::string className);
  ~Form() override;

  void Show();
  void Hide();
  ModalResult ShowModal();
  // Asks OnCloseQuery, runs OnClose and hides, frees or keeps the window.
  void Close();

  bool IsModal() const { return modal_; }
  bool IsShown() const { return shown_; }
  ModalResult Result() const { return result_; }
  // A result other than None ends a modal window, as a button's result does.
  void SetModalResult(ModalResult result);

  // What Close does when OnClose leaves it: Hide, or Free for tabbed children.
  CloseAction DefaultCloseAction() const { return defaultClose_; }
  void SetDefaultCloseAction(CloseAction action) { defaultClose_ = action; }

  Placement WindowPlacement() const { return placement_; }
  const Control* PlacementAnchor() const { return anchor_; }
  void SetPlacement(Placement placement) { placement_ = placement; }
  // Top-left corner one pixel right of the control's left edge, on its bottom edge.
  void PlaceBelow(const Control& control);

  // The control that has the keyboard focus when the window shows.
  Control* ActiveControl() const { return activeControl_; }
  void SetActiveControl(Control* control) { activeControl_ = control; }
  // The usable button marked as the default, or nullptr.
  Button* DefaultButton();

  std::function<void()> OnShow;
  std::function<void()> OnActivate;
  std::function<void()> OnResize;
  std::function<bool()> OnCloseQuery;
  std::function<void(CloseAction&)> OnClose;
  // Runs as the window is destroyed; owners clear their references here.
  std::function<void()> OnDestroy;

  // The back end calls these for the operator's doing.
  void UserResize(int width, int height);
  void Activated();
  void UserClose() { Close(); }
  // Who releases this form when it closes with CloseAction::Free.
  void SetReleaser(std::function<void(Form&)> releaser) { releaser_ = std::move(releaser); }

protected:
  void SizeChanged() override;

private:
  bool modal_ = false, shown_ = false, closing_ = false;
  ModalResult result_ = ModalResult::None;
  CloseAction defaultClose_ = CloseAction::Hide;
  Placement placement_ = Placement::Default;
  const Control* anchor_ = nullptr;
  Control* activeControl_ = nullptr;
  std::function<void(Form&)> releaser_;
};

// Keeps a free-standing window alive until it closes with CloseAction::Free
// (a modeless dialog that frees itself), and returns it.
Form* Adopt(std::unique_ptr<Form> form);
// Destroys an adopted window at once (its owner goes away first).
void DestroyAdopted(Form& form);
// Destroys a released window once the current handler has returned.
void DeleteLater(std::unique_ptr<Form> form);
// Destroys the released windows now (back ends call it between events).
void DeleteReleased();

}  // namespace marvek::ui
