// Marvek3's start on real Qt widgets (offscreen platform): the login window
// comes first, the operator types the password and accepts, and only then
// the main window shows, with the brand tab and the modules of the rights.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "support/QtWidgets.h"
#include "MainMarvek.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "registry/Registry.h"

using namespace marvek;
using namespace marvek::test;

namespace {

int argc = 1;
char program[] = "signin_qt_tests";
char* argv[] = {program, nullptr};

using marvek::test::Widget;

class QtSignInTest : public SignInTest {
protected:
  QtSignInTest() {
    SetRegistryFolder(dir_.File("config"));
    UseProgramImages();
  }
  ~QtSignInTest() override { ResetRegistryFolder(); }
  ui::qt::QtApplication app{argc, argv};
};

}  // namespace

// The operator at the login: the eye held down shows the password, the
// keyboard starts in the first empty field (the password), and Enter in a
// field without its own Enter handling is the default button "Aceptar".
void OperatorSignsIn(const std::string& password, bool& eyeShowedPassword, std::string& focused) {
  auto* field = Widget<QLineEdit>("edPassword");
  auto* eye = Widget<QAbstractButton>("imgVePassword");
  if (!field || !eye) return;
  QWidget* focus = field->window()->focusWidget();  // the widget with the keyboard focus in the login
  if (!focus) return;
  focused = focus->objectName().toStdString();
  QTest::keyClicks(focus, QString::fromStdString(password));
  QTest::mousePress(eye, Qt::LeftButton);
  eyeShowedPassword = field->echoMode() == QLineEdit::Normal && field->text().toStdString() == password;
  QTest::mouseRelease(eye, Qt::LeftButton);
  eyeShowedPassword = eyeShowedPassword && field->echoMode() == QLineEdit::Password;
  QTest::keyClick(Widget<QLineEdit>("edServer"), Qt::Key_Return);
}

// A box that nobody answers must fail the test, not hang it.
class ModalGuard {
public:
  ModalGuard() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      else QCoreApplication::exit(1);
    });
    timer_.start(60000);
  }

private:
  QTimer timer_;
};

TEST_F(QtSignInTest, LoginShowsBeforeTheMainWindowWhichThenOffersTheModules) {
  TfrmMainMarvek main;
  SignInSession session(main);
  bool mainShownDuringLogin = true, eyeShowedPassword = false;
  std::string focused;
  QTimer::singleShot(0, [&] {
    mainShownDuringLogin = Widget<QWidget>("pnlTop") != nullptr;
    test::SaveScreenshot(Widget<QWidget>("edPassword")->window(), SCREENSHOT_DIR, "Marvek3-login");
    OperatorSignsIn(AdminPassword(), eyeShowedPassword, focused);
  });
  ModalGuard guard;
  ASSERT_TRUE(session.RunLogin());
  EXPECT_FALSE(mainShownDuringLogin);
  EXPECT_EQ(focused, "edPassword");
  EXPECT_TRUE(eyeShowedPassword);

  main.Show();
  QApplication::processEvents();
  auto* attendance = Widget<QTabWidget>("PageControlCA");
  ASSERT_NE(attendance, nullptr);
  EXPECT_TRUE(attendance->isTabVisible(4));   // ZKTeco, the brand of the settings
  EXPECT_FALSE(attendance->isTabVisible(5));  // Suprema
  EXPECT_NE(Widget<QAbstractButton>("btnEmpleados"), nullptr);  // on the first tab, with its right
  const QImage shot = attendance->window()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/Marvek3-after-login.png"));
}

// "Usuario" opens the login again, centred on the main window; closing it
// with its title-bar button leaves the program running on the open session.
TEST_F(QtSignInTest, ClosingTheSecondLoginKeepsTheProgramAndItsSession) {
  TfrmMainMarvek main;
  SignInSession session(main);
  bool eye = false;
  std::string focused;
  QTimer::singleShot(0, [&] { OperatorSignsIn(AdminPassword(), eye, focused); });
  ModalGuard guard;
  ASSERT_TRUE(session.RunLogin());
  const std::string login = session.State().gLogin;
  main.Show();
  QApplication::processEvents();
  QWidget* mainWindow = Widget<QWidget>("pnlTop")->window();

  bool secondLoginShown = false, centred = false, runningAfterClose = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      QWidget* login = Widget<QLineEdit>("edPassword") ? Widget<QLineEdit>("edPassword")->window() : nullptr;
      secondLoginShown = login != nullptr;
      if (!login) return;
      centred = (login->frameGeometry().center() - mainWindow->frameGeometry().center()).manhattanLength() <= 4;
      test::SaveScreenshot(mainWindow, SCREENSHOT_DIR, "Marvek3-second-login-main");
      login->close();  // the title-bar button
    });
    QTest::mouseClick(Widget<QAbstractButton>("dxBarButtonUsuario"), Qt::LeftButton);  // returns once the login closed
    QTimer::singleShot(0, [&] {
      runningAfterClose = mainWindow->isVisible() && session.State().Connected();
      mainWindow->close();  // the operator ends the program
    });
  });
  ui::CurrentBackend().RunEventLoop();
  EXPECT_TRUE(secondLoginShown);
  EXPECT_TRUE(centred);
  EXPECT_TRUE(runningAfterClose);
  EXPECT_EQ(session.State().gLogin, login);
}
