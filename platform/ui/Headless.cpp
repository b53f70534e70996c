#include "Headless.h"

#include <cstdio>
#include <algorithm>
#include <stdexcept>

#include "Containers.h"
#include "Form.h"
#include "Menu.h"
#include "Skins.h"

namespace marvek::ui {

HeadlessBackend::HeadlessBackend() : scope_(*this) {}

HeadlessBackend::~HeadlessBackend() { DeleteReleased(); }

void HeadlessBackend::AnswerMessages(std::initializer_list<Answer> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void HeadlessBackend::AnswerFileDialog(std::optional<std::string> path) { fileAnswers_.push_back(std::move(path)); }

void HeadlessBackend::OnModal(std::function<void(Form&)> script) { modalScripts_.push_back(std::move(script)); }

std::vector<std::string> HeadlessBackend::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages_) texts.push_back(m.request.text);
  return texts;
}

void HeadlessBackend::Require(const Control& control) const {
  if (!control.IsUsable())
    throw std::logic_error("el control " + control.Name() + " no está visible o no está habilitado");
}

// Between two actions of the operator the event loop would run posted work.
void HeadlessBackend::AfterAction() { ProcessMessages(); }

void HeadlessBackend::Click(Control& control) {
  Require(control);
  control.Click();
  AfterAction();
}

void HeadlessBackend::DoubleClick(Control& control) {
  Require(control);
  if (control.OnDblClick) control.OnDblClick();
  AfterAction();
}

void HeadlessBackend::MouseDown(Control& control) {
  Require(control);
  if (control.OnMouseDown) control.OnMouseDown();
  AfterAction();
}

void HeadlessBackend::MouseUp(Control& control) {
  Require(control);
  if (control.OnMouseUp) control.OnMouseUp();
  AfterAction();
}

void HeadlessBackend::Type(Edit& edit, const std::string& text) {
  Require(edit);
  if (edit.ReadOnly()) throw std::logic_error("el control " + edit.Name() + " es de solo lectura");
  edit.SetText(text);
  AfterAction();
}

void HeadlessBackend::Type(Memo& memo, const std::string& text) {
  Require(memo);
  if (memo.ReadOnly()) throw std::logic_error("el control " + memo.Name() + " es de solo lectura");
  memo.SetText(text);
  AfterAction();
}

void HeadlessBackend::Type(NumberEdit& edit, double value) {
  Require(edit);
  edit.SetValue(value);
  AfterAction();
}

void HeadlessBackend::PressEnter(Edit& edit) {
  Require(edit);
  // An edit without its own Enter handler leaves the key to the window's default button.
  if (edit.OnEnterKey) edit.OnEnterKey();
  else if (Form* form = edit.OwnerForm())
    if (Button* button = form->DefaultButton()) button->Click();
  AfterAction();
}

void HeadlessBackend::PressEnter(NumberEdit& edit) {
  Require(edit);
  if (edit.OnEnterKey) edit.OnEnterKey();
  AfterAction();
}

void HeadlessBackend::Toggle(CheckBox& box) {
  Require(box);
  box.SetChecked(!box.Checked());
  box.Click();
  AfterAction();
}

void HeadlessBackend::Choose(ItemList& list, int index) {
  Require(list);
  if (index < 0 || index >= static_cast<int>(list.Items().size()))
    throw std::logic_error("la lista " + list.Name() + " no tiene el elemento " + std::to_string(index));
  list.SetItemIndex(index);
  AfterAction();
}

void HeadlessBackend::DoubleClickItem(ListBox& list, int index) {
  Choose(list, index);
  if (list.OnDblClick) list.OnDblClick();
  AfterAction();
}

void HeadlessBackend::ChooseMenu(MenuItem& item) {
  Require(item);
  item.Click();
  AfterAction();
}

void HeadlessBackend::ChoosePage(PageControl& pages, int index) {
  Require(pages);
  if (!pages.SetActivePageIndex(index))
    throw std::logic_error("la página " + std::to_string(index) + " de " + pages.Name() + " no se puede elegir");
  AfterAction();
}

void HeadlessBackend::ClickCell(Grid& grid, int row, int column) {
  Require(grid);
  grid.UserClickCell(row, column);
  AfterAction();
}

void HeadlessBackend::DoubleClickRow(Grid& grid, int row) {
  Require(grid);
  grid.UserDoubleClickRow(row);
  AfterAction();
}

bool HeadlessBackend::EditCell(Grid& grid, int row, int column, Value value) {
  Require(grid);
  const bool edited = grid.UserEditCell(row, column, std::move(value));
  AfterAction();
  return edited;
}

void HeadlessBackend::Resize(Form& form, int width, int height) {
  form.UserResize(width, height);
  AfterAction();
}

void HeadlessBackend::CloseBox(Form& form) {
  form.UserClose();
  AfterAction();
}

void HeadlessBackend::ShowForm(Form& form) {
  if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end()) shown_.push_back(&form);
  form.Activated();
}

void HeadlessBackend::HideForm(Form& form) { Forget(form); }

void HeadlessBackend::Forget(Form& form) { shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end()); }

ModalResult HeadlessBackend::RunModal(Form& form) {
  ShowForm(form);
  if (!modalScripts_.empty()) {
    auto script = std::move(modalScripts_.front());
    modalScripts_.pop_front();
    script(form);
  }
  if (form.IsShown()) form.Close();
  if (form.IsShown()) {  // OnCloseQuery refused: nothing else can close it here
    Forget(form);
    throw std::logic_error("la ventana modal " + form.Name() + " no se cerró");
  }
  return form.Result();
}

void HeadlessBackend::EndModal(Form& form) { Forget(form); }

void HeadlessBackend::FormDestroyed(Form& form) { Forget(form); }

void HeadlessBackend::PopupMenu(Menu& menu, const Control&) { menus_.push_back(&menu); }

void HeadlessBackend::RunEventLoop() {
  quit_ = false;
  ProcessMessages();
}

void HeadlessBackend::Quit() { quit_ = true; }

// Runs what was pending on entry; work posted meanwhile waits for the next call.
void HeadlessBackend::ProcessMessages() {
  ++processed_;
  std::deque<std::function<void()>> pending;
  {
    std::lock_guard lock(postedMutex_);
    pending.swap(posted_);
  }
  for (auto& task : pending) task();
}

void HeadlessBackend::Post(std::function<void()> task) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(task));
}

Answer HeadlessBackend::Message(const MessageRequest& request) {
  Answer answer = request.defaultAnswer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  messages_.push_back({request, answer});
  return answer;
}

std::optional<std::string> HeadlessBackend::FileDialog(const FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  if (fileAnswers_.empty()) return std::nullopt;
  auto answer = std::move(fileAnswers_.front());
  fileAnswers_.pop_front();
  return answer;
}

void HeadlessBackend::SetWaitCursor(bool on) { waitDepth_ += on ? 1 : -1; }

bool HeadlessBackend::OpenDocument(const std::string& path) {
  documents_.push_back(path);
  return true;
}

bool HeadlessBackend::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  if (std::find(missing_.begin(), missing_.end(), program) != missing_.end()) return false;
  programs_.push_back({program, arguments});
  return true;
}

void HeadlessBackend::ApplySkin(const Skin& skin) { skin_ = skin.name; }

}  // namespace marvek::ui

namespace marvek::ui {

bool HeadlessBackend::OutputChart(const Chart& chart, ChartTarget target, const std::string& path) {
  charts_.push_back({target, path, chart.Title().empty() ? std::string() : chart.Title().front()});
  if (target != ChartTarget::BitmapFile) return true;
  // A one-pixel white bitmap: the file a test finds is a bitmap, not a picture of the bars.
  static const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                      0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0};
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bmp, 1, sizeof bmp, file) == sizeof bmp;
  return std::fclose(file) == 0 && ok;
}

}  // namespace marvek::ui
