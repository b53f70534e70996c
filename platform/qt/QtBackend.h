// The Qt back end proper (inside platform/qt only).
#pragma once

#include <QPixmap>
#include <memory>
#include <unordered_map>

#include "FormHost.h"
#include "ui/Backend.h"

namespace marvek::ui::qt {

// The one way pictures reach the clipboard (images, charts).
void PutOnClipboard(const QPixmap& picture);

class QtBackend : public Backend {
public:
  QtBackend();
  ~QtBackend() override;

  // The host of the form, built on first use; embedded in a tab page when the
  // form is a tabbed child.
  FormHost& HostOf(Form& form, QWidget* embedParent = nullptr);
  FormHost* FindHost(const Form& form) const;
  QWidget* WidgetOf(const Control& control) const;
  QWidget* ActiveWindow() const;
  // Window titles follow the captions of the tabbed children too.
  void RefreshTitles();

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
  bool OutputChart(const Chart& chart, ChartTarget target, const std::string& path) override;
  void ApplySkin(const Skin& skin) override;
  void CopyText(const std::string& text) override;
  bool CopyPicture(const Control& shown) override;
  void Beep() override;

private:
  std::unordered_map<const Form*, std::unique_ptr<FormHost>> hosts_;
};

}  // namespace marvek::ui::qt
