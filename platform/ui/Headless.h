// The back end that tests drive. It shows nothing: it records what a window
// showed (message boxes, file dialogs, menus popped up, documents opened,
// programs started, skins applied, clipboard copies, beeps), answers message boxes and file dialogs
// from queues the test fills, runs a script of the test for each modal
// window, runs posted work when the window lets pending events run, and
// acts as the operator does (click, type, choose, close), each
// action refused when the control is hidden or disabled, as on screen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "Chart.h"
#include "Containers.h"
#include "Controls.h"
#include "Grid.h"
#include "Menu.h"

namespace marvek::ui {

class HeadlessBackend : public Backend {
public:
  struct ShownMessage {
    MessageRequest request;
    Answer answer;
  };
  struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
  };

  // Becomes the current back end for its lifetime.
  HeadlessBackend();
  ~HeadlessBackend() override;

  // Answers of the next message boxes, in order; without one a box takes its default button.
  void AnswerMessages(std::initializer_list<Answer> answers);
  // Answers of the next file dialogs: a path, or nullopt for Cancel (also the default).
  void AnswerFileDialog(std::optional<std::string> path);
  // Scripts of the next modal windows, in order; each acts on the window
  // while it is shown. Without one a modal window closes as with its close box.
  void OnModal(std::function<void(Form&)> script);

  const std::vector<ShownMessage>& Messages() const { return messages_; }
  // The texts of the boxes shown, in order.
  std::vector<std::string> MessageTexts() const;
  void ClearMessages() { messages_.clear(); }
  const std::vector<FileDialogRequest>& FileDialogs() const { return fileDialogs_; }
  const std::vector<std::string>& OpenedDocuments() const { return documents_; }
  const std::vector<StartedProgram>& StartedPrograms() const { return programs_; }
  const std::vector<const Menu*>& PoppedMenus() const { return menus_; }
  // The charts handed out: the target, the path (bitmap files) and the title's first line.
  struct ChartOutputRecord {
    ChartTarget target;
    std::string path, title;
  };
  const std::vector<ChartOutputRecord>& ChartOutputs() const { return charts_; }
  // Windows shown now, modeless and modal, in the order they were shown.
  const std::vector<Form*>& ShownForms() const { return shown_; }
  const std::string& AppliedSkin() const { return skin_; }
  int WaitCursorDepth() const { return waitDepth_; }
  int ProcessMessagesCount() const { return processed_; }
  bool QuitRequested() const { return quit_; }
  // What went to the clipboard, in order: a text, or the picture a control
  // showed (the control's name; an image's bytes).
  struct ClipboardRecord {
    std::string text, control;
    std::vector<std::uint8_t> picture;
  };
  const std::vector<ClipboardRecord>& ClipboardHistory() const { return clipboard_; }
  int BeepCount() const { return beeps_; }
  // Starting a program fails for these names (a missing program).
  void SetMissingPrograms(std::vector<std::string> names) { missing_ = std::move(names); }

  // The operator's actions.
  void Click(Control& control);
  void DoubleClick(Control& control);
  // A mouse button held down on the control, then released.
  void MouseDown(Control& control);
  void MouseUp(Control& control);
  void Type(Edit& edit, const std::string& text);
  void Type(NumberEdit& edit, double value);
  void Type(Memo& memo, const std::string& text);
  // Enter in an edit: its own handler, else the window's default button.
  void PressEnter(Edit& edit);
  void PressEnter(NumberEdit& edit);
  void Toggle(CheckBox& box);
  void Choose(ItemList& list, int index);
  // A double click on a list item: selects it, then OnDblClick.
  void DoubleClickItem(ListBox& list, int index);
  void ChooseMenu(MenuItem& item);
  void ChoosePage(PageControl& pages, int index);
  void ClickCell(Grid& grid, int row, int column);
  void DoubleClickRow(Grid& grid, int row);
  bool EditCell(Grid& grid, int row, int column, Value value);
  void Resize(Form& form, int width, int height);
  // Keys pressed while the control has the keyboard focus: a shortcut of the
  // context menu of the control or of a parent, else an action of its window
  // (of a main window: the tabbed child in front first). Refused when the
  // control is hidden or disabled; false when nothing took the keys.
  bool PressKeys(Control& focus, const std::string& keys);
  // The window's close box.
  void CloseBox(Form& form);

  // Backend
  void ShowForm(Form& form) override;
  void HideForm(Form& form) override;
  ModalResult RunModal(Form& form) override;
  void EndModal(Form& form) override;
  void FormDestroyed(Form& form) override;
  void PopupMenu(Menu& menu, const Control& below) override;
  void RunEventLoop() override;
  void Quit() override;
  void ProcessMessages() override;
  void Post(std::function<void()> task) override;
  Answer Message(const MessageRequest& request) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
  void SetWaitCursor(bool on) override;
  bool OpenDocument(const std::string& path) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override;
  void ApplySkin(const Skin& skin) override;
  // Records the output; a bitmap file gets a small blank bitmap.
  bool OutputChart(const Chart& chart, ChartTarget target, const std::string& path) override;
  void CopyText(const std::string& text) override;
  bool CopyPicture(const Control& shown) override;
  void Beep() override;

private:
  void Require(const Control& control) const;
  void AfterAction();
  void Forget(Form& form);
  ScopedBackend scope_;
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> fileAnswers_;
  std::deque<std::function<void(Form&)>> modalScripts_;
  std::mutex postedMutex_;  // work is posted from other threads too
  std::deque<std::function<void()>> posted_;
  std::vector<ShownMessage> messages_;
  std::vector<FileDialogRequest> fileDialogs_;
  std::vector<std::string> documents_;
  std::vector<StartedProgram> programs_;
  std::vector<const Menu*> menus_;
  std::vector<ChartOutputRecord> charts_;
  std::vector<ClipboardRecord> clipboard_;
  int beeps_ = 0;
  std::vector<Form*> shown_;
  std::vector<std::string> missing_;
  std::string skin_;
  int waitDepth_ = 0, processed_ = 0;
  bool quit_ = false;
};

}  // namespace marvek::ui
