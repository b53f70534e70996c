// The list reports, the custom queries and the personnel-file report on real
// Qt widgets (offscreen platform): after a real sign-in each opens from its
// ribbon entry as a tabbed child with its own widgets, and a screenshot of
// each is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTableView>

#include "ListasCatalogo.h"
#include "MainMarvek.h"
#include "Navigation.h"
#include "QtApplication.h"
#include "ReportsWindows.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "registry/Registry.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

int argc = 1;
char program[] = "report_lists_qt_tests";
char* argv[] = {program, nullptr};

class ListasQtTest : public SignInTest {
 protected:
  ListasQtTest() { SetRegistryFolder(dir_.File("config")); }
  ~ListasQtTest() override { ResetRegistryFolder(); }
  ui::qt::QtApplication app{argc, argv};
};

struct Ventana {
  std::string entrada;  // the ribbon button or menu entry
  std::string clase;
  std::string control;  // a widget the window shows
};

std::vector<Ventana> Ventanas() {
  std::vector<Ventana> v = {
      {"btnConsultas", "TfrmConsultasPersonalizadas", "mmSQL"},
      {"mnuChecadas", "TfraReporteChecadas", "gcRegistros"},
      {"mnuReporteComedor", "TfraReporteChecadasComedor", "gcRegistros"},
      {"mnuReporteFotos", "TfrmReporteFotos", "gcRegistros"},
      {"mnuReporteEmpleados", "TfrmReporteEmpleados", "gcRegistros"},
      {"mnuReporteEmpleadosAbreviado", "TfrmReporteEmpleadosAbreviado", "gcRegistros"},
      {"mnuReporteVacaciones", "TfrmReporteVacaciones", "gcRegistros"},
      {"mnuResumenVacaciones", "TfrmResumenVacaciones", "gcRegistros"},
      {"mnuExpediente", "TfrmReporteExpedientePorEmpleado", "imgFotoActiva"},
  };
  for (const reports::MiembroCatalogo& m : reports::MiembrosCatalogo()) {
    for (const NavEntry& e : NavigationTable())
      if (e.window && m.lista.windowClass == e.window) v.push_back({e.control, e.window, "gcRegistros"});
  }
  return v;
}

TEST_F(ListasQtTest, EachWindowOpensFromItsEntryAndIsShot) {
  reports::RegisterReportsWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  QApplication::processEvents();
  const std::vector<Ventana> ventanas = Ventanas();
  ASSERT_EQ(ventanas.size(), 9u + reports::MiembrosCatalogo().size());
  for (const Ventana& v : ventanas) {
    SCOPED_TRACE(v.clase);
    const NavEntry* entry = FindNavEntry(v.entrada);
    ASSERT_NE(entry, nullptr);
    // The entry's tab in front where it is a tab of the attendance set; the
    // entries of the other set's menus open without it.
    main.PageControlCA->SetActivePage(main.Tab(entry->tab));
    QApplication::processEvents();
    ui::Control* control = main.Find(v.entrada);
    ASSERT_NE(control, nullptr);
    control->Click();
    QApplication::processEvents();
    ui::Form* active = main.dxTabbedMDIManager->ActiveChild();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Name(), v.clase);
    EXPECT_EQ(active->Caption().empty(), false);
    QWidget* widget = Widget<QWidget>(v.control.c_str());
    ASSERT_NE(widget, nullptr);
    const QImage shot = widget->window()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + v.clase + ".png"));
    active->Close();
    QApplication::processEvents();
  }
  guard.Stop();
}

}  // namespace
