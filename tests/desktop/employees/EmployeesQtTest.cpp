// The catalogues and pickers on real Qt widgets (offscreen platform): each
// catalogue opens from its ribbon button in the signed-in main window, and
// a picker, the employee search and the employee filter show modally over
// it; each leaves a screenshot beside the test.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include "CataloguePickers.h"
#include "Departamentos.h"
#include "EmployeeWindows.h"
#include "EmployeesFixture.h"
#include "Expedientes.h"
#include "HerramientasEmpleados.h"
#include "FiltrarEmpleados.h"
#include "MainMarvek.h"
#include "QtApplication.h"
#include "RecordingOpener.h"
#include "SignInSession.h"
#include "registry/Registry.h"
#include "support/QtModalShot.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

int argc = 1;
char program[] = "employees_qt_tests";
char* argv[] = {program, nullptr};

// The table of a grid: the grid's widget holds the table and its navigator line.
QTableView* GridView(const char* grid) {
  QWidget* holder = Widget<QWidget>(grid);
  return holder ? holder->findChild<QTableView*>() : nullptr;
}

class EmployeesQtTest : public EmployeesDatabaseTest {
protected:
  EmployeesQtTest() { SetRegistryFolder(dir_.File("config")); }
  ~EmployeesQtTest() override { ResetRegistryFolder(); }

  // The session signed in as the fixture's state is, without the login window.
  void SignIn(MainState& s) {
    s.gServer = state_.gServer;
    s.gDataBase = state_.gDataBase;
    s.gPort = state_.gPort;
    s.gLogin = state_.gLogin;
    s.gPassword = state_.gPassword;
    s.TraeUsuario(s.gLogin);
    ASSERT_TRUE(s.ConnectDB());
  }

  static void Save(QWidget* widget, const std::string& name) { SaveCheckedScreenshot(widget, SCREENSHOT_DIR, name); }

  // Shoots the modal window of that caption once the action has shown it, then closes it; the
  // number of rows of its grid, if any.
  static int ShootModal(const std::string& windowClass, const std::string& caption, const char* grid,
                        const std::function<void()>& open) {
    int rows = -1;
    test::ShootModal(SCREENSHOT_DIR, windowClass, caption, open, [&] {
      if (grid)
        if (auto* view = GridView(grid)) rows = view->model()->rowCount();
    });
    return rows;
  }

  ui::qt::QtApplication app{argc, argv};
};

}  // namespace

TEST_F(EmployeesQtTest, EachCatalogueOpensFromItsRibbonButton) {
  AddEmployee({1, "Ana", "Pérez", "Gómez", 1});
  RegisterEmployeeWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignIn(session.State());
  main.Show();
  const struct {
    const char* button;
    const char* window;
    const char* grid;
  } catalogues[] = {{"btnDepartamentos", "TfraDepartamentos", "gcDepartamentos"},
                    {"btnPuestos", "TfraPuestos", "gcPuestos"},
                    {"btnSucursales", "TfraSucursales", "gcSucursales"},
                    {"btnCentrosDeCosto", "TfraCentrosDeCosto", "gcCentrosDeCosto"},
                    {"btnCatalogoIncidencias", "TfraCatalogoIncidencias", "gcCatalogoIncidencias"},
                    {"btnTipoDocumento", "TfrmTipoDocumento", "gcTipoDocumento"}};
  for (const auto& c : catalogues) {
    main.Get<ui::Button>(c.button).Click();
    QApplication::processEvents();
    ui::Form* child = main.dxTabbedMDIManager->ActiveChild();
    ASSERT_NE(child, nullptr) << c.button;
    EXPECT_EQ(child->Name(), c.window);
    auto* view = GridView(c.grid);
    ASSERT_NE(view, nullptr) << c.grid;
    if (std::string(c.window) != "TfraCentrosDeCosto") {
      EXPECT_GT(view->model()->rowCount(), 0) << c.grid;
    }
    Save(view->window(), c.window);
    if (std::string(c.window) == "TfraDepartamentos") {
      // The department picker and the employee search over the department window.
      auto& departamentos = dynamic_cast<TfraDepartamentos&>(*child);
      EXPECT_GT(ShootModal("TfrmSeleccionarDepartamentos", "Seleccionar Departamentos", "gcDepartamentos",
                           [&] { departamentos.padre.sbSelecciona->Click(); }),
                0);
      ShootModal("TfrmFiltrarPorEmpleado", "Buscar Empleado", nullptr, [&] { departamentos.btnFiltrarPorEmpleado->Click(); });
      RecordingOpener opener;
      opener.Filter.fClaveDepartamento = 2;
      ShootModal("TfrmFiltrarEmpleados", "Filtrar Empleados por...", nullptr, [&] { FiltrarEmpleados(session.State(), "Reproceso", opener); });
    }
    child->Close();
    QApplication::processEvents();
  }
  EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 0);
}

TEST_F(EmployeesQtTest, TheRecordShowsEachTabAndTheToolsTheirList) {
  AddEmployee({1, "Ana", "Pérez", "Gómez", 1});
  RegisterEmployeeWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignIn(session.State());
  main.Show();
  main.Get<ui::Button>("btnEmpleados").Click();
  QApplication::processEvents();
  auto* record = dynamic_cast<TfrmExpedientes*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->TraeEmpleado(1));
  QApplication::processEvents();
  QWidget* pages = Widget<QWidget>("pcExpediente");
  ASSERT_NE(pages, nullptr);
  for (int page = 0; page < record->pcExpediente->PageCount(); ++page) {
    record->pcExpediente->SetActivePageIndex(page);
    QApplication::processEvents();
    Save(pages->window(), "TfrmExpedientes-" + std::to_string(page + 1));
  }
  record->Close();
  QApplication::processEvents();

  main.Get<ui::Button>("btnHerramientasEmpleados").Click();
  QApplication::processEvents();
  auto* tools = dynamic_cast<TfrmHerramientasEmpleados*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(tools, nullptr);
  ASSERT_TRUE(tools->OpenDataEmpleados());
  QApplication::processEvents();
  auto* view = GridView("gcEmpleados");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->rowCount(), 1);
  Save(view->window(), "TfrmHerramientasEmpleados");
  tools->Close();
  QApplication::processEvents();
}
