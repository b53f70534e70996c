// The manager's window on real Qt widgets (offscreen platform): its eight
// pages, the grids filled on activation, a screenshot of each page; only push
// terminals offered for tasks and the push page following their tasks; a
// start on a port another program holds, refused at once with the server's reason.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "AppPath.h"
#include "ProgramImages.h"
#include "PushDatabase.h"
#include "ServerProcess.h"
#include "Settings.h"
#include "QtApplication.h"
#include "TfrmMainOstrana.h"
#include "support/QtWidgets.h"
#include "support/TempDir.h"

namespace marvek::push::manager {
namespace {

int argc = 1;
char program[] = "ostrana_qt_tests";
char* argv[] = {program, nullptr};

// A program folder whose settings file points at a test database, and Qt.
class OstranaQt : public ::testing::Test {
protected:
  void SetUp() override {
    SetAppPath(folder_.Path());
    const ConnectionParams& p = db_.Params();
    folder_.Write("Marvek.ini", "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server + "\nUserName=" + p.user +
                                    "\nPort=" + std::to_string(p.port) + "\n[Server]\nPort=1\n");
    UseProgramImages();
  }
  void AddTerminal(int estacion, const std::string& serial, int adms) {
    auto s = db_.Open();
    *s << "INSERT INTO Terminales (Estacion, Descripcion, IP, Serial, ADMS) VALUES (:E, 'Terminal', '127.0.0.21', "
          ":S, :A)",
        soci::use(estacion, "E"), soci::use(serial, "S"), soci::use(adms, "A");
  }
  // The window with the operator's login, shown and activated.
  std::unique_ptr<TfrmMainOstrana> Open(ServerWaits waits) {
    auto window = std::make_unique<TfrmMainOstrana>(waits);
    window->SetLogin(db_.Params().user, db_.Params().password);
    window->Show();
    window->FormActivate();
    QApplication::processEvents();
    return window;
  }

  test::TempDir folder_;
  test::PushDatabase db_;
  ui::qt::QtApplication app_{argc, argv};
};

constexpr ServerWaits kQuick{std::chrono::milliseconds(100), std::chrono::milliseconds(100),
                             std::chrono::milliseconds(50), std::chrono::milliseconds(50)};

TEST_F(OstranaQt, EveryPageShows) {
  AddTerminal(1, "EMUBW0000000021", 1);
  const auto window = Open(kQuick);
  auto* pages = test::Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 8);
  EXPECT_EQ(pages->window()->windowTitle().toStdString(), TfrmMainOstrana::kCaption);
  EXPECT_EQ(pages->tabText(7).toStdString(), "Logs");
  EXPECT_EQ(window->grdTerminalesZH->RowCount(), 1);
  // Whole serials, so that two terminals never look alike.
  pages->setCurrentIndex(1);
  QApplication::processEvents();
  QTableView* grid = test::Widget<QTableView>("grdTerminales");
  if (!grid) grid = test::Widget<QWidget>("grdTerminales")->findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  int serial = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Serial ") serial = c;
  ASSERT_GE(serial, 0);
  EXPECT_GE(grid->columnWidth(serial), grid->fontMetrics().horizontalAdvance("EMUBW0000000021") + 6);
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    test::SaveScreenshot(pages->window(), SCREENSHOT_DIR, "Ostrana-" + std::to_string(i));
  }
}

}  // namespace
}  // namespace marvek::push::manager

namespace marvek::push::manager {
namespace {

TEST_F(OstranaQt, AStartOnATakenPortShowsTheServersReasonAtOnce) {
  std::filesystem::create_symlink(MARVEK_ADMS_BINARY, folder_.File("MarvekADMS"));
  const test::TakenPort held;
  const auto window = Open(ServerWaits{std::chrono::milliseconds(15000), std::chrono::milliseconds(10000),
                                       std::chrono::milliseconds(100), std::chrono::milliseconds(60000)});
  auto* port = test::Widget<QLineEdit>("edtPuerto");
  ASSERT_NE(port, nullptr);
  port->selectAll();
  QTest::keyClicks(port, QString::number(held.Port()));
  std::string said;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&said] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text().toStdString();
      test::SaveScreenshot(box, SCREENSHOT_DIR, "Ostrana-puerto-ocupado");
      box->accept();
    }
  });
  answer.start(50);
  const auto clicked = std::chrono::steady_clock::now();
  QTest::mouseClick(test::Widget<QAbstractButton>("btnServicio"), Qt::LeftButton);
  answer.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::seconds(8));
  const std::string taken = std::to_string(held.Port());
  EXPECT_EQ(said, "No se pudo iniciar el servidor en el puerto " + taken + ": No se pudo escuchar en el puerto " + taken +
                      ": el puerto ya está en uso");
  EXPECT_EQ(test::Widget<QAbstractButton>("btnServicio")->text().toStdString(), "Iniciar");
  EXPECT_TRUE(port->isEnabled());
  EXPECT_EQ(Settings(folder_.File("Marvek.ini")).Get("Server", "Port"), "1");
  test::SaveScreenshot(port->window(), SCREENSHOT_DIR, "Ostrana-servidor");
}

}  // namespace
}  // namespace marvek::push::manager

namespace marvek::push::manager {
namespace {

// The text of a cell of a grid's table, by the column's header.
std::string CellText(QTableView* grid, int row, const QString& header) {
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == header)
      return grid->model()->index(row, c).data().toString().toStdString();
  return "?";
}

QTableView* TableOf(const char* name) {
  QTableView* grid = test::Widget<QTableView>(name);
  return grid ? grid : test::Widget<QWidget>(name)->findChild<QTableView*>();
}

void ChoosePage(QTabWidget* pages, int index) {
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
  QApplication::processEvents();
}

TEST_F(OstranaQt, QueuedTasksGoOnlyToPushTerminalsAndThePushPageFollowsTheirTasks) {
  AddTerminal(1, "PUSH0001", 1);
  AddTerminal(2, "SDK0002", 0);
  const auto window = Open(kQuick);
  auto* pages = test::Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  // The terminal read through the SDK is offered on no propagation page.
  const struct {
    int page;
    const char* grid;
  } offered[] = {{3, "grdTerminalesPropagar"}, {4, "grdTerminalesZH"}, {5, "grdTerminalesGrupos"}};
  for (const auto& o : offered) {
    ChoosePage(pages, o.page);
    QTableView* grid = TableOf(o.grid);
    ASSERT_NE(grid, nullptr) << o.grid;
    ASSERT_EQ(grid->model()->rowCount(), 1) << o.grid;
    EXPECT_EQ(CellText(grid, 0, "Serial "), "PUSH0001") << o.grid;
  }
  // The push server takes a task while the page is shown: the grid says so without a refresh.
  ChoosePage(pages, 1);
  QTableView* grid = TableOf("grdTerminales");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(CellText(grid, 0, "Status"), "Sin tarea");
  {
    auto s = db_.Open();
    *s << "UPDATE Terminales SET TareaADMS = 2 WHERE Estacion = 1";
  }
  EXPECT_TRUE(QTest::qWaitFor([grid] { return CellText(grid, 0, "Status") == "Se ejecutó: Lectura de Registros"; },
                              10000));
}

}  // namespace
}  // namespace marvek::push::manager
