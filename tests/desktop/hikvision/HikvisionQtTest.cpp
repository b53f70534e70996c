// The HIKVISION windows on real Qt widgets (offscreen platform), each opened
// as the operator does after a real sign-in with the HIKVISION brand: the
// registry as a tabbed child from its ribbon button (its eye shows the
// password only while the mouse holds it), the modal windows from theirs,
// the enrolment from the employee record's road and the terminal picker.
// Each window is saved as a screenshot.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <soci/soci.h>

#include "HVSeleccionarEstaciones.h"
#include "HikvisionEnroll.h"
#include "HikvisionWindows.h"
#include "MainMarvek.h"
#include "QtSignInFixture.h"
#include "Settings.h"
#include "SignInSession.h"
#include "support/QtModalShot.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class HikvisionQtTest : public QtSignInFixture {
protected:
  void AddRows() {
    auto db = Admin();
    const std::string stored = hikvision::CifraPassword("clave-admin");
    *db << "insert into HVTerminales (Estacion, Descripcion, Serial, Modelo, IP, Port, UserName, Password, Rostro, "
           "Huella, Card) values (1, 'Acceso norte', 'DS-K1T0001', 'DS-K1T', '127.0.0.91', 8000, 'admin', :pw, 1, 1, 1)",
        soci::use(stored);
    *db << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno) "
           "values (15, 'Ana', 'Ruiz', 'Paz')";
    *db << "update or insert into HVUsuariosTerminal (ID, IDMask, Nombre, Password, Card) "
           "values (15, '15', 'Ana Ruiz Paz', '', '15') matching (ID)";
    db->commit();
  }
};

}  // namespace

TEST_F(HikvisionQtTest, EachWindowOpensFromItsButtonAfterSigningIn) {
  Settings().SetInt("Marvek", "Marca", 0);
  hikvision::RegisterHikvisionWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard(60000);
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  AddRows();
  main.Show();
  main.PageControlCA->SetActivePage(main.Tab("tsHIKVISION"));
  QApplication::processEvents();

  auto* registry = Widget<QAbstractButton>("btnHVTerminales");
  ASSERT_NE(registry, nullptr);
  registry->click();
  QApplication::processEvents();
  ui::Form* child = main.dxTabbedMDIManager->ActiveChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Name(), "TfrmHVTerminales");
  auto* password = Widget<QLineEdit>("edPassword");
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->text().toStdString(), "clave-admin");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  QWidget* eye = Widget<QWidget>("imgVePassword");
  ASSERT_NE(eye, nullptr);
  QTest::mousePress(eye, Qt::LeftButton);
  EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
  QTest::mouseRelease(eye, Qt::LeftButton);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  SaveCheckedScreenshot(Widget<QWidget>("gcTerminales")->window(), SCREENSHOT_DIR, "TfrmHVTerminales");

  const struct {
    const char* button;
    const char* window;
    const char* caption;
    int firstGridRows;  // the terminals, the users, or the users read (none yet)
  } modals[] = {
      {"btnHVLecturaDeRegistros", "TfrmHVLecturaDeRegistros", "Lectura de Registros HIKVISION", 1},
      {"btnHVPropagar", "TfrmHVPropagar", "Hikvision. Propagar ", 1},
      {"btnLeerUserInfo", "TfrmHVLeerUserInfo", "HIKVISION. Leer datos e información biométrica", 0},
      {"btnHVSincronizar", "TfrmHVSincronizar", "Hikvision. Sincronizar", 1},
      {"btnHVOpenDoor", "TfrmHVOpenDoor", "Hikvision. Abrir Puerta", 1},
  };
  for (const auto& m : modals) {
    SCOPED_TRACE(m.window);
    auto* button = Widget<QAbstractButton>(m.button);
    ASSERT_NE(button, nullptr);
    int rows = -1;
    ShootModal(SCREENSHOT_DIR, m.window, m.caption, [&] { button->click(); }, [&] {
      if (auto* grid = QApplication::activeModalWidget()->findChild<QTableView*>()) rows = grid->model()->rowCount();
    });
    EXPECT_EQ(rows, m.firstGridRows);
  }

  ShootModal(SCREENSHOT_DIR, "TfrmHVEnroll", "Hikvision. Enrolando a Ana Ruiz Paz",
             [] { EXPECT_TRUE(employees::OpenHikvisionEnroll(15, "Ana Ruiz Paz")); });
  ShootModal(SCREENSHOT_DIR, "TfrmHVSeleccionarEstaciones", "Seleccionar Estaciones HIKVISION", [&] {
    hikvision::TfrmHVSeleccionarEstaciones picker(*main.State);
    picker.ShowModal();
  });
  guard.Stop();
}
