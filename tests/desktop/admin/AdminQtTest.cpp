// The administration windows on real Qt widgets (offscreen platform): each
// opens from its ribbon button in the signed-in main window and leaves a
// screenshot beside the test.
#include <gtest/gtest.h>

#include <QApplication>

#include "AdminFixture.h"
#include "AdminWindows.h"
#include "MainMarvek.h"
#include "QtApplication.h"
#include "SignInSession.h"
#include "registry/Registry.h"
#include "support/QtModalShot.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// QApplication keeps references to argc and argv, so they must outlive it; globals do.
int argc = 1;
char program[] = "admin_qt_tests";
char* argv[] = {program, nullptr};

class AdminQtTest : public EmployeesDatabaseTest {
protected:
  // The members below already exist when this body runs. The registry folder is redirected into
  // the test's own directory first, and the administration windows are registered before any test
  // clicks a button that opens one.
  AdminQtTest() {
    SetRegistryFolder(dir_.File("config"));
    admin::RegisterAdminWindows();
    SignIn(session_.State());
    main_.Show();
  }
  // The redirection is global state, so it is undone here while dir_, a member of the base
  // fixture, still exists.
  ~AdminQtTest() override { ResetRegistryFolder(); }

  // Copies the connection and login that the base fixture prepared into the main window's own
  // state, then loads the user and connects. It is a separate void function because ASSERT macros
  // cannot be used in a constructor; a failure ends only this function, and the constructor still
  // shows the window.
  void SignIn(MainState& s) {
    s.gServer = state_.gServer;
    s.gDataBase = state_.gDataBase;
    s.gPort = state_.gPort;
    s.gLogin = state_.gLogin;
    s.gPassword = state_.gPassword;
    s.gAppPath = dir_.Path();
    s.TraeUsuario(s.gLogin);
    ASSERT_TRUE(s.ConnectDB());
  }

  static void Save(QWidget* widget, const std::string& name) { SaveCheckedScreenshot(widget, SCREENSHOT_DIR, name); }

  // A tabbed child opened from its ribbon button: its screenshot, then it closes.
  ui::Form* OpenChild(const char* button, const char* windowClass) {
    main_.Get<ui::Button>(button).Click();
    // Runs the pending Qt events raised by the click before the active child is read.
    QApplication::processEvents();
    ui::Form* child = main_.dxTabbedMDIManager->ActiveChild();
    // ASSERT needs a void function, so a missing child is recorded here and returned as null;
    // callers must check the pointer before using it.
    EXPECT_NE(child, nullptr) << button;
    if (child) {
      EXPECT_EQ(child->Name(), windowClass);
    }
    return child;
  }

  // Shoots the modal window of that caption once the click has shown it, then closes it.
  static void ShootModal(const std::string& name, const std::string& caption, const std::function<void()>& open) {
    // The qualifier is needed: the plain name would find this member, which hides the free
    // function of the same name.
    test::ShootModal(SCREENSHOT_DIR, name, caption, open);
  }

  // Declaration order matters: Qt needs the application object before any widget, so it precedes
  // main_ and is destroyed after it. session_ takes main_ and so comes last.
  ui::qt::QtApplication app{argc, argv};
  TfrmMainMarvek main_;
  SignInSession session_{main_};
};

}  // namespace

TEST_F(AdminQtTest, SystemUsersOpenFromTheRibbon) {
  ui::Form* child = OpenChild("btnUsuarios", "TfrmUsuariosSistema");
  ASSERT_NE(child, nullptr);
  // window() climbs from the named control to its top-level widget, so the screenshot shows the
  // whole window and not just the control.
  Save(Widget<QWidget>("pcUsuarios")->window(), "TfrmUsuariosSistema");
  ShootModal("TfrmSeleccionarUsuariosSistema", "Seleccionar Usuarios del Sistema",
             [&] { child->Find("btnSeleccionarUsuarios")->Click(); });
  // The child must not be touched after this; once the events have run, the manager is expected to
  // hold no children.
  child->Close();
  QApplication::processEvents();
  EXPECT_EQ(main_.dxTabbedMDIManager->ChildCount(), 0);
}

TEST_F(AdminQtTest, CompanyDataOpenFromTheRibbon) {
  ui::Form* child = OpenChild("btnEmpresa", "TfrmEmpresa");
  ASSERT_NE(child, nullptr);
  Save(Widget<QWidget>("gbDireccion")->window(), "TfrmEmpresa");
  ShootModal("TfrmSeleccionarEstados", "Seleccionar Estados", [&] { child->Find("btnSeleccionarEstado")->Click(); });
  child->Close();
  QApplication::processEvents();
}

TEST_F(AdminQtTest, ManualBackupOpensFromTheRibbon) {
  // Written before the click, into the folder that SignIn set as the application path.
  dir_.Write("Marvek.ini", "[Marvek]\r\nSkin=Blue\r\n");
  // This window is modal and not a tabbed child, so it is shot straight from the ribbon click
  // without OpenChild.
  ShootModal("TfrmRespaldoManual", "Respaldo Manual de la Base de Datos",
             [&] { main_.Get<ui::Button>("btnRespaldoManual").Click(); });
}

TEST_F(AdminQtTest, VacationRulesOpenFromTheMenu) {
  // OpenChild looks up a ui::Button, so windows reached through a menu item repeat its steps by
  // hand.
  main_.Get<ui::MenuItem>("mnuReglasVacaciones").Click();
  QApplication::processEvents();
  ui::Form* child = main_.dxTabbedMDIManager->ActiveChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Name(), "TfrmReglasVacacionales");
  Save(Widget<QWidget>("gcReglas")->window(), "TfrmReglasVacacionales");
  ShootModal("TfrmSeleccionarReglas", "Seleccionar Reglas de Vacaciones", [&] { child->Find("btnBuscaRegla")->Click(); });
  child->Close();
  QApplication::processEvents();
}

TEST_F(AdminQtTest, VacationsOpenFromTheMenu) {
  main_.Get<ui::MenuItem>("mnuVacaciones").Click();
  QApplication::processEvents();
  ui::Form* child = main_.dxTabbedMDIManager->ActiveChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Name(), "TfrmVacaciones");
  Save(Widget<QWidget>("pcVacaciones")->window(), "TfrmVacaciones");
  child->Close();
  QApplication::processEvents();
}

TEST_F(AdminQtTest, RuleAssignmentOpensFromTheMenu) {
  main_.Get<ui::MenuItem>("mnuAsignacionVacaciones").Click();
  QApplication::processEvents();
  ui::Form* child = main_.dxTabbedMDIManager->ActiveChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Name(), "TfrmAsignarReglasDeVacaciones");
  // The list stays empty until a filter or a refresh, so without this click the screenshot would
  // show no rows.
  child->Find("btnRefresh")->Click();
  QApplication::processEvents();
  Save(Widget<QWidget>("gcRegistros")->window(), "TfrmAsignarReglasDeVacaciones");
  child->Close();
  QApplication::processEvents();
}
