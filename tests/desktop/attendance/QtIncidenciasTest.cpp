// The incidence and attendance windows on real Qt widgets (offscreen
// platform): after a real sign-in, each module window opens from its ribbon
// button and each dialog modally, and a screenshot of it is saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTimer>

#include "AplicaIncidencia.h"
#include "AttendanceWindows.h"
#include "ChecadasPorEmpleado.h"
#include "MainMarvek.h"
#include "QtApplication.h"
#include "QtSignInFixture.h"
#include "SignInSession.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Takes the Qt windows through a real session and leaves a PNG of each in SCREENSHOT_DIR. The
// single test signs in as administrator, clicks three ribbon buttons in turn, checks which window
// became the active tab, and then shows three dialogs built on the main window's State. Both kinds
// of picture end in Save; the dialogs reach it through ShotOfModal and its timer. The main window
// has to outlive the dialogs, which are given its state by reference.
void Save(QWidget* widget, const std::string& name) {
  ASSERT_NE(widget, nullptr) << name;
  // Grabs the top-level window around the widget, so passing one grid is enough to picture the
  // whole window.
  const QImage shot = widget->window()->grab().toImage();
  EXPECT_FALSE(shot.isNull()) << name;
  shot.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
}

// Shows a dialog modally, saves its screenshot once it is up, and closes it.
void ShotOfModal(ui::Form& form, const std::string& name) {
  // The timer is set before ShowModal because that call returns only once the dialog is closed, so
  // the shot has to come from inside its event loop. A failed ASSERT in Save leaves only Save,
  // hence the second test of the pointer before closing.
  QTimer::singleShot(200, [name] {
    QWidget* modal = QApplication::activeModalWidget();
    Save(modal, name);
    if (modal) modal->close();
  });
  form.ShowModal();
}

class QtIncidenciasTest : public QtSignInFixture {};

}  // namespace

TEST_F(QtIncidenciasTest, EachWindowOpensAfterSigningIn) {
  RegisterAttendanceWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  QApplication::processEvents();

  const struct {
    const char* button;
    const char* window;
    const char* control;
  } windows[] = {{"btnIncidencias", "TfraAplicarIncidencias", "gcIncidenciasEmpleado"},
                 {"btnControlAsistencia", "TfraControlAsistencia", "gcRegistros"},
                 {"btnTarjetaDeAsistencia", "TfrmTarjetaDeAsistencia", "gcChecadas"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.window);
    main.PageControlCA->SetActivePage(main.Tab("tsAsistencia"));
    QApplication::processEvents();
    auto* button = Widget<QAbstractButton>(w.button);
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
    ui::Form* active = main.dxTabbedMDIManager->ActiveChild();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Name(), w.window);
    Save(Widget<QWidget>(w.control), w.window);
  }

  TfrmAplicaIncidencia aplica(*main.State);
  aplica.Opcion = "ControlAsistencia";
  aplica.TraeIncidencia(5, "", 0);
  ShotOfModal(aplica, "TfrmAplicaIncidencia");
  TfrmFiltrarPorIncidencia filtra(*main.State);
  ShotOfModal(filtra, "TfrmFiltrarPorIncidencia");
  TfrmChecadasPorEmpleado checadas(*main.State);
  checadas.lblClaveEmpleado->SetCaption("1");
  ShotOfModal(checadas, "TfrmChecadasPorEmpleado");
  guard.Stop();
  // The three module windows are still open as tabs; the dialogs shown after them add nothing to
  // the count.
  EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 3);
}
