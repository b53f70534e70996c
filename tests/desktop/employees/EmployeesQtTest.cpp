// The catalogues and pickers on real Qt widgets (offscreen platform): each
// catalogue opens from its ribbon button in the signed-in main window, and
// a picker, the employee search and the employee filter show modally over
// it; each leaves a screenshot beside the test.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "CataloguePickers.h"
#include "Departamentos.h"
#include "EmployeeWindows.h"
#include "EmployeesFixture.h"
#include "DatosPersonales.h"
#include "Expedientes.h"
#include "FichaMedica.h"
#include "Organigrama.h"
#include "HerramientasEmpleados.h"
#include "FiltrarEmpleados.h"
#include "MainMarvek.h"
#include "QtApplication.h"
#include "RecordingOpener.h"
#include "SignInSession.h"
#include "registry/Registry.h"
#include "support/QtModalShot.h"
#include "support/QtWidgets.h"
#include "../workday/WidgetDriver.h"

using namespace marvek;
using namespace marvek::employees;
using namespace marvek::test;

namespace {

// Qt requires argc and argv to stay valid for as long as the application object lives. Every test
// builds its own application, so they sit at namespace scope, where they outlast each fixture. The
// null after the program name ends the array, as in a real main.
int argc = 1;
char program[] = "employees_qt_tests";
char* argv[] = {program, nullptr};

// The base is the database fixture and not EmployeesTest, because that one adds the headless back
// end and these tests draw real widgets. The base part (folder, database, signed-in state) is
// built first and destroyed last. The windows are locals of each test body, so they are gone
// before the application is.
class EmployeesQtTest : public EmployeesDatabaseTest {
protected:
  // The registry folder lies in the test's temporary folder, which the base class has already made
  // when this body runs. What a test writes there goes away with it.
  EmployeesQtTest() { SetRegistryFolder(dir_.File("config")); }
  // This body runs before the members and the base are destroyed, so the redirection ends while
  // the temporary folder still exists.
  ~EmployeesQtTest() override { ResetRegistryFolder(); }

  // The session signed in as the fixture's state is, without the login window.
  void SignIn(MainState& s) {
    // The connection values and credentials go in before TraeUsuario and ConnectDB are called, as
    // they replace what the login window would have supplied. ASSERT_TRUE compiles only in a
    // function returning void, which is why the helper hands nothing back.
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
    // The -1 marks a grid that was not asked for or not found, while 0 means an empty grid. A
    // check such as "greater than 0" therefore fails in both cases.
    int rows = -1;
    // The namespace is spelled out because this member function has the same name and would hide
    // the free one. The rows are counted in the callback, while the window is still open; its grid
    // may no longer exist once the call returns.
    test::ShootModal(SCREENSHOT_DIR, windowClass, caption, open, [&] {
      if (grid)
        if (auto* view = GridView(grid)) rows = view->model()->rowCount();
    });
    return rows;
  }

  // Declared in the derived class, the application is created after the database and the state and
  // destroyed before them. Qt permits one application object at a time, and one fixture per test
  // keeps to that.
  ui::qt::QtApplication app{argc, argv};
};

}  // namespace

// The test adds only an employee, so the rows expected in the catalogues come from the seeded
// database. All six catalogues go through the same steps: click, find the active child, check its
// name and grid, shoot it, close it.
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
    // Qt handles part of the work of showing and activating a window through queued events. They
    // are run here so that ActiveChild and the grid are looked up after the window has settled.
    QApplication::processEvents();
    ui::Form* child = main.dxTabbedMDIManager->ActiveChild();
    ASSERT_NE(child, nullptr) << c.button;
    EXPECT_EQ(child->Name(), c.window);
    auto* view = GridView(c.grid);
    ASSERT_NE(view, nullptr) << c.grid;
    // The cost centre grid only has to exist; no row is demanded of it.
    if (std::string(c.window) != "TfraCentrosDeCosto") {
      EXPECT_GT(view->model()->rowCount(), 0) << c.grid;
    }
    // window() climbs from the grid to its top-level window, so the picture shows the whole window
    // around the catalogue and not the bare grid.
    Save(view->window(), c.window);
    if (std::string(c.window) == "TfraDepartamentos") {
      // The department picker and the employee search over the department window.
      auto& departamentos = dynamic_cast<TfraDepartamentos&>(*child);
      // The click opens a modal window and returns only when that is closed, so it is passed as
      // the action and ShootModal does the closing. A missing grid would give -1 and fail this
      // check as an empty one does.
      EXPECT_GT(ShootModal("TfrmSeleccionarDepartamentos", "Seleccionar Departamentos", "gcDepartamentos",
                           [&] { departamentos.padre.sbSelecciona->Click(); }),
                0);
      // Without a grid name the result is -1 and is ignored; the gain here is the picture and the
      // proof that a window with this caption comes up.
      ShootModal("TfrmFiltrarPorEmpleado", "Buscar Empleado", nullptr, [&] { departamentos.btnFiltrarPorEmpleado->Click(); });
      RecordingOpener opener;
      // The department is set before the opener is handed to FiltrarEmpleados, so the filter is
      // already there when the window opens.
      opener.Filter.fClaveDepartamento = 2;
      ShootModal("TfrmFiltrarEmpleados", "Filtrar Empleados por...", nullptr, [&] { FiltrarEmpleados(session.State(), "Reproceso", opener); });
    }
    // Each catalogue is closed before the next click. Otherwise a button that opened nothing would
    // leave the previous child active, to be found in its place.
    child->Close();
    QApplication::processEvents();
  }
  // By now every child has been closed in its own round; one that refused to close would still be
  // counted.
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
  // The rest of the test needs a loaded employee, so a failed load ends it here instead of
  // yielding pictures of an empty record.
  ASSERT_TRUE(record->TraeEmpleado(1));
  QApplication::processEvents();
  QWidget* pages = Widget<QWidget>("pcExpediente");
  ASSERT_NE(pages, nullptr);
  // The number of tabs is asked of the record, so an added tab gets its picture without a change
  // here. File names count from 1: page index 0 is saved as TfrmExpedientes-1.
  for (int page = 0; page < record->pcExpediente->PageCount(); ++page) {
    record->pcExpediente->SetActivePageIndex(page);
    QApplication::processEvents();
    Save(pages->window(), "TfrmExpedientes-" + std::to_string(page + 1));
  }
  // The list picker shows its seven columns; the branch and cost centre ride along hidden.
  int shown = -1, rows = -1;
  test::ShootModal(
      SCREENSHOT_DIR, "TfrmSeleccionarEmpleados", "Seleccionar Empleados", [&] { record->sbSeleccionaEmpleado->Click(); },
      [&] {
        // The widgets are searched for inside the modal window, which keeps the search off those
        // of the record behind it.
        QWidget* modal = QApplication::activeModalWidget();
        auto* name = modal->findChild<QLineEdit*>("edNombre");
        // A failed ASSERT inside the lambda leaves only the lambda. The counters then keep their
        // starting value of -1, so the two checks after the call fail as well.
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "ana");
        // Enter starts the search. The name is typed in lower case and has to find "Ana".
        QTest::keyClick(name, Qt::Key_Return);
        QApplication::processEvents();
        auto* view = modal->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        rows = view->model()->rowCount();
        shown = 0;
        // The model's column count includes hidden columns, so each header section is asked
        // whether it shows. Only the visible ones add to the total.
        for (int c = 0; c < view->model()->columnCount(); ++c) shown += view->horizontalHeader()->isSectionHidden(c) ? 0 : 1;
      });
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(shown, 7);
  // The record is closed first, so that the active child looked up after the next click can only
  // be the tools window.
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
  // The only employee in the database is the one added at the start, hence one row.
  EXPECT_EQ(view->model()->rowCount(), 1);
  Save(view->window(), "TfrmHerramientasEmpleados");
  tools->Close();
  QApplication::processEvents();
}

TEST_F(EmployeesQtTest, EachPersonnelPageOpensFromItsRibbonButtonWithAnEmployee) {
  AddEmployee({1, "Ana", "Pérez", "Gómez", 1});
  *admin_ << "Insert Into HistoriaLaboral (ClaveEmpleado, ID, Empresa, Puesto, Ingreso, SueldoINI) "
             "Values (1, 1, 'Acme', 'Analista', '2010-03-01', 1234.5)";
  *admin_ << "Insert Into Escolaridad (ClaveEmpleado, ID, TipoEscolaridad, Institucion, PorCienConcluido, FechaINI, "
             "FechaFIN) Values (1, 1, 'Licenciatura', 'UNAM', 100, 1998, 2003)";
  *admin_ << "Insert Into DeportesEmpleado (ClaveEmpleado, ID, ClaveDeporte) Values (1, 1, 1)";
  // The pages read through the session's own connection, which cannot see these rows until they
  // are committed.
  admin_->commit();
  RegisterEmployeeWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignIn(session.State());
  main.Show();
  for (const char* button : {"btnDatosPersonales", "btnFichaMedica", "btnEscolaridad", "btnHistoriaLaboral"}) {
    main.Get<ui::Button>(button).Click();
    QApplication::processEvents();
    // The four windows share the base class PersonnelPage, which is enough to load, page through,
    // save and close them all in one loop.
    auto* page = dynamic_cast<PersonnelPage*>(main.dxTabbedMDIManager->ActiveChild());
    ASSERT_NE(page, nullptr) << button;
    ASSERT_TRUE(page->TraeEmpleado(1)) << button;
    // The cast gives null on the other pages, so these steps run on the medical page alone. The
    // block for personal data below works the same way.
    if (auto* ficha = dynamic_cast<TfrmFichaMedica*>(page)) {
      ficha->edEstatura->SetValue(1.7);
      ficha->edPeso->SetValue(70);
      ficha->btnCalcularIMC->Click();
    }
    if (auto* datos = dynamic_cast<TfrmDatosPersonales*>(page)) {
      // The three boxes get different indexes, 3, 2 and 1, so that a value taken from the wrong
      // box can show in the checks after the pictures.
      datos->Combo("Decidido")->SetItemIndex(3);
      datos->Combo("Sociable")->SetItemIndex(2);
      datos->Combo("Fiable")->SetItemIndex(1);
    }
    QApplication::processEvents();
    QWidget* pages = Widget<QWidget>("pcPaginas");
    ASSERT_NE(pages, nullptr) << button;
    // The loop starts at 1, so the first tab, index 0, gets no picture, and here the number in the
    // file name is the tab index itself.
    for (int tab = 1; tab < page->pcPaginas->PageCount(); ++tab) {
      page->pcPaginas->SetActivePageIndex(tab);
      QApplication::processEvents();
      Save(pages->window(), std::string(page->Name()) + "-" + std::to_string(tab));
    }
    if (auto* datos = dynamic_cast<TfrmDatosPersonales*>(page)) {
      // The bar is measured on the real Qt widget, whereas xInfluencia is read from the form
      // object. Both follow from the choices made in the boxes above.
      auto* bar = Widget<QWidget>("lblDominancia");
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->width(), 60);
      EXPECT_EQ(datos->xInfluencia, 2);
    }
    // Saved, the page closes without asking.
    ShootModal(std::string(page->Name()) + "-guardado", "Marvek", nullptr, [&] { EXPECT_TRUE(page->Guardar()); });
    EXPECT_FALSE(page->Modificado());
    page->Close();
    QApplication::processEvents();
    // Checked in every round and not once at the end, so that a page which stays open is reported
    // with the button that opened it.
    EXPECT_EQ(main.dxTabbedMDIManager->ChildCount(), 0) << button;
  }
}

// Typed on the real page: a state of birth typed beside the default key the
// box shows is saved as typed with key 0, the other default keys stay 0, and
// a state key typed without Enter is looked up at "Guardar".
TEST_F(EmployeesQtTest, PersonalDataKeepsATypedStateAndLooksUpOnlyATypedKey) {
  AddEmployee({1, "Ana", "Pérez", "Gómez", 1});
  RegisterEmployeeWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignIn(session.State());
  main.Show();
  main.Get<ui::Button>("btnDatosPersonales").Click();
  QApplication::processEvents();
  auto* page = dynamic_cast<TfrmDatosPersonales*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->TraeEmpleado(1));
  QApplication::processEvents();
  // "Guardar" ends in a message box. This object has to exist before the first click, so that the
  // text of the box can be read with Last afterwards.
  MessageAnswers boxes;
  // The row is read afresh at each call, in the order state key, state name, country key, language
  // key. In SQL a null in any of them makes the whole concatenation null, so a match also proves
  // that all four are filled.
  const auto stored = [this] {
    return Text("Select ClaveEstadoNacimiento || '|' || EstadoNacimiento || '|' || ClavePaisNacimiento || '|' || "
                "ClaveIdioma From DatosPersonales Where ClaveEmpleado = 1");
  };
  ASSERT_TRUE(Type("edEstado", "Texas"));
  ASSERT_TRUE(Click("btnGuardar"));
  EXPECT_EQ(boxes.Last(), "El registro ha sido Actualizado");
  EXPECT_EQ(stored(), "0|Texas|0|0");

  // No Enter follows the key, so the click on "Guardar" is what has to trigger the look-up.
  ASSERT_TRUE(Type("edClaveEstado", "12"));
  ASSERT_TRUE(Click("btnGuardar"));
  EXPECT_EQ(boxes.Last(), "El registro ha sido Actualizado");
  // The expected name is read from Estados, so the test does not depend on how the seeded table
  // spells it. It must replace the "Texas" saved before, while the two other keys remain 0.
  EXPECT_EQ(stored(), "12|" + Text("Select Estado From Estados Where ClaveEstado = 12") + "|0|0");
  page->Close();
  QApplication::processEvents();
}

// The updates give the chart a known shape: department 1 is the root with a colour of its own, and
// every other department hangs directly from it.
TEST_F(EmployeesQtTest, TheOrganisationChartDrawsTheDepartments) {
  *admin_ << "Update Departamentos Set Jerarquia = 2, Red = 200, Green = 30, Blue = 30 Where ClaveDepartamento = 1";
  *admin_ << "Update Departamentos Set Jerarquia = 0, ClavePadre = 1 Where ClaveDepartamento <> 1";
  // The chart reads through the session's connection, which sees the new hierarchy and colours
  // only once they are committed.
  admin_->commit();
  RegisterEmployeeWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignIn(session.State());
  main.Show();
  main.Get<ui::Button>("btnOrganigrama").Click();
  QApplication::processEvents();
  auto* chart = dynamic_cast<TfrmOrganigrama*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(chart, nullptr);
  chart->btnRefresh->Click();
  QApplication::processEvents();
  // More than one node means the root and at least one department below it; a chart with the root
  // alone would not do.
  ASSERT_GT(chart->dxOrgChart->NodeCount(), 1);
  QWidget* view = Widget<QWidget>("dxOrgChart");
  ASSERT_NE(view, nullptr);
  // Fitted to the window, the root's colour shows in the picture on screen.
  const QImage shown = view->grab().toImage();
  bool rootColour = false;
  // Looking at every second pixel both ways reads a quarter of the picture and still hits any
  // solid patch of 2 by 2 pixels. The comparison is exact, so blended edge pixels do not count.
  // Both loops stop at the first match.
  for (int y = 0; y < shown.height() && !rootColour; y += 2)
    for (int x = 0; x < shown.width() && !rootColour; x += 2) rootColour = shown.pixelColor(x, y) == QColor(200, 30, 30);
  EXPECT_TRUE(rootColour);
  Save(view->window(), "TfrmOrganigrama");
  // The rotated chart is kept as a picture only; the colour is not searched for a second time.
  chart->btnRotate->Click();
  QApplication::processEvents();
  Save(view->window(), "TfrmOrganigrama-rotado");
  chart->Close();
  QApplication::processEvents();
}
