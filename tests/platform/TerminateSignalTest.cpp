// SIGTERM on the real Qt back end (offscreen): the modal window open closes
// and the program's own way out runs on the window thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <csignal>

#include "QtApplication.h"
#include "TerminateSignal.h"
#include "ui/Ui.h"

using namespace marvek;

TEST(TerminateSignalTest, ClosesTheModalWindowThenRunsTheWayOut) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char program[] = "terminate_tests";
  char* argv[] = {program, nullptr};
  ui::qt::QtApplication application(argc, argv);

  ui::Form main("frmPrincipal");
  bool mainClosed = false;
  main.OnClose = [&](ui::CloseAction&) {
    mainClosed = true;
    ui::CurrentBackend().Quit();
  };
  main.Show();
  ui::qt::OnTerminateSignal([&main] { main.Close(); });

  ui::Form dialog("frmDialogo");
  ui::ModalResult dialogResult = ui::ModalResult::None;
  // Quits whatever happens, so a handler that never runs fails instead of hanging.
  QTimer::singleShot(10000, [] { QApplication::exit(1); });
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    dialogResult = dialog.ShowModal();
  });
  ui::CurrentBackend().RunEventLoop();

  EXPECT_EQ(dialogResult, ui::ModalResult::Cancel);
  EXPECT_TRUE(mainClosed);
  EXPECT_FALSE(main.Visible());
}
