// What a back end provides: real windows (Qt) or a scripted stand-in
// (headless tests). Windows never call it directly: they use Form,
// Dialogs.h and the controls; one back end is current at a time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Control.h"

namespace marvek::ui {

class Form;
class Menu;
class Chart;
enum class ChartTarget;
struct Skin;

enum class MessageKind { Plain, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRequest {
  MessageKind kind = MessageKind::Plain;
  std::string text;
  std::string title;
  Buttons buttons = Buttons::Ok;
  Answer defaultAnswer = Answer::Ok;
};

// "Archivos de Excel" with {"*.xls", "*.xlsx"}.
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::vector<FileFilter> filters;
  std::string folder;    // where it opens
  std::string fileName;  // proposed name (save)
};

class Backend {
public:
  virtual ~Backend() = default;

  virtual void ShowForm(Form& form) = 0;
  virtual void HideForm(Form& form) = 0;
  // Returns when EndModal is called for the form.
  virtual ModalResult RunModal(Form& form) = 0;
  virtual void EndModal(Form& form) = 0;
  // The form is going away: drop every reference to it and its controls.
  virtual void FormDestroyed(Form& form) = 0;
  virtual void PopupMenu(Menu& menu, const Control& below) = 0;

  // Runs until Quit.
  virtual void RunEventLoop() = 0;
  virtual void Quit() = 0;
  // Lets pending events run.
  virtual void ProcessMessages() = 0;
  // Runs the function on the window thread once the current event has been
  // handled; may be called from any thread.
  virtual void Post(std::function<void()> task) = 0;

  virtual Answer Message(const MessageRequest& request) = 0;
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // Opens a file or address with the desktop's program for it.
  virtual bool OpenDocument(const std::string& path) = 0;
  // Starts a program with an argument vector, without a shell, without waiting.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;

  virtual void ApplySkin(const Skin& skin) = 0;
  // Draws the chart and hands it to the target (a bitmap file at the path).
  virtual bool OutputChart(const Chart& chart, ChartTarget target, const std::string& path) = 0;

  // The clipboard (Clipboard.h): a text, or the picture a control shows; false when it shows none.
  virtual void CopyText(const std::string& text) = 0;
  virtual bool CopyPicture(const Control& shown) = 0;
  // The system's default sound (Sound.h).
  virtual void Beep() = 0;
};

// The current back end; CurrentBackend throws std::logic_error when none is set.
Backend& CurrentBackend();
Backend* CurrentBackendOrNull();

// Makes a back end current for its lifetime (restores the previous one).
class ScopedBackend {
public:
  explicit ScopedBackend(Backend& backend);
  ~ScopedBackend();
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
  Backend* previous_;
};

}  // namespace marvek::ui
