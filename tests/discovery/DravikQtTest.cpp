// The discovery utility's window on real Qt widgets (offscreen platform):
// its pages and the registry grid after a scan of one emulated terminal, a
// screenshot of each page; the tab side from its menu, the ping of the
// manual page, two terminals answering with one serial, and the password
// kept in clear beside the server program. Every address is in 127.0.0.0/8.
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <vector>

#include "Installation.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "TerminalEmulator.h"
#include "TextCipher.h"
#include "TfrmEstaciones.h"
#include "TfrmMainDravik.h"
#include "registry/Registry.h"
#include "support/QtWidgets.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"

namespace marvek::discovery {
namespace {

// Kept at namespace scope because QApplication refers to argc and argv for as long as it lives,
// and these outlast each application object made below.
int argc = 1;
char program[] = "discovery_qt_tests";
char* argv[] = {program, nullptr};

TEST(DravikQtTest, PagesShowAndAScanFillsTheGrid) {
  test::TempDir folder;
  test::PrepareProgramFolder(folder);
  test::SeededDatabase db;
  const ConnectionParams& p = db.Params();
  folder.Write("Marvek.ini", "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server + "\nUserName=" + p.user +
                                 "\nPort=" + std::to_string(p.port) + "\nPassword=" +
                                 CifraTexto(p.password, CurrentInstallation().passwordPassphrase) + "\n");
  // The third octet is 11 here and 12 in the fixture further down, so their terminals never share
  // an address within one process.
  const std::string address = "127." + std::to_string(100 + ::getpid() % 150) + ".11.4";
  zkem::emulator::TerminalState state = zkem::emulator::ExampleState(true);
  state.address = address;
  // Port 0 lets the system choose. The real number is known only after Start(), which is why the
  // scan options are filled in afterwards.
  state.port = 0;
  zkem::emulator::TerminalEmulator terminal(state);
  terminal.Start();
  ScanOptions options;
  options.port = terminal.Port();
  options.windowsPort = 0;

  // Has to exist before the first widget and outlive the last one; as it is declared ahead of the
  // window and the form, they are destroyed first.
  ui::qt::QtApplication app{argc, argv};
  UseProgramImages();
  TfrmMainDravik window(options);
  window.Show();
  window.edDireccion->SetText(address);
  // Calls the button's handler directly, without a mouse click, as this test is about the display
  // of the result.
  window.btnBucarUnaClick();
  window.WaitForScan();
  // The scan is over after the wait, but its results reach the window through the event loop. The
  // limit of 20 rounds makes a missing "Fin" fail in the check below instead of hanging the test.
  for (int i = 0; i < 20 && window.lblStatus->Caption() != "Fin"; ++i) QApplication::processEvents();
  EXPECT_EQ(window.lblStatus->Caption(), "Fin");
  // The table is not emptied first in this test, so only a lower bound can be checked.
  EXPECT_GE(window.grdTerminales->RowCount(), 1);
  auto* pages = test::Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0).toStdString(), "Automático");
  for (int i = 0; i < pages->count(); ++i) {
    // Each page has to be current and have its events handled before the screenshot, or the
    // picture would show the page before it.
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    test::SaveScreenshot(pages->window(), SCREENSHOT_DIR, "Dravik-" + std::to_string(i));
  }
  // The form works on this session, so the session is declared first and closes after the form is
  // gone.
  auto session = db.Open();
  TfrmEstaciones form(session.get());
  form.Show();
  QApplication::processEvents();
  auto* serial = test::Widget<QWidget>("edSerial");
  ASSERT_NE(serial, nullptr);
  test::SaveScreenshot(serial->window(), SCREENSHOT_DIR, "Dravik-Estaciones");
}

}  // namespace
}  // namespace marvek::discovery

namespace marvek::discovery {
namespace {

// Runs the window on real widgets with a folder, a database and a registry folder for each test.
// The helpers find widgets by object name and act on them with QTest's mouse and key events, while
// Boxes deals with the modal boxes that would otherwise block a test. Windows live in the test
// bodies, so they are gone before the application object and the database.
class DravikQtWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::PrepareProgramFolder(folder_);
    // Sends the stored settings, such as the side of the tabs, into the temporary folder. They
    // start out empty for each test and the user's own are left alone; TearDown undoes it, since
    // the setting outlives the fixture.
    SetRegistryFolder(folder_.File("config"));
    WriteSettings(CifraTexto(db_.Params().password, CurrentInstallation().passwordPassphrase));
    auto s = db_.Open();
    s->begin();
    *s << "DELETE FROM Terminales";
    s->commit();
    options_.windowsPort = 0;
    options_.connectTimeout = std::chrono::milliseconds(500);
  }
  void TearDown() override { ResetRegistryFolder(); }
  // Writes the password text exactly as given, so the caller decides whether it is enciphered, in
  // clear or empty.
  void WriteSettings(const std::string& password) {
    const ConnectionParams& p = db_.Params();
    folder_.Write("Marvek.ini", "[Firebird]\nDataBase=" + p.database + "\nServer=" + p.server + "\nUserName=" + p.user +
                                    "\nPort=" + std::to_string(p.port) + "\nPassword=" + password + "\n");
  }
  std::string Address(int last) const { return prefix_ + std::to_string(last); }
  // An emulated terminal at prefix.last on the port of the first one started.
  void AddTerminal(int last, const std::string& serial) {
    zkem::emulator::TerminalState state = zkem::emulator::ExampleState(false);
    state.address = Address(last);
    // The first call still finds the default port and asks for any free one with 0; the port it
    // got is then kept in the options. A later call sees a different number and listens on that
    // same port at its own address. The first terminal must therefore be started before the window
    // is made with the options.
    state.port = options_.port == kTerminalPort ? 0 : options_.port;
    state.serial = serial;
    terminals_.push_back(std::make_unique<zkem::emulator::TerminalEmulator>(std::move(state)));
    terminals_.back()->Start();
    options_.port = terminals_.back()->Port();
  }
  // A list that does not exist gives an empty result, so the comparison in the test fails rather
  // than the process.
  static std::vector<std::string> Lines(const char* list) {
    std::vector<std::string> out;
    auto* w = test::Widget<QListWidget>(list);
    for (int i = 0; w && i < w->count(); ++i) out.push_back(w->item(i)->text().toStdString());
    return out;
  }
  // Answers each message box that shows while it lives with the next answer (then No), keeping its text.
  struct Boxes {
    // A modal box runs its own event loop and holds up the click that opened it, so nothing after
    // that click could answer it. The timer still fires inside that loop and presses the button.
    // For this reason a Boxes object has to be made before the action that opens the box. The
    // connection ends with the timer, so the captured pointer is not used after the object is
    // gone.
    explicit Boxes(std::vector<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) {
      QObject::connect(&poll_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Text and title are copied before the click, which closes the box.
        texts.push_back(box->text().toStdString());
        titles.push_back(box->windowTitle().toStdString());
        // When the answers run out the box is still dismissed, so an unexpected one shows up in
        // texts instead of blocking the test.
        const auto answer = answers_.empty() ? QMessageBox::No : answers_.front();
        if (!answers_.empty()) answers_.erase(answers_.begin());
        QAbstractButton* button = box->button(answer);
        // The box may not have the wanted standard button; its first one is then pressed so that
        // it closes all the same.
        if (!button) button = box->buttons().front();
        QTest::mouseClick(button, Qt::LeftButton);
      });
      poll_.start(30);
    }
    std::vector<std::string> texts, titles;

  private:
    std::vector<QMessageBox::StandardButton> answers_;
    QTimer poll_;
  };
  static void Type(const char* edit, const std::string& text) {
    auto* line = test::Widget<QLineEdit>(edit);
    line->clear();
    QTest::keyClicks(line, QString::fromStdString(text));
  }
  // The click is handled before mouseClick returns, including any modal box it opens. The events
  // left in the queue are then processed, so the lists can be read right away.
  static void Click(const char* button) {
    QTest::mouseClick(test::Widget<QAbstractButton>(button), Qt::LeftButton);
    QApplication::processEvents();
  }
  // Runs the event loop while it waits, which the results need to reach the window. It gives up
  // after 20 seconds and returns false, so callers assert on it.
  static bool WaitForEnd(TfrmMainDravik& w) {
    return QTest::qWaitFor([&w] { return w.Procesos() == 0 && w.lblStatus->Caption() == "Fin"; }, 20000);
  }
  std::string Registry() {
    auto s = db_.Open();
    std::string out;
    soci::rowset<soci::row> rows = (s->prepare << "SELECT Estacion, IP, Serial FROM Terminales ORDER BY Estacion");
    for (const soci::row& r : rows)
      out += std::to_string(r.get<int>(0)) + "," + r.get<std::string>(1) + "," + r.get<std::string>(2) + ";";
    return out;
  }

  test::TempDir folder_;
  test::SeededDatabase db_;
  ScanOptions options_;
  std::string prefix_ = "127." + std::to_string(100 + ::getpid() % 150) + ".12.";
  std::vector<std::unique_ptr<zkem::emulator::TerminalEmulator>> terminals_;
  // Being a member, it exists before SetUp and the test body make any widget, and it is destroyed
  // after the test's windows.
  ui::qt::QtApplication app_{argc, argv};
};

TEST_F(DravikQtWindowTest, TheTabMenuPlacesThePageTabsAndTheNextStartReadsThemBack) {
  {
    // The window has a scope of its own because widgets are looked up by object name: with two
    // windows alive, the lookup could return the wrong one.
    TfrmMainDravik w(options_);
    w.Show();
    QApplication::processEvents();
    EXPECT_EQ(test::Widget<QTabWidget>("pgcPrincipal")->tabPosition(), QTabWidget::North);  // nothing stored
  }
  // North is what a window shows with nothing stored, so it comes last: after East the tabs really
  // have to move back, and "Top" must be written for it.
  const struct {
    const char* entry;
    QTabWidget::TabPosition position;
    const char* stored;
  } cases[] = {{"Izquierda", QTabWidget::West, "Left"},
               {"Abajo", QTabWidget::South, "Bottom"},
               {"Derecha", QTabWidget::East, "Right"},
               {"Arriba", QTabWidget::North, "Top"}};
  for (const auto& c : cases) {
    {
      TfrmMainDravik w(options_);
      w.Show();
      QApplication::processEvents();
      QTest::mouseClick(test::Widget<QAbstractButton>("mnuApariencia"), Qt::LeftButton);
      QApplication::processEvents();
      ASSERT_TRUE(test::ClickPopupPath({"Pestañas", c.entry})) << c.entry;
      QApplication::processEvents();
      EXPECT_EQ(test::Widget<QTabWidget>("pgcPrincipal")->tabPosition(), c.position) << c.entry;
      // A missing entry becomes an empty text and fails the comparison like a wrong value.
      EXPECT_EQ(ReadRegistryString(TfrmMainDravik::kRegistryKey, "Tab").value_or(""), c.stored);
      if (c.position == QTabWidget::West)
        test::SaveScreenshot(test::Widget<QTabWidget>("pgcPrincipal")->window(), SCREENSHOT_DIR, "Dravik-izquierda");
    }
    // Made after the window that took the choice is gone, so the side can come only from the
    // stored setting.
    TfrmMainDravik next(options_);
    next.Show();
    QApplication::processEvents();
    EXPECT_EQ(test::Widget<QTabWidget>("pgcPrincipal")->tabPosition(), c.position) << c.entry;
  }
}

TEST_F(DravikQtWindowTest, PingTellsWhetherTheTerminalPortOfTheAddressAnswers) {
  AddTerminal(5, "PING0005");
  TfrmMainDravik w(options_);
  w.Show();
  // The address field and the ping button are on the second page, which must be current before
  // they can be typed in and clicked.
  test::Widget<QTabWidget>("pgcPrincipal")->setCurrentIndex(1);
  QApplication::processEvents();
  const std::string port = std::to_string(options_.port);
  Type("edDireccion", Address(5));
  Click("btnPing");
  std::vector<std::string> lines = Lines("lstResultados");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Resolviendo host " + Address(5));
  EXPECT_EQ(lines[1], "Haciendo ping a " + Address(5) + " en el puerto " + port);
  // Only the start is compared, as the measured time follows it.
  EXPECT_EQ(lines[2].rfind("Respuesta desde " + Address(5) + ": puerto " + port + " tiempo=", 0), 0u) << lines[2];
  // Nothing listens at .6.
  Type("edDireccion", Address(6));
  Click("btnPing");
  lines = Lines("lstResultados");
  // A ping adds three lines below the earlier ones, so the result of the second is the last of
  // six, at index 5.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5], "No se puede hacer ping con (" + Address(6) + ") : no acepta conexiones en el puerto " + port);
  // No address: said in a box, the list stays.
  Type("edDireccion", "  ");
  // Made just before the click, because the click returns only once the box has been closed.
  Boxes boxes({QMessageBox::Ok});
  Click("btnPing");
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"No hay una IP válida"});
  EXPECT_EQ(Lines("lstResultados").size(), 6u);
}

TEST_F(DravikQtWindowTest, ATerminalWithTheSerialOfAnotherRowIsReportedAndMovesOnlyWhenTheOperatorSaysSo) {
  AddTerminal(21, "EMUBW00001");
  // Comes after the first AddTerminal, which settles the port. The second terminal, started later,
  // uses the same port, so this window can find it too.
  TfrmMainDravik w(options_);
  w.Show();
  QApplication::processEvents();
  // The first one is registered by a search of its address.
  test::Widget<QTabWidget>("pgcPrincipal")->setCurrentIndex(1);
  Type("edDireccion", Address(21));
  Click("btnBucarUna");
  ASSERT_TRUE(WaitForEnd(w));
  ASSERT_EQ(Registry(), "1," + Address(21) + ",EMUBW00001;");
  // A second terminal answers with the same serial: a range search says so and asks; No keeps the row.
  AddTerminal(22, "EMUBW00001");
  const std::string said = "La terminal de " + Address(22) + " tiene el mismo número de serie que la Estación 1 (" +
                           Address(21) + ")";
  {
    Boxes boxes({QMessageBox::No});
    test::Widget<QTabWidget>("pgcPrincipal")->setCurrentIndex(0);
    for (auto [edit, value] : {std::pair{"edOcteto1", std::string("127")},
                               std::pair{"edOcteto2", std::to_string(100 + ::getpid() % 150)},
                               std::pair{"edOcteto3", std::string("12")}, std::pair{"edPrimero", std::string("21")},
                               std::pair{"edUltimo", std::string("22")}}) {
      // A spin box takes its keys through an inner line edit. Selecting everything makes the
      // digits replace the old value, and the Tab afterwards moves the focus on, which makes the
      // box accept the text.
      auto* spin = test::Widget<QWidget>(edit)->findChild<QLineEdit*>();
      spin->selectAll();
      QTest::keyClicks(spin, QString::fromStdString(value));
      QTest::keyClick(spin, Qt::Key_Tab);
    }
    Click("btnBuscar");
    ASSERT_TRUE(WaitForEnd(w));
    // The search can count as ended before the box has been seen by the timer, so its text gets
    // another five seconds to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.texts.empty(); }, 5000));
    EXPECT_EQ(boxes.texts[0], said + ".\n¿Desea cambiar la IP de la Estación 1 a " + Address(22) + "?");
  }
  // Whole serials in the grid, so that the two never look alike.
  QTableView* grid = test::Widget<QWidget>("grdTerminales")->findChild<QTableView*>();
  // findChild looks at descendants only, so a widget that is itself the table view is missed above
  // and is looked up directly here.
  if (!grid) grid = test::Widget<QTableView>("grdTerminales");
  ASSERT_NE(grid, nullptr);
  // The column is found by its heading, so the check does not depend on the order of the columns;
  // -1 means there is none.
  int serial = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Serial") serial = c;
  ASSERT_GE(serial, 0);
  // The width must hold the whole serial in the grid's own font, with 6 pixels to spare.
  EXPECT_GE(grid->columnWidth(serial), grid->fontMetrics().horizontalAdvance("EMUBW00001") + 6);
  const std::vector<std::string> messages = Lines("lstMensajes");
  EXPECT_NE(std::find(messages.begin(), messages.end(), said), messages.end());
  EXPECT_EQ(Registry(), "1," + Address(21) + ",EMUBW00001;");
  // A later search of that address asks again; Yes moves the row.
  {
    Boxes boxes({QMessageBox::Yes});
    test::Widget<QTabWidget>("pgcPrincipal")->setCurrentIndex(1);
    Type("edDireccion", Address(22));
    Click("btnBucarUna");
    ASSERT_TRUE(WaitForEnd(w));
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.texts.empty(); }, 5000));
  }
  // The text is recorded before the button is pressed, so the row may not have changed yet.
  // Registry() is therefore read again, in a new session each time, until it shows the new
  // address.
  EXPECT_TRUE(QTest::qWaitFor([this] { return Registry() == "1," + Address(22) + ",EMUBW00001;"; }, 5000))
      << Registry();
}

TEST_F(DravikQtWindowTest, AReversedRangeIsRefusedUnderTheUtilitysOwnTitle) {
  TfrmMainDravik w(options_);
  w.Show();
  QApplication::processEvents();
  // 20 to 10 is a reversed range; the three octets keep the values the window starts with.
  for (auto [edit, value] : {std::pair{"edPrimero", "20"}, std::pair{"edUltimo", "10"}}) {
    auto* spin = test::Widget<QWidget>(edit)->findChild<QLineEdit*>();
    spin->selectAll();
    QTest::keyClicks(spin, value);
    QTest::keyClick(spin, Qt::Key_Tab);
  }
  Boxes boxes({QMessageBox::Ok});
  Click("btnBuscar");
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Error en el rango de direcciones"});
  EXPECT_EQ(boxes.titles, std::vector<std::string>{TfrmMainDravik::kTitle});
  // The refusal comes before any search is started, so nothing is left running.
  EXPECT_EQ(w.Procesos(), 0);
}

TEST_F(DravikQtWindowTest, BesideTheServerProgramThePasswordIsReadAsItStands) {
  WriteSettings(db_.Params().password);  // in clear, as the server's installation keeps it
  {
    // Without the server program the text is taken for enciphered: the connection fails and says so.
    Boxes boxes({QMessageBox::Ok});
    TfrmMainDravik w(options_);
    w.Show();
    QApplication::processEvents();
    // Exactly one box, with the reason after the fixed beginning of the text, which is all that is
    // compared.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("Error al conectarse a ", 0), 0u);
  }
  // An empty file of this name in the program folder is enough: its presence alone changes how the
  // password is read.
  folder_.Write("MarvekServer", "");
  // No box is expected. The earlier Boxes has gone with its block, so two timers never compete for
  // the same box.
  Boxes boxes({});
  TfrmMainDravik w(options_);
  w.Show();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(w.pnlConexion->Caption(), "Conectado a " + db_.Params().database + " | Usuario: " + db_.Params().user);
}

// An empty password in the settings is the installation's default database
// password; beside the server program the text stands as it is, empty too.
TEST_F(DravikQtWindowTest, AnEmptyPasswordIsTheInstallationsDefaultUnlessBesideTheServerProgram) {
  // Changes one field of a copy, so the rest of the installation stays as it was. The default
  // becomes the database's real password, so a successful connection shows that the default was
  // used.
  Installation installation = CurrentInstallation();
  installation.defaultDbPassword = db_.Params().password;
  SetCurrentInstallation(installation);
  WriteSettings("");
  {
    Boxes boxes({});
    TfrmMainDravik w(options_);
    w.Show();
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(w.pnlConexion->Caption(), "Conectado a " + db_.Params().database + " | Usuario: " + db_.Params().user);
  }
  folder_.Write("MarvekServer", "");
  // The settings have not changed since the block above. With the server program present the
  // default is no longer put in, and the connection fails with one error box.
  Boxes boxes({QMessageBox::Ok});
  TfrmMainDravik w(options_);
  w.Show();
  QApplication::processEvents();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind("Error al conectarse a ", 0), 0u);
}

}  // namespace
}  // namespace marvek::discovery
