// The feeding windows on real Qt widgets (offscreen platform): after a real
// sign-in, the manual punches and the re-processing open from their ribbon
// buttons as tabbed children, the day adjustment as its openers show it, and
// a screenshot of each is saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "AjusteDia.h"
#include "FeedingWindows.h"
#include "MainMarvek.h"
#include "QtApplication.h"
#include "QtSignInFixture.h"
#include "SignInSession.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

#include <string>
#include <vector>

using namespace marvek;
using namespace marvek::test;

namespace {

// Adds nothing to the sign-in fixture; the name only groups these tests.
class QtFeedingTest : public QtSignInFixture {};

// Saves the whole top-level window that holds the control, so a tabbed child appears inside the
// main window. A failed ASSERT leaves only this helper, and the test goes on.
void Screenshot(const char* control, const std::string& name) {
  auto* widget = Widget<QWidget>(control);
  ASSERT_NE(widget, nullptr);
  const QImage shot = widget->window()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
}

}  // namespace

TEST_F(QtFeedingTest, EachWindowOpensAfterSigningIn) {
  // The ribbon buttons can open these windows only after they are registered.
  RegisterFeedingWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  // Lets Qt handle the pending show and layout events before widgets are looked up or clicked.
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
    // The page that holds the button is made active first, as a user would have to do.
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
  // Opening the second window must not replace the first.
  EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 2);

  // The day adjustment has no ribbon button in this test, so it is built directly on the state
  // that the sign-in connected.
  TfrmAjusteDia ajuste(*main.State);
  ajuste.Show();
  QApplication::processEvents();
  Screenshot("cxDias", "TfrmAjusteDia");
  guard.Stop();
}

// "Registro Manual": a key typed and left with Tab, not Enter, is looked up
// when "Aplicar" uses it, as the employee record's key boxes are at save.
TEST_F(QtFeedingTest, RegistroManualReadsAKeyLeftWithTab) {
  {
    auto db = Admin();
    *db << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status) "
           "Values (41, 'Rosa', 'Luna', 'Sol', 0)";
    // Committed before the sign-in, so that the program's own connection finds employee 41.
    db->commit();
  }
  RegisterFeedingWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  QApplication::processEvents();
  std::vector<std::string> messages;
  QTimer answers;
  // A message box runs its own event loop and would hold the click that opened it. The timer still
  // fires inside that loop, notes the text and closes the box.
  QObject::connect(&answers, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      messages.push_back(box->text().toStdString());
      box->close();
    }
  });
  answers.start(20);
  main.PageControlCA->SetActivePage(main.Tab("tsAsistencia"));
  QApplication::processEvents();
  QTest::mouseClick(Widget<QAbstractButton>("btnRegistroManual"), Qt::LeftButton);
  QApplication::processEvents();
  auto* clave = Widget<QWidget>("edClaveEmpleado");
  ASSERT_NE(clave, nullptr);
  QTest::mouseClick(clave, Qt::LeftButton);
  // Selects whatever the box holds, so the typed 41 replaces it. Keys go to the focused widget,
  // which may be an editor inside the control.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "41");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Shows that Tab really left the box, so the key was never confirmed with Enter.
  EXPECT_FALSE(clave->hasFocus());
  QTest::mouseClick(Widget<QAbstractButton>("btnAplicar"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Widget<QLabel>("lblClaveEmpleado")->text().toStdString(), "41");
  EXPECT_NE(Widget<QLabel>("lblNombre")->text().toStdString().find("Rosa Luna"), std::string::npos);
  // Other messages are allowed, but this one would mean that "Aplicar" did not take the key from
  // the box.
  for (const std::string& m : messages) EXPECT_NE(m, "Seleccione un empleado");
  Screenshot("cxChecadas", "TfraRegistroManual-ClaveConTab");
}
