// The attendance report on real Qt widgets (offscreen platform): after a
// real sign-in it opens from its ribbon entry as a tabbed child, loads the
// weekly period of today with its rows, and a screenshot of it is saved;
// so do the day reports, summaries, incidence report, sheet by column,
// today's board and the statistics, whose bar chart is also saved as a
// bitmap through the Qt back end; and the list reports, custom queries and
// personnel-file report.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <chrono>

#include "Clock.h"
#include "Estadisticas.h"
#include "ListasCatalogo.h"
#include "MainMarvek.h"
#include "Navigation.h"
#include "QtApplication.h"
#include "ReportFrame.h"
#include "ReporteAsistencia.h"
#include "ReportsWindows.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "registry/Registry.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// The visible widget of that name: the same names stand in the hidden tabbed children too.
QWidget* Visible(const char* name) {
  // Only widgets under the top-level windows are searched, and the first one that is visible wins.
  // Call it after events have run, because a window that has just been opened may not be shown
  // yet. It returns null when nothing visible has the name, so callers check the result before
  // using it.
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QWidget* w : top->findChildren<QWidget*>(name))
      if (w->isVisible()) return w;
  return nullptr;
}

// Qt requires argc and argv to stay valid for as long as the application object lives. That is why
// they sit at namespace scope and not inside a test, and why program is a writable array with argv
// ending in a null pointer.
int argc = 1;
char program[] = "reports_qt_tests";
char* argv[] = {program, nullptr};

class ReportsQtTest : public SignInTest {
 protected:
  // The settings folder is pointed inside the test's own directory and reset afterwards, so one
  // test's configuration does not reach the next. The app member is already built when this body
  // runs, and it is still alive when the destructor resets the folder.
  ReportsQtTest() { SetRegistryFolder(dir_.File("config")); }
  ~ReportsQtTest() override { ResetRegistryFolder(); }
  // Writes one period of seven days, today-6 to today, and three employees with attendance on the
  // last six of them. The oldest day, today-6, is deliberately a day without an attendance row.
  // Call it before a window loads, since the windows read these rows from the database.
  void Fixture() {
    auto db = Admin();
    // Clearing Periodos first leaves number 51 as the sole period, so a window that reports 51
    // must have picked this row.
    std::tm ini = Today().AddDays(-6).ToTm(), fin = Today().ToTm();
    *db << "Delete From Periodos";
    *db << "Insert Into Periodos (ID, Status, FechaINI, FechaFIN, TipoPeriodo, NumPeriodo) Values (1, 0, :a, :b, 0, 51)",
        soci::use(ini, "a"), soci::use(fin, "b");
    for (int e = 1; e <= 3; ++e) {
      const std::string nombre[] = {"Ana", "Beto", "Carla"};
      *db << "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClavePlan, "
             "ClaveDepartamento, FechaDeContratacion) Values (:e, :n, 'Pérez', 'Luna', 1, 1, '2000-01-01')",
          soci::use(e, "e"), soci::use(nombre[e - 1], "n");
      for (int d = 0; d <= 5; ++d) {
        const DateTime day = Today().AddDays(-d);
        // Entry is 08:00 plus three minutes per employee number, and exit is 19:00. Employee 2,
        // for example, enters at 08:06 and leaves at 19:00. The fixed 660 worked minutes below are
        // the eleven hours from 08:00 to 19:00 and do not take the late entry off.
        std::tm f = day.ToTm(), in = day.AddHours(8).AddMinutes(e * 3).ToTm(), out = day.AddHours(19).ToTm();
        // The row number is unique because d stays below 10: employee 1 gets 10 to 15 and employee
        // 3 gets 30 to 35. Lateness comes to 3, 6 and 9 against a tolerance of 5, so employee 1
        // stays within it and the other two exceed it, which gives the punctuality windows
        // something to list.
        const int num = e * 10 + d, extra = 30 * e, retardo = e * 3;
        // A bound value must outlive the statement, which runs at the end of the expression.
        const std::string salida = d == 5 ? "N" : "S";
        // Yesterday was set by hand: worked time counts it whatever the plan's entry that day.
        const int aMano = d == 1 ? 1 : 0;
        *db << "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, Tipo, ClavePlan, ClaveHorario, Fecha, "
               "RegistroEntrada, RegistroSalida, Entrada, Salida, StatusEntrada, StatusSalida, MinutosTrabajados, "
               "TiempoExtra, TiempoExtraAutorizado, Retardo, Tolerancia, Modificado) "
               "Values (:n, :e, 0, 1, 2, :f, :i, :o, :i2, :o2, 'S', :ss, 660, :x, :xa, :r, 5, :m)",
            soci::use(num, "n"), soci::use(e, "e"), soci::use(f, "f"), soci::use(in, "i"), soci::use(out, "o"),
            soci::use(in, "i2"), soci::use(out, "o2"), soci::use(salida, "ss"),
            soci::use(extra, "x"), soci::use(extra, "xa"), soci::use(retardo, "r"), soci::use(aMano, "m");
        // The incidence reuses the attendance number. One is written per employee, on the day
        // before yesterday, which gives 12, 22 and 32 and so no clash.
        const int inc = num;
        if (d == 2)
          *db << "Insert Into Incidencias (NumIncidencia, Incidencia, ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
                 "Values (:n, 'A', 1, :e, :f)",
              soci::use(inc, "n"), soci::use(e, "e"), soci::use(f, "f");
      }
    }
    // Other connections cannot see the rows until they are committed.
    db->commit();
  }
  // A QApplication must exist before any widget and outlive them all. As a fixture member it is
  // built before the test body creates the main window and destroyed after that local is gone.
  ui::qt::QtApplication app{argc, argv};
};

// Drives the path a user takes: sign in, bring the ribbon tab to the front, click the entry. It
// then checks the result twice, once on the form's own controls and once on the Qt widgets behind
// them. Events are processed after each step, so that pending work is done before the next step
// looks at the window.
TEST_F(ReportsQtTest, TheAttendanceReportOpensFromTheRibbonWithItsRows) {
  Fixture();
  reports::RegisterReportsWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  QApplication::processEvents();
  main.PageControlCA->SetActivePage(main.Tab("tsAsistencia"));
  QApplication::processEvents();
  ui::Control* entry = main.Find("mnuReporteAsistencia");
  ASSERT_NE(entry, nullptr);
  entry->Click();
  QApplication::processEvents();
  guard.Stop();
  ui::Form* active = main.dxTabbedMDIManager->ActiveChild();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Name(), "TfraReporteAsistencia");
  auto* report = dynamic_cast<reports::TfraReporteAsistencia*>(active);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->NumPeriodo, 51);
  // Three employees by the seven days of the period make 21. Fixture writes only 18 attendance
  // rows, so reaching 21 needs the report to list the day without attendance too. The check is a
  // lower bound, so more rows do not break it.
  EXPECT_GE(report->gcAsistencia->RowCount(), 3 * 7);
  auto* grid = Widget<QWidget>("gcAsistencia");
  ASSERT_NE(grid, nullptr);
  auto* view = grid->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  // The Qt model must hold as many rows as the grid control, or the screen would show something
  // other than what was loaded.
  EXPECT_EQ(view->model()->rowCount(), report->gcAsistencia->RowCount());
  const QImage shot = grid->window()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/TfraReporteAsistencia.png"));
}

// The windows are opened one after another and none is closed, so the earlier ones stay behind as
// tabbed children with grids of the same name. Anything looked up by name here therefore has to be
// the visible widget or be found through the active form.
TEST_F(ReportsQtTest, EachWindowOpensFromTheRibbonWithItsRows) {
  Fixture();
  reports::RegisterReportsWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  main.Show();
  QApplication::processEvents();
  const struct {
    const char* entry;
    const char* tab;
    const char* window;
    const char* grid;  // the grid that shows rows, or empty
  } ventanas[] = {
      {"mnuReportePuntualidad", "tsAsistencia", "TfraReportePuntualidad", "gcAsistencia"},
      {"mnuReporteTiempoExtra", "tsAsistencia", "TfraReporteTiempoExtra", "gcAsistencia"},
      {"mnuReporteTiempoLaborado", "tsAsistencia", "TfraReporteTiempoLaborado", "gcAsistencia"},
      {"mnuReporteDiasIncompletos", "tsAsistencia", "TfraReporteDiasIncompletos", "gcAsistencia"},
      {"mnuReporteIncidencias", "tsAsistencia", "TfraReporteIncidencias", "gcAsistencia"},
      {"mnuAsistenciaPorColumnas", "tsAsistencia", "TfrmReporteAsistenciaPorColumna", "gcAsistencia"},
      {"mnuReporteAsistenciaDelDia", "tsAsistencia", "TfraReporteAsistenciaDelDia", "gcYaLlegaron"},
      {"mnuTiempoLaborado", "tsGerencial", "TfrmResumenTiempoLaborado", "gcAsistencia"},
      {"mnuResumenPuntualidad", "tsGerencial", "TfrmResumenPuntualidad", "gcAsistencia"},
      {"mnuResumenTiempoExtra", "tsGerencial", "TfrmResumenTiempoExtra", "gcAsistencia"},
      {"mnuIncidencias", "tsGerencial", "TfrmResumenIncidencias", "gcAsistencia"},
      {"btnEstadisticas", "tsGerencial", "TfrmEstadisticas", ""},
  };
  for (const auto& v : ventanas) {
    main.PageControlCA->SetActivePage(main.Tab(v.tab));
    QApplication::processEvents();
    ui::Control* entry = main.Find(v.entry);
    ASSERT_NE(entry, nullptr) << v.entry;
    entry->Click();
    QApplication::processEvents();
    ui::Form* active = main.dxTabbedMDIManager->ActiveChild();
    ASSERT_NE(active, nullptr) << v.entry;
    EXPECT_EQ(active->Name(), v.window);
    if (*v.grid) {
      auto* grid = dynamic_cast<ui::Grid*>(active->Find(v.grid));
      ASSERT_NE(grid, nullptr) << v.window;
      EXPECT_GT(grid->RowCount(), 0) << v.window;
    }
    // Only the statistics window needs more than opening: a type is chosen and refresh clicked
    // before the series are counted. The single series is checked on the chart control and again
    // on the Qt chart that draws it.
    if (auto* estadisticas = dynamic_cast<reports::TfrmEstadisticas*>(active)) {
      estadisticas->cbTipoIncidencia->SetItemIndex(2);  // hours worked
      estadisticas->btnRefresh->Click();
      QApplication::processEvents();
      ASSERT_EQ(estadisticas->ChartIncidencias->Series().size(), 1u);
      auto* view = Widget<QChartView>("ChartIncidencias");
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->chart()->series().size(), 1);
      const std::string bmp = dir_.File("grafica.bmp");
      ASSERT_TRUE(ui::OutputChart(*estadisticas->ChartIncidencias, ui::ChartTarget::BitmapFile, bmp));
      // Reading the file back proves that it is a real picture: QImage is null when the file is
      // missing or cannot be decoded. The width check rules out a chart drawn at a degenerate
      // size.
      const QImage picture(QString::fromStdString(bmp));
      EXPECT_FALSE(picture.isNull());
      EXPECT_GT(picture.width(), 100);
    }
    // The visible one: the grids of the other tabbed children are hidden.
    QWidget* shown = Visible(*v.grid ? v.grid : "ChartIncidencias");
    ASSERT_NE(shown, nullptr) << v.window;
    if (*v.grid) {
      auto* view = shown->findChild<QTableView*>();
      ASSERT_NE(view, nullptr) << v.window;
      EXPECT_GT(view->model()->rowCount(), 0) << v.window;
    }
    SaveScreenshot(shown->window(), SCREENSHOT_DIR, v.window);
  }
  guard.Stop();
}

// The list reports, the custom queries and the personnel-file report: each
// opens from its ribbon entry as a tabbed child, and a screenshot of each is saved.
struct Ventana {
  std::string entrada;  // the ribbon button or menu entry
  std::string clase;
  std::string control;  // a widget the window shows
};

// Nine fixed windows, followed by one row for each navigation entry whose window class belongs to
// a catalogue member. Entries without a window are skipped before the comparison. A member with no
// entry adds nothing and a member with two entries is added twice; the size check in the test is
// there to notice either.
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

// Fixture is not called here, so the windows open over whatever the database already holds. The
// test therefore checks the name, the caption and the picture, but no row counts.
TEST_F(ReportsQtTest, EachWindowOpensFromItsEntryAndIsShot) {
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
    // Adds the window class to any failure inside this pass, since the assertions themselves do
    // not say which window they were checking.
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
    // Most of these windows name the same control, gcRegistros, and it is looked up by name alone.
    // A window left open could be the one found and photographed in the next pass.
    active->Close();
    QApplication::processEvents();
  }
  guard.Stop();
}

// Lets events run until the condition holds or the seconds pass.
bool RunEventsUntil(const std::function<bool()>& done, int seconds) {
  // A steady clock keeps the limit right even if the system time is changed during the wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < until) QTest::qWait(20);
  // Asking once more counts a condition that came true during the last 20 ms wait. It also means
  // the condition is evaluated repeatedly, so it should do nothing but look.
  return done();
}

// A typed query runs while the window keeps answering: "Cancelar" (a real
// click) stops it and the message says so.
TEST_F(ReportsQtTest, ACustomQueryKeepsTheWindowAnsweringAndCancelarStopsIt) {
  reports::RegisterReportsWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  ModalGuard guard;
  ASSERT_TRUE(SignInWithPassword(session, AdminPassword()));
  UseQueryLogin(*Admin());
  main.Show();
  QApplication::processEvents();
  ui::Control* entry = main.Find("btnConsultas");
  ASSERT_NE(entry, nullptr);
  entry->Click();
  QApplication::processEvents();
  QWidget* memo = Visible("mmSQL");
  ASSERT_NE(memo, nullptr);
  memo->window()->resize(1024, 768);
  // A dynamic_cast of a null pointer gives null, so a button that is missing and one of the wrong
  // type both stop at the assertions below.
  auto* ejecutar = dynamic_cast<QAbstractButton*>(Visible("bbEjecutar"));
  auto* cancelar = dynamic_cast<QAbstractButton*>(Visible("btnCancelar"));
  ASSERT_NE(ejecutar, nullptr);
  ASSERT_NE(cancelar, nullptr);
  // With no query running there is nothing to cancel. The test expects this same state again at
  // the end.
  EXPECT_FALSE(cancelar->isEnabled());

  QTest::mouseClick(memo, Qt::LeftButton);
  // The four-way cross join makes the server count the fourth power of the table's rows: 300 rows
  // would already give 8.1 billion combinations. That keeps the query running long enough to be
  // cancelled, without needing any test data.
  QTest::keyClicks(memo, "Select Count(*) From rdb$relation_fields a, rdb$relation_fields b, "
                         "rdb$relation_fields c, rdb$relation_fields d");
  QTest::mouseClick(ejecutar, Qt::LeftButton);
  // The cancel button becoming enabled is the sign that the query has started. The disabled run
  // button then rules out starting a second one from the window.
  ASSERT_TRUE(RunEventsUntil([&] { return cancelar->isEnabled(); }, 5));
  EXPECT_FALSE(ejecutar->isEnabled());
  QTest::qWait(200);
  SaveScreenshot(memo->window(), SCREENSHOT_DIR, "TfrmConsultasPersonalizadas-ejecutando");

  std::string mensaje;
  // A modal message box runs its own event loop, so the test cannot count on regaining control
  // while one is open. The timer fires inside that loop, copies the text and closes the box. It
  // has to be started before the click on cancel, because the box may open during that click.
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      mensaje = box->text().toStdString();
      box->close();
    }
  });
  watcher.start(20);
  QTest::mouseClick(cancelar, Qt::LeftButton);
  // The empty string serves as the "no message yet" flag. Thirty seconds leaves the server time to
  // give up the query.
  EXPECT_TRUE(RunEventsUntil([&] { return !mensaje.empty(); }, 30));
  watcher.stop();
  EXPECT_EQ(mensaje, "Consulta cancelada");
  EXPECT_TRUE(ejecutar->isEnabled());
  EXPECT_FALSE(cancelar->isEnabled());
  guard.Stop();
}

}  // namespace
