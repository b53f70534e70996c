// The planning windows on real Qt widgets (offscreen platform): after a real
// sign-in, each opens from its ribbon button as a tabbed child, and a
// screenshot of it is saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QTest>

#include "AttendanceWindows.h"
#include "MainMarvek.h"
#include "QtApplication.h"
#include "SchedulesWindows.h"
#include "QtSignInFixture.h"
#include "SignInSession.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class QtPlanningTest : public QtSignInFixture {};

}  // namespace

TEST_F(QtPlanningTest, EachWindowOpensFromTheRibbonAfterSigningIn) {
  RegisterAttendanceWindows();
  RegisterSchedulesWindows();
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
    const char* grid;  // a control of the window, to find its widgets by
  } windows[] = {{"tsAsistencia", "btnPeriodos", "TfraPeriodos", "gcPeriodos"},
                 {"tsCalendarios", "btnHorarios", "TfraHorarios", "gcHorarios"},
                 {"tsCalendarios", "btnCalendarioDeAsistencia", "TfraCalendarios", "cxDias"},
                 {"tsCalendarios", "btnPlanDeAsistencia", "TfraPlanAsistencia", "gcPlanAsistencia"},
                 {"tsCalendarios", "btnFestivos", "TfraFestivos", "cxFestivos"}};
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
    auto* widget = Widget<QWidget>(w.grid);
    ASSERT_NE(widget, nullptr);
    const QImage shot = widget->window()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + w.window + ".png"));
  }
  guard.Stop();
  EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 5);

  // The holidays open folded by year; a click on a year's header line opens it.
  auto* festivos = Widget<QWidget>("cxFestivos");
  ASSERT_NE(festivos, nullptr);
  auto* view = festivos->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  const int folded = view->model()->rowCount();
  ASSERT_GT(folded, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
  QApplication::processEvents();
  EXPECT_GT(view->model()->rowCount(), folded);
  EXPECT_EQ(view->columnSpan(0, 0), view->model()->columnCount());
  view->window()->grab().toImage().save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/TfraFestivos-open.png"));
}
