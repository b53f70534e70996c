// The manager's window on real Qt widgets (offscreen platform): its eight
// pages, the grids filled on activation, a screenshot of each page; only push
// terminals offered for tasks and the push page following their tasks; a
// start on a port another program holds, refused at once with the server's reason;
// the server's state kept on its page, its link, the Logs page following the
// push log, and the close on SIGTERM.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QDesktopServices>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <csignal>
#include <ibase.h>

#include <filesystem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>

#include "AppPath.h"
#include "ProgramImages.h"
#include "PushDatabase.h"
#include "ServerProcess.h"
#include "Settings.h"
#include "Clock.h"
#include "Database.h"
#include "StubServer.h"
#include "TerminateSignal.h"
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
    WriteSettings(1);
    UseProgramImages();
  }
  // The push server's port in the settings file.
  void WriteSettings(int httpPort) {
    const ConnectionParams& p = db_.Params();
    folder_.Write("Marvek.ini", "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server + "\nUserName=" + p.user +
                                    "\nPort=" + std::to_string(p.port) + "\n[Server]\nPort=" +
                                    std::to_string(httpPort) + "\n");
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
  {
    auto s = db_.Open();
    *s << "UPDATE Terminales SET TareaADMS = 1 WHERE Estacion = 1";
  }
  const auto window = Open(kQuick);
  auto* pages = test::Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 8);
  EXPECT_EQ(pages->window()->windowTitle().toStdString(), TfrmMainOstrana::kCaption);
  EXPECT_EQ(pages->tabText(7).toStdString(), "Logs");
  // At the size it opens with, every tab shows whole, none behind scroll arrows.
  QTabBar* bar = pages->tabBar();
  for (int i = 0; i < pages->count(); ++i)
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)) && bar->visibleRegion().boundingRect().contains(bar->tabRect(i)))
        << pages->tabText(i).toStdString() << ": " << bar->tabRect(i).x() << " + " << bar->tabRect(i).width() << " en "
        << bar->width();
  for (QWidget* arrow : bar->findChildren<QWidget*>()) EXPECT_FALSE(arrow->isVisible()) << "flechas de las pestañas";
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
  // The words of a task are read whole.
  int status = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Status") status = c;
  ASSERT_GE(status, 0);
  EXPECT_EQ(grid->model()->index(0, status).data().toString().toStdString(), "Por ejecutar Lectura de Registros");
  EXPECT_GE(grid->columnWidth(status), grid->fontMetrics().horizontalAdvance("Por ejecutar Lectura de Registros") + 6);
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

namespace marvek::push::manager {
namespace {

// Takes the addresses the window hands to the desktop, instead of a browser.
class AddressCatcher : public QTextBrowser {
public:
  std::vector<std::string> addresses;

protected:
  void doSetSource(const QUrl& url, QTextDocument::ResourceType) override {
    addresses.push_back(url.toString().toStdString());
  }
};

// Accepts every message box as it opens and keeps its text.
class BoxWatch {
public:
  BoxWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text().toStdString());
        box->accept();
      }
    });
    timer_.start(20);
  }
  std::vector<std::string> texts;

private:
  QTimer timer_;
};

std::string LabelText(const char* name) {
  auto* label = test::Widget<QLabel>(name);
  return label ? label->text().toStdString() : "?";
}

constexpr const char* kStoppedUnasked =
    "El servidor se detuvo sin que se le pidiera; las terminales no se atienden hasta que se inicie de nuevo";

// The server's state stays on its page after a task; a server that stops by
// itself is said once; the link hands its web address to the desktop.
TEST_F(OstranaQt, TheServerPageKeepsTheStateAndSaysOnceThatTheServerStopped) {
  AddTerminal(1, "PUSH0001", 1);
  auto stub = std::make_unique<StubServer>("OK");
  const std::string port = std::to_string(stub->Port());
  WriteSettings(stub->Port());
  const auto window = Open(kQuick);
  auto* pages = test::Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(LabelText("lblEstadoServidor"), "Servidor escuchando en el puerto " + port);

  AddressCatcher catcher;
  QDesktopServices::setUrlHandler("http", &catcher, "setSource");
  QTest::mouseClick(test::Widget<QLabel>("lblURL"), Qt::LeftButton);
  QDesktopServices::unsetUrlHandler("http");
  EXPECT_EQ(catcher.addresses, std::vector<std::string>{"http://localhost:" + port});

  BoxWatch boxes;
  ChoosePage(pages, 1);
  QTableView* grid = TableOf("grdTerminales");
  ASSERT_NE(grid, nullptr);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
  QTest::mouseClick(test::Widget<QAbstractButton>("btnChecadas"), Qt::LeftButton);
  EXPECT_EQ(window->StatusBar1->PanelText(0), "Verifique Logs");
  ChoosePage(pages, 0);
  EXPECT_EQ(LabelText("lblEstadoServidor"), "Servidor escuchando en el puerto " + port);

  stub.reset();
  EXPECT_TRUE(QTest::qWaitFor([] { return LabelText("lblEstadoServidor") == "Servidor detenido"; }, 10000));
  QTest::qWait(500);  // several rounds of the watch
  EXPECT_EQ(boxes.texts, std::vector<std::string>{kStoppedUnasked});
  EXPECT_EQ(test::Widget<QAbstractButton>("btnServicio")->text().toStdString(), "Iniciar");
}

// New batches reach the "Logs" page when it is chosen and while it is shown,
// each summary whole.
TEST_F(OstranaQt, TheLogsPageFollowsThePushLogWithWholeSummaries) {
  SetClock(DateTime::FromParts(2026, 11, 9, 9, 30, 0));
  // Each row a minute after the one before, so that the newest comes first.
  auto addLog = [this](int numLog, const std::string& text) {
    auto s = db_.Open();
    s->begin();
    std::tm fecha = DateTime::FromParts(2026, 11, 9, 9, 30 + numLog, 0).ToTm();
    *s << "INSERT INTO LogADMS (NumLog, Descripcion, TipoLog, Serial, Fecha) VALUES (:N, :D, 2, 'PUSH0001', :F)",
        soci::use(numLog, "N"), soci::use(text, "D"), soci::use(fecha, "F");
    s->commit();
  };
  // The view has its rows once the grid has been redrawn.
  auto rowsShown = [](QTableView* grid, int rows) {
    return QTest::qWaitFor([grid, rows] { return grid->verticalHeader()->count() == rows; }, 10000);
  };
  {
    // A watch too slow to matter here: choosing the page reads the log.
    const auto window = Open(ServerWaits{kQuick.start, kQuick.stop, kQuick.step, std::chrono::minutes(5)});
    addLog(1, "Comunicación con la terminal");
    ChoosePage(test::Widget<QTabWidget>("pgcPrincipal"), 7);
    QTableView* grid = TableOf("grdLogs");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(rowsShown(grid, 1));
  }
  const auto window = Open(kQuick);
  ChoosePage(test::Widget<QTabWidget>("pgcPrincipal"), 7);
  QTableView* grid = TableOf("grdLogs");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(rowsShown(grid, 1));
  const std::string summary =
      "Registros enviados por la terminal: 4\nEmpleados sin alta en la db: 0\nEmpleado sin Plan de Asistencia: 0\n"
      "Registros leidos anteriormente: 1\nRegistros nuevos: 3";
  addLog(2, summary);
  EXPECT_TRUE(rowsShown(grid, 2));
  EXPECT_EQ(CellText(grid, 0, "Descripción"), summary);  // the newest first
  EXPECT_GE(grid->rowHeight(0), 5 * grid->fontMetrics().lineSpacing());
  // A one-line row now stands where the summary stood, at the height of its own line;
  // the summary's column is as wide as its longest line, and the columns after it show.
  addLog(3, "Se leyó el Usuario 1");
  EXPECT_TRUE(rowsShown(grid, 3));
  EXPECT_EQ(CellText(grid, 0, "Descripción"), "Se leyó el Usuario 1");
  EXPECT_EQ(grid->rowHeight(0), grid->verticalHeader()->defaultSectionSize());
  EXPECT_GE(grid->rowHeight(1), 5 * grid->fontMetrics().lineSpacing());
  int serial = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == "Serial") serial = c;
  ASSERT_GE(serial, 0);
  EXPECT_LE(grid->columnViewportPosition(serial) + grid->columnWidth(serial), grid->viewport()->width())
      << "\"Serial\" fuera de la vista";
  test::SaveScreenshot(grid->window(), SCREENSHOT_DIR, "Ostrana-Logs");
  ResetClock();
}

// A logout's SIGTERM: while the server runs the window stays and says why
// without a box; once it is stopped the window closes without a question.
TEST_F(OstranaQt, ATerminateSignalClosesTheWindowOnceTheServerIsStopped) {
  auto stub = std::make_unique<StubServer>("OK");
  WriteSettings(stub->Port());
  AddTerminal(1, "PUSH0001", 1);
  const auto window = Open(kQuick);
  // As the program's start wires it.
  KeepConnectionsOnSignals();
  ui::qt::OnTerminateSignal([&window] { window->CloseOnTerminate(); });
  BoxWatch boxes;
  std::raise(SIGTERM);
  EXPECT_TRUE(QTest::qWaitFor(
      [&window] {
        return window->StatusBar1->PanelText(0) == "El servidor esta ejecutandose, detenga primero el servicio";
      },
      5000));
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(boxes.texts.empty());
  // The database client's own answer to the signal is refused: the window still reads.
  EXPECT_NE(fb_shutdown(5000, fb_shutrsn_signal), 0);
  auto* pages = test::Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  ChoosePage(pages, 1);
  QTest::mouseClick(test::Widget<QAbstractButton>("btnRefrescarTerminales"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(window->grdTerminales->RowCount(), 1);
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  ChoosePage(pages, 0);

  stub.reset();
  ASSERT_TRUE(QTest::qWaitFor([] { return LabelText("lblEstadoServidor") == "Servidor detenido"; }, 10000));
  std::raise(SIGTERM);
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window->Visible(); }, 5000));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{kStoppedUnasked});
}

}  // namespace
}  // namespace marvek::push::manager
