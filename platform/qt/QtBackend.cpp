#include "QtBackend.h"

#include "ChartView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include "Icons.h"
#include "QtApplication.h"
#include "ui/Process.h"

namespace marvek::ui::qt {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QColor ToQColor(const Colour& c) { return QColor(c.red, c.green, c.blue); }

QString FilterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters) {
    QStringList patterns;
    for (const auto& p : f.patterns) patterns << Q(p);
    parts << Q(f.description) + " (" + patterns.join(' ') + ")";
  }
  return parts.join(";;");
}

QMessageBox::StandardButton ToQt(Answer a) {
  switch (a) {
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Ok: break;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons ToQt(Buttons b) {
  switch (b) {
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok: break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(MessageKind k) {
  switch (k) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
    case MessageKind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

Answer FromQt(int button) {
  switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
  }
}

}  // namespace

QtBackend::QtBackend() = default;

QtBackend::~QtBackend() { hosts_.clear(); }

FormHost& QtBackend::HostOf(Form& form, QWidget* embedParent) {
  auto& host = hosts_[&form];
  if (!host) host = std::make_unique<FormHost>(*this, form, embedParent);
  return *host;
}

FormHost* QtBackend::FindHost(const Form& form) const {
  auto it = hosts_.find(&form);
  return it == hosts_.end() ? nullptr : it->second.get();
}

QWidget* QtBackend::WidgetOf(const Control& control) const {
  for (const auto& [form, host] : hosts_)
    if (QWidget* widget = host ? host->WidgetOf(control) : nullptr) return widget;
  return nullptr;
}

void QtBackend::RefreshTitles() {
  for (const auto& [form, host] : hosts_)
    if (host && !host->Embedded()) host->UpdateTitle();
}

QWidget* QtBackend::ActiveWindow() const { return QApplication::activeWindow(); }

// Activation comes from the window system (FormWindow), once per activation.
void QtBackend::ShowForm(Form& form) { HostOf(form).Show(); }

void QtBackend::HideForm(Form& form) {
  if (FormHost* host = FindHost(form)) host->Hide();
}

ModalResult QtBackend::RunModal(Form& form) {
  HostOf(form).RunModalLoop();
  return form.Result();
}

void QtBackend::EndModal(Form& form) {
  if (FormHost* host = FindHost(form)) host->EndModalLoop();
}

// The host leaves the table before it goes, since destroying its widgets
// may make other hosts look their children up.
void QtBackend::FormDestroyed(Form& form) {
  auto it = hosts_.find(&form);
  if (it == hosts_.end()) return;
  std::unique_ptr<FormHost> host = std::move(it->second);
  hosts_.erase(it);
  host.reset();
}

void QtBackend::PopupMenu(Menu& menu, const Control& below) {
  QWidget* anchor = WidgetOf(below);
  QMenu* popup = BuildMenu(menu, anchor);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
}

void QtBackend::RunEventLoop() { QApplication::exec(); }

// exit, not quit: quit first asks every window to close, and a window whose
// close the toolkit handles itself would cancel it.
void QtBackend::Quit() { QCoreApplication::exit(0); }

void QtBackend::ProcessMessages() { QApplication::processEvents(); }

void QtBackend::Post(std::function<void()> task) { QTimer::singleShot(0, qApp, std::move(task)); }

Answer QtBackend::Message(const MessageRequest& request) {
  QMessageBox box(ToQt(request.kind), Q(request.title), Q(request.text), ToQt(request.buttons), ActiveWindow());
  box.setDefaultButton(ToQt(request.defaultAnswer));
  return FromQt(box.exec());
}

std::optional<std::string> QtBackend::FileDialog(const FileDialogRequest& request) {
  QString path;
  switch (request.kind) {
    case FileDialogKind::Open:
      path = QFileDialog::getOpenFileName(ActiveWindow(), Q(request.title), Q(request.folder), FilterText(request.filters));
      break;
    case FileDialogKind::Save: {
      const QString start = request.fileName.empty() ? Q(request.folder) : Q(request.folder) + "/" + Q(request.fileName);
      path = QFileDialog::getSaveFileName(ActiveWindow(), Q(request.title), start, FilterText(request.filters));
      break;
    }
    case FileDialogKind::Folder:
      path = QFileDialog::getExistingDirectory(ActiveWindow(), Q(request.title), Q(request.folder));
      break;
  }
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void QtBackend::SetWaitCursor(bool on) {
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

bool QtBackend::OpenDocument(const std::string& path) {
  // A web address goes to the browser as it is; anything else is a file.
  const QString text = Q(path);
  const bool web = text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive);
  return QDesktopServices::openUrl(web ? QUrl(text) : QUrl::fromLocalFile(text));
}

bool QtBackend::OutputChart(const Chart& chart, ChartTarget target, const std::string& path) {
  return OutputChartPixmap(ChartPixmap(chart, WidgetOf(chart)), target, path);
}

bool QtBackend::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  return SpawnDetached(program, arguments);
}

void QtBackend::ApplySkin(const Skin& skin) {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QPalette palette;
  palette.setColor(QPalette::Window, ToQColor(skin.window));
  palette.setColor(QPalette::WindowText, ToQColor(skin.windowText));
  palette.setColor(QPalette::Base, ToQColor(skin.base));
  palette.setColor(QPalette::AlternateBase, ToQColor(skin.window));
  palette.setColor(QPalette::Text, ToQColor(skin.text));
  palette.setColor(QPalette::Button, ToQColor(skin.button));
  palette.setColor(QPalette::ButtonText, ToQColor(skin.buttonText));
  palette.setColor(QPalette::Highlight, ToQColor(skin.highlight));
  palette.setColor(QPalette::HighlightedText, ToQColor(skin.highlightText));
  palette.setColor(QPalette::ToolTipBase, ToQColor(skin.base));
  palette.setColor(QPalette::ToolTipText, ToQColor(skin.text));
  QApplication::setPalette(palette);
}

// The programs speak Spanish: Qt's own texts (standard buttons of boxes and
// file dialogs) come from Qt's Spanish translations.
struct QtApplication::Impl {
  Impl(int& argc, char** argv) : app(argc, argv), scope(backend) {
    QApplication::setQuitOnLastWindowClosed(false);
    if (translator.load(QLocale(QLocale::Spanish), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(&translator);
    AddSystemIconThemePaths();
  }
  QApplication app;
  QTranslator translator;
  QtBackend backend;
  ScopedBackend scope;
};

QtApplication::QtApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

QtApplication::~QtApplication() { DeleteReleased(); }

Backend& QtApplication::GetBackend() { return impl_->backend; }

}  // namespace marvek::ui::qt
