// The terminal windows on real Qt widgets (offscreen platform), each opened
// as the operator does after a real sign-in: the registry from the ribbon's
// "Terminales" menu, the quick registration and the terminal picker from
// the registry, the punch download from its ribbon button, run against an
// emulated terminal. Each window is saved as a screenshot.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

#include <soci/soci.h>

#include "AppPath.h"
#include "EmployeeWindows.h"
#include "Expedientes.h"
#include "IniFile.h"
#include "MainMarvek.h"
#include "PictureView.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "TerminalEmulator.h"
#include "ZkQtModal.h"
#include "ZkHost.h"
#include "registry/Registry.h"
#include "support/QtModalShot.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Takes the terminal windows through whole operator sessions and checks what they show against
// rows and emulated terminals the tests set up. The fixture supplies the Qt application, a private
// settings folder and helpers for sign-in, terminal rows and the registry grid. A test signs in
// first, then commits its rows through a separate administrator connection, and only then opens
// the window that reads them. Work inside a modal window is scheduled before the click that opens
// it, and its results come back through captured locals.
int argc = 1;
char program[] = "zkteco_qt_tests";
// Qt keeps referring to the argument count and array for as long as the application object lives,
// so they stand at namespace scope and outlast each fixture. The array ends in a null pointer as
// main's does.
char* argv[] = {program, nullptr};

// Fixture for the sessions below. Its members are built before the constructor body runs, so the
// Qt application already exists when images and windows are registered. Each test keeps its main
// window and session as locals, which are destroyed before the fixture and therefore before the
// application.
class ZktecoQtTest : public SignInTest {
protected:
  ZktecoQtTest() {
    SetRegistryFolder(dir_.File("config"));
    UseProgramImages();
    zkteco::RegisterZktecoWindows();
  }
  // Runs while the base class still holds dir_, so the settings stop pointing at that folder
  // before it goes away.
  ~ZktecoQtTest() override { ResetRegistryFolder(); }

  void SignInAndShow(TfrmMainMarvek& main, SignInSession& session) {
    // RunLogin does not return until the sign-in is over, so the typing is queued beforehand and
    // runs from the event loop. Return in the server box submits the form.
    QTimer::singleShot(0, [this] {
      QTest::keyClicks(Widget<QLineEdit>("edPassword"), QString::fromStdString(AdminPassword()));
      QTest::keyClick(Widget<QLineEdit>("edServer"), Qt::Key_Return);
    });
    ASSERT_TRUE(session.RunLogin());
    main.Show();
    Widget<QTabWidget>("PageControlCA")->setCurrentIndex(4);  // ZKTeco
    QApplication::processEvents();
  }
  // The registry from the ribbon's "Terminales" menu.
  // A terminal row for an emulated terminal, after the sign-in brought the table up to date.
  void AddTerminal(const zkem::emulator::TerminalEmulator& emu) {
    auto db = Admin();
    // soci::use holds a reference to its variable, so address and port get names that last until
    // the statement has run.
    const std::string ip = emu.Address();
    const int port = emu.Port();
    *db << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, ADMS) "
           "values (1, 'Recepción', :ip, :p, 'EMU-BW', 'EMUBW00001', 0)",
        soci::use(ip), soci::use(port);
    // The windows read through a connection of their own and see the row only once it is
    // committed.
    db->commit();
  }

  // The registry from the ribbon's "Terminales" menu: its grid, or nullptr.
  static QTableView* OpenRegistry() {
    QTest::mouseClick(Widget<QAbstractButton>("btnTerminales"), Qt::LeftButton);
    QApplication::processEvents();
    // Gives nullptr both when the menu lacks the entry and when the grid fails to appear within 30
    // seconds, so callers check the result before they touch its model.
    if (!ClickPopupEntry("Terminales") ||
        !QTest::qWaitFor([] { return Widget<QWidget>("gcTerminales") != nullptr; }, 30000))
      return nullptr;
    return TableOf(Widget<QWidget>("gcTerminales"));
  }

  ui::qt::QtApplication app{argc, argv};
  ModalGuard guard_{60000};  // a window nobody closes must fail the test, not hang it
};

// The state of the emulated terminal for this file's tests. The example punches are kept, because
// the download test needs something to read, and port 0 means that the port must be asked of the
// emulator once it has started.
zkem::emulator::TerminalState Emulated() {
  zkem::emulator::TerminalState s = zkem::emulator::ExampleState(false);
  s.address = "127.0.0.2";
  s.port = 0;
  return s;
}

TEST_F(ZktecoQtTest, RegistryQuickRegistrationAndPickerOpenFromTheRibbon) {
  zkem::emulator::TerminalEmulator emu(Emulated());
  emu.Start();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignInAndShow(main, session);
  AddTerminal(emu);

  QTableView* grid = OpenRegistry();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(Widget<QLineEdit>("edIP")->text().toStdString(), emu.Address());
  SaveScreenshot(grid->window(), SCREENSHOT_DIR, "TfraTerminales");

  bool quickShown = false, pickerShown = false;
  // WhenModal looks only inside the active modal window, so a control of the same name in the
  // registry behind it does not set this off. It checks every 50 ms and gives up after about 10
  // seconds, which leaves both flags false.
  WhenModal("edDescripcion", [&] {
    quickShown = true;
    SaveScreenshot(QApplication::activeModalWidget(), SCREENSHOT_DIR, "TfrmEstacionesFree");
    // The second wait is nested because the picker opens from the quick registration. The windows
    // close in reverse order: the picker closes and the click on its button returns, then the
    // quick registration closes and the click on btnRegistroLibre returns.
    WhenModal("gcTerminales", [&] {
      QTableView* pickerGrid = TableOf(InModal<QWidget>("gcTerminales"));
      pickerShown = pickerGrid && pickerGrid->model()->rowCount() == 1;
      SaveScreenshot(QApplication::activeModalWidget(), SCREENSHOT_DIR, "TfrmSeleccionarEstaciones");
      QApplication::activeModalWidget()->close();
    });
    QTest::mouseClick(InModal<QAbstractButton>("btnSeleccionaEstaciones"), Qt::LeftButton);
    QApplication::activeModalWidget()->close();
  });
  QTest::mouseClick(Widget<QAbstractButton>("btnRegistroLibre"), Qt::LeftButton);
  EXPECT_TRUE(quickShown);
  EXPECT_TRUE(pickerShown);
}

// The registry's photo page at 1,024 x 768, through its pop-up menu: the
// frame takes the stored photo's size until "Tamaño automático" is off, the
// photo then sits centred at its own size, "Estirar" grows it to the frame
// keeping its proportions, and "Copiar" puts the photo itself on the clipboard.
TEST_F(ZktecoQtTest, TheRegistryPhotoMenuChangesThePictureAndCopiesIt) {
  zkem::emulator::TerminalEmulator emu(Emulated());
  emu.Start();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignInAndShow(main, session);
  AddTerminal(emu);
  // The sides differ on purpose of the checks below: 60 / 40 gives the ratio 1.5 that the
  // stretched picture must keep.
  const QByteArray png = PngPicture({60, 40}, Qt::darkCyan);
  {
    // The row must exist before this update, and the photo must be stored before the registry
    // opens and loads it.
    auto db = Admin();
    soci::blob blob(*db);
    blob.write(0, png.constData(), static_cast<std::size_t>(png.size()));
    *db << "update Terminales set FotoTerminal = :f where Estacion = 1", soci::use(blob);
    db->commit();
  }
  QWidget* mainWindow = Widget<QWidget>("pnlTop")->window();
  mainWindow->resize(1024, 768);
  ASSERT_NE(OpenRegistry(), nullptr);
  auto* pages = Widget<QTabWidget>("pcTerminal");
  ASSERT_NE(pages, nullptr);
  // The page is found by its caption, so the test does not depend on the order of the tabs.
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == "Foto") pages->setCurrentIndex(i);
  auto* picture = Widget<ui::qt::PictureView>("imgFoto");
  ASSERT_NE(picture, nullptr);
  QApplication::processEvents();
  // Sized to the photo at first; without automatic size the frame fills the page, the photo centred in it.
  EXPECT_EQ(picture->size(), QSize(60, 40));

  auto choose = [&](const char* caption) {
    RightClick(picture, picture->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    ASSERT_TRUE(ClickPopupEntry(QString::fromUtf8(caption)));
    // Leaves the event loop 20 ms to carry out the chosen entry before the picture is measured.
    QTest::qWait(20);
  };
  choose("Tamaño automático");
  QApplication::processEvents();
  EXPECT_GT(picture->width(), 60);
  const QRect natural = picture->PictureArea();
  EXPECT_EQ(natural.size(), QSize(60, 40));
  // QRect rounds its centre down to whole pixels: a width of 60 starting at 0 has its centre at 59
  // / 2 = 29. Each axis can thus be one pixel off, which makes 2 in Manhattan length.
  EXPECT_LE((natural.center() - picture->rect().center()).manhattanLength(), 2);
  choose("Estirar");
  const QRect stretched = picture->PictureArea();
  EXPECT_GT(stretched.width(), 60);
  EXPECT_NEAR(stretched.width() / double(stretched.height()), 1.5, 0.01);  // proportions kept
  SaveScreenshot(mainWindow, SCREENSHOT_DIR, "TfraTerminalesFoto");

  // Emptied first, so an image found afterwards can only come from the copy.
  QGuiApplication::clipboard()->clear();
  choose("Copiar");
  // Still 60 x 40 although the picture is stretched on screen, which shows that the stored photo
  // is copied and not its scaled view.
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(60, 40));
}

TEST_F(ZktecoQtTest, TheDownloadOpensFromItsButtonAndReadsTheTerminal) {
  zkem::emulator::TerminalEmulator emu(Emulated());
  emu.Start();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignInAndShow(main, session);
  AddTerminal(emu);

  std::string status;
  // Ticks the option to read everything and all terminals before starting the batch, then copies
  // the status text out, since the window is closed before the checks run.
  WhenModal("cbLeerTodos", [&] {
    QTest::mouseClick(InModal<QCheckBox>("cbLeerTodos"), Qt::LeftButton);
    QTest::mouseClick(InModal<QCheckBox>("cbSelTerminales"), Qt::LeftButton);
    QTest::mouseClick(InModal<QAbstractButton>("btnActualizarDB"), Qt::LeftButton);
    QApplication::processEvents();
    status = InModal<QLabel>("pnlStatus")->text().toStdString();
    SaveScreenshot(QApplication::activeModalWidget(), SCREENSHOT_DIR, "TfrmLecturaDeRegistros");
    QApplication::activeModalWidget()->close();
  });
  QTest::mouseClick(Widget<QAbstractButton>("btnLecturaDeRegistros"), Qt::LeftButton);
  // The example terminal's employees have no record here: read, nothing new, and the window says why.
  EXPECT_EQ(status.rfind("Proceso concluido. Total de Registros Nuevos: 0. Sin registrar: ", 0), 0u) << status;
  EXPECT_NE(status.find("(empleado no registrado)"), std::string::npos) << status;
  // The two reasons are told apart: an employee without a record must not be reported as one
  // without an attendance plan.
  EXPECT_EQ(status.find("(sin plan de asistencia)"), std::string::npos) << status;
}

TEST_F(ZktecoQtTest, TheEnrolmentOpensFromTheRecordWithTheUserLoadedAndConnects) {
  zkem::emulator::TerminalEmulator emu(Emulated());
  emu.Start();
  employees::RegisterEmployeeWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignInAndShow(main, session);
  AddTerminal(emu);
  {
    auto db = Admin();
    *db << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
           "ClavePuesto, ClaveSucursal, ClaveCentroDeCosto, ClavePlan, Status, RFC, CURP, Referencia) "
           "values (7, 'Luisa', 'Rey', 'Mora', 0, 0, 0, 0, 0, 0, '', '', '')";
    db->commit();
  }
  // The enrolment's default terminal, in the settings file beside the program.
  const IniFile ini(AppPath() + "Marvek.ini");
  // Written before the window opens, so that btnConectar finds station 1 at the emulator's address
  // without any entry by hand.
  ini.Write("Enrol", "Estacion", "1");
  ini.Write("Enrol", "IP", emu.Address());

  main.Get<ui::Button>("btnEmpleados").Click();
  QApplication::processEvents();
  // The cast gives a null pointer if the active child is some other window, and the next line then
  // ends the test.
  auto* record = dynamic_cast<employees::TfrmExpedientes*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->TraeEmpleado(7));
  std::string name, message;
  // The expected caption joins the name columns of the row loaded above: Nombre, ApellidoPaterno
  // and ApellidoMaterno.
  ShootModal(
      SCREENSHOT_DIR, "TfrmEnroll", "Enrolando a Luisa Rey Mora", [&] { record->btnEnroll->Click(); },
      [&] {
        name = InModal<QLineEdit>("edNombre")->text().toStdString();
        QTest::mouseClick(InModal<QAbstractButton>("btnConectar"), Qt::LeftButton);
        // The message can arrive some time after the click, so the label is polled for up to 30
        // seconds and its text copied only then.
        EXPECT_TRUE(QTest::qWaitFor([] { return InModal<QLabel>("pnlMensaje")->text().startsWith("Conectado"); }, 30000));
        message = InModal<QLabel>("pnlMensaje")->text().toStdString();
        auto* pages = InModal<QTabWidget>("pcEnroll");
        // Tab indexes count from 0 and the file names from 1, so pages 1 and 5 are saved as
        // TfrmEnroll-2 and TfrmEnroll-6.
        for (int page : {1, 5}) {
          pages->setCurrentIndex(page);
          QApplication::processEvents();
          SaveCheckedScreenshot(QApplication::activeModalWidget(), SCREENSHOT_DIR,
                                "TfrmEnroll-" + std::to_string(page + 1));
        }
        // ShootModal takes its own picture after this callback, so the first page is brought back
        // for it.
        pages->setCurrentIndex(0);
        QApplication::processEvents();
      });
  EXPECT_EQ(name, "Luisa Rey Mora");
  EXPECT_EQ(message, "Conectado a " + emu.Address());
  record->Close();
  QApplication::processEvents();
}

TEST_F(ZktecoQtTest, TheUsbEnrolmentOpensFromTheRecordAndConnectsToTheReader) {
  employees::RegisterEmployeeWindows();
  TfrmMainMarvek main;
  SignInSession session(main);
  SignInAndShow(main, session);
  {
    // Needs an employee and a terminal user under the same number 8. No terminal is emulated, as
    // this enrolment works with a reader instead.
    auto db = Admin();
    *db << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
           "ClavePuesto, ClaveSucursal, ClaveCentroDeCosto, ClavePlan, Status, RFC, CURP, Referencia) "
           "values (8, 'Marta', 'Gil', 'Soto', 0, 0, 0, 0, 0, 0, '', '', '')";
    *db << "insert into UsuariosTerminal (ID, Nombre, Password, ClaveRol, ClaveDepartamento, RFID, FotoActiva) "
           "values (8, 'Marta Gil Soto', '', 0, 0, '', 1)";
    db->commit();
  }
  main.Get<ui::Button>("btnEmpleados").Click();
  QApplication::processEvents();
  auto* record = dynamic_cast<employees::TfrmExpedientes*>(main.dxTabbedMDIManager->ActiveChild());
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->TraeEmpleado(8));
  std::string id, name, message;
  // Starts as false, so the last check passes only if the callback ran and found the button
  // enabled.
  bool captureEnabled = false;
  ShootModal(
      SCREENSHOT_DIR, "TfrmEnrollUSB", "Enrolando a Marta Gil Soto", [&] { record->btnEnrollUSB->Click(); },
      [&] {
        id = InModal<QLabel>("lblID")->text().toStdString();
        name = InModal<QLabel>("lblNombre")->text().toStdString();
        QTest::mouseClick(InModal<QAbstractButton>("btnConectar"), Qt::LeftButton);
        QApplication::processEvents();
        message = InModal<QLabel>("pnlMensaje")->text().toStdString();
        captureEnabled = InModal<QAbstractButton>("btnIniciaEnroll")->isEnabled();
      });
  EXPECT_EQ(id, "8");
  EXPECT_EQ(name, "Marta Gil Soto");
  // Agrees with the data set up above: one terminal user and no fingerprints.
  EXPECT_EQ(message, "0 huellas de 1 registros leídos");
  EXPECT_TRUE(captureEnabled);
  record->Close();
  QApplication::processEvents();
}

}  // namespace

namespace {

// Checks that the registry's details follow the focused row and that its grid picks up new rows
// unasked. The terminals here are plain rows with no emulator behind them, since nothing connects
// to them.
TEST_F(ZktecoQtTest, TheRegistryTicksThePushBoxOfEachRowShowsWholeSerialsAndFollowsRowsAddedElsewhere) {
  TfrmMainMarvek main;
  SignInSession session(main);
  SignInAndShow(main, session);
  {
    auto db = Admin();
    *db << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, ADMS) "
           "values (1, 'Entrada', '127.0.0.21', 4370, 'EMU-BW', 'EMUBW0000000021', 1)";
    *db << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, ADMS) "
           "values (2, 'Patio', '127.0.0.22', 4370, 'EMU-BW', 'EMUBW0000000022', 0)";
    db->commit();
  }
  QTableView* grid = OpenRegistry();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->model()->rowCount(), 2);
  auto* adms = Widget<QCheckBox>("cbADMS");
  ASSERT_NE(adms, nullptr);
  // visualRect is measured in viewport coordinates, so the click goes to the viewport and not to
  // the grid itself.
  auto clickRow = [grid](int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    QApplication::processEvents();
  };
  // Each row's box against its column, the first row as the window opens.
  EXPECT_TRUE(adms->isChecked());
  // Row 1 has ADMS 0 and row 0 has ADMS 1; going there and back shows that the box is both cleared
  // and ticked again.
  clickRow(1);
  EXPECT_FALSE(adms->isChecked());
  clickRow(0);
  EXPECT_TRUE(adms->isChecked());

  // The column is looked up by its heading; -1 remains if there is none, and the assertion stops
  // the test before the width is asked for.
  int serial = -1;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Serial") serial = c;
  ASSERT_GE(serial, 0);
  // The column must hold the full 15 characters in the grid's own font, with 6 pixels to spare.
  EXPECT_GE(grid->columnWidth(serial), grid->fontMetrics().horizontalAdvance("EMUBW0000000021") + 6);
  SaveScreenshot(grid->window(), SCREENSHOT_DIR, "TfraTerminales-push");

  // Another program registers a terminal: the open window shows it, the focused row stays.
  clickRow(1);
  {
    // A separate connection stands in for the other program, so the window gets no signal from
    // this process about the new row.
    auto db = Admin();
    *db << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial, ADMS) "
           "values (3, 'Estación 3', '127.0.0.23', 4370, 'EMU-BW', 'EMUBW0000000023', 0)";
    db->commit();
  }
  EXPECT_TRUE(QTest::qWaitFor([grid] { return grid->model()->rowCount() == 3; }, 15000));
  // Row 1 was focused before the insert, so its address must still show after the grid has grown
  // from two rows to three.
  EXPECT_EQ(Widget<QLineEdit>("edIP")->text().toStdString(), "127.0.0.22");
}

}  // namespace
