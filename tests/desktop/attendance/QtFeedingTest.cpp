// The feeding windows on real Qt widgets (offscreen platform): after a real
// sign-in, the manual punches and the re-processing open from their ribbon
// buttons as tabbed children, the day adjustment as its openers show it, and
// a screenshot of each is saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

#include "AjusteDia.h"
#include "FeedingWindows.h"
#include "MainMarvek.h"
#include "QtApplication.h"
#include "QtSignInFixture.h"
#include "SignInSession.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class QtFeedingTest : public QtSignInFixture {};

void Screenshot(const char* control, const std::string& name) {
  auto* widget = Widget<QWidget>(control);
  ASSERT_NE(widget, nullptr);
  const QImage shot = widget->window()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
}

}  // namespace

TEST_F(QtFeedingTest, EachWindowOpensAfterSigningIn) {
  RegisterFeedingWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  QApplication::processEvents();

  const struct {
    const char* tab;
    const char* button;
    const char* window;
    const char* control;
  } windows[] = {{"tsAsistencia", "btnRegistroManual", "TfraRegistroManual", "cxChecadas"},
                 {"tsGerencial", "btnReproceso", "TfrmReproceso", "btnReprocesar"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.window);
    main.PageControlCA->SetActivePage(main.Tab(w.tab));
    QApplication::processEvents();
    auto* button = Widget<QAbstractButton>(w.button);
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
    ui::Form* active = main.dxTabbedMDIManager->ActiveChild();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Name(), w.window);
    Screenshot(w.control, w.window);
  }
  EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 2);

  TfrmAjusteDia ajuste(*main.State);
  ajuste.Show();
  QApplication::processEvents();
  Screenshot("cxDias", "TfrmAjusteDia");
  guard.Stop();
}
