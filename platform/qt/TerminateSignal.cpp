#include "TerminateSignal.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace marvek::ui::qt {

namespace {

// The signal handler may only write to a descriptor; the window thread reads it.
int gSignalPipe[2] = {-1, -1};
std::function<void()> gAction;

extern "C" void WriteSignalByte(int) {
  // The interrupted code must find errno as it left it.
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
  errno = savedErrno;
}

void CloseModalWindows() {
  // Each close ends one modal loop; a window that refuses to close stops the walk.
  for (int i = 0; i < 16; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->close()) return;
  }
}

void RunOnWindowThread() {
  char byte = 0;
  [[maybe_unused]] const ssize_t read = ::read(gSignalPipe[1], &byte, 1);
  CloseModalWindows();
  if (gAction) gAction();
}

}  // namespace

void OnTerminateSignal(std::function<void()> action) {
  gAction = std::move(action);
  if (gSignalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [] { RunOnWindowThread(); });
  struct sigaction terminate {};
  terminate.sa_handler = WriteSignalByte;
  sigemptyset(&terminate.sa_mask);
  terminate.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &terminate, nullptr);
}

}  // namespace marvek::ui::qt
