#include "Form.h"

#include <algorithm>
#include <vector>

#include "Backend.h"
#include "Controls.h"

namespace marvek::ui {

namespace {

std::vector<std::unique_ptr<Form>>& Adopted() {
  static std::vector<std::unique_ptr<Form>> forms;
  return forms;
}

std::vector<std::unique_ptr<Form>>& Released() {
  static std::vector<std::unique_ptr<Form>> forms;
  return forms;
}

}  // namespace

Form::Form(std::string className) : Control(std::move(className)) { SetVisible(false); }

Form::~Form() {
  if (OnDestroy) OnDestroy();
  if (Backend* backend = CurrentBackendOrNull()) backend->FormDestroyed(*this);
}

void Form::Show() {
  shown_ = true;
  SetVisible(true);
  CurrentBackend().ShowForm(*this);
  if (OnShow) OnShow();
}

void Form::Hide() {
  if (!shown_) return;
  shown_ = false;
  SetVisible(false);
  CurrentBackend().HideForm(*this);
}

ModalResult Form::ShowModal() {
  modal_ = true;
  result_ = ModalResult::None;
  shown_ = true;
  SetVisible(true);
  if (OnShow) OnShow();
  struct ModalFlag {
    bool& flag;
    ~ModalFlag() { flag = false; }
  } reset{modal_};
  const ModalResult result = CurrentBackend().RunModal(*this);
  if (result_ == ModalResult::None) result_ = result == ModalResult::None ? ModalResult::Cancel : result;
  return result_;
}

void Form::SetModalResult(ModalResult result) {
  result_ = result;
  if (modal_ && result != ModalResult::None && shown_) Close();
}

void Form::Close() {
  if (closing_ || !shown_) return;
  if (OnCloseQuery && !OnCloseQuery()) return;
  closing_ = true;
  CloseAction action = defaultClose_;
  if (OnClose) OnClose(action);
  closing_ = false;
  if (action == CloseAction::None) return;
  if (modal_ && result_ == ModalResult::None) result_ = ModalResult::Cancel;
  shown_ = false;
  SetVisible(false);
  if (modal_) CurrentBackend().EndModal(*this);
  else CurrentBackend().HideForm(*this);
  if (action == CloseAction::Free && releaser_) releaser_(*this);
}

void Form::PlaceBelow(const Control& control) {
  placement_ = Placement::BelowControl;
  anchor_ = &control;
}

namespace {
Button* FindDefault(Control& control) {
  if (auto* button = dynamic_cast<Button*>(&control); button && button->Default() && button->IsUsable()) return button;
  for (const auto& child : control.Children())
    if (Button* found = FindDefault(*child)) return found;
  return nullptr;
}
}  // namespace

Button* Form::DefaultButton() { return FindDefault(*this); }

void Form::SizeChanged() {
  if (OnResize) OnResize();
}

void Form::UserResize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void Form::Activated() {
  if (OnActivate) OnActivate();
}

Form* Adopt(std::unique_ptr<Form> form) {
  Form* raw = form.get();
  raw->SetReleaser([](Form& closing) {
    auto& forms = Adopted();
    auto it = std::find_if(forms.begin(), forms.end(), [&](const auto& f) { return f.get() == &closing; });
    if (it == forms.end()) return;
    DeleteLater(std::move(*it));
    forms.erase(it);
  });
  Adopted().push_back(std::move(form));
  return raw;
}

void DestroyAdopted(Form& form) {
  auto& forms = Adopted();
  auto it = std::find_if(forms.begin(), forms.end(), [&](const auto& f) { return f.get() == &form; });
  if (it == forms.end()) return;
  std::unique_ptr<Form> doomed = std::move(*it);
  forms.erase(it);
  doomed.reset();
}

void DeleteLater(std::unique_ptr<Form> form) {
  const bool first = Released().empty();
  Released().push_back(std::move(form));
  if (first)
    if (Backend* backend = CurrentBackendOrNull()) backend->Post(DeleteReleased);
}

void DeleteReleased() {
  // Destroying a window may release others; keep going until none is left.
  while (!Released().empty()) {
    auto batch = std::move(Released());
    Released().clear();
    batch.clear();
  }
}

}  // namespace marvek::ui
