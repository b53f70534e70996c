// The terminal chores, the user, time-zone and group transfers and the
// access catalogues on real Qt widgets (offscreen platform): each window
// opened from its ribbon menu after a real sign-in, run once against an
// emulated terminal where it has a run, and saved as a screenshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTableView>
#include <QTimer>

#include <functional>

#include <soci/soci.h>

#include "AppPath.h"
#include "HelpPage.h"
#include "MainMarvek.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "TerminalEmulator.h"
#include "ZkQtModal.h"
#include "ZkQtSignedIn.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Tests share one route: SignIn puts the emulator in the registry, ShootPath walks the ribbon menu
// to a window, and a look callback acts on that window while it is still open. Widgets belong to
// the open window, so callbacks copy what they find into locals of the test, which are compared
// after the window has gone.
class ChoresQtTest : public ZkQtSignedIn {
protected:
  ChoresQtTest() : ZkQtSignedIn("127.0.61.200") {}

  // Once per test: the windows then open one after the other in the same session.
  void SignIn() {
    // Both Shoot and the tests may call this; running it again would insert station 1 twice. The
    // flag goes up first, so a sign-in that fails part way is not retried within the test.
    if (signedIn_) return;
    signedIn_ = true;
    SignInToZkteco();
    auto db = Admin();
    const std::string ip = emu_->Address();
    const int port = emu_->Port();
    // The same emulator becomes station 1 in both tables, so the ordinary windows and the canteen
    // windows each find exactly one terminal.
    for (const char* table : {"Terminales", "TerminalesComedor"})
      *db << std::string("insert into ") + table +
                 " (Estacion, Descripcion, IP, Port, Modelo, Serial) values (1, 'Recepción', :ip, :p, 'EMU-TFT', "
                 "'EMUTFT0001')",
          soci::use(ip), soci::use(port);
    // Until this commit no other database connection can see the two rows.
    db->commit();
  }
  // Opens the window from the ribbon button's menu entry; look acts on it before the shot.
  void Shoot(const char* button, const char* entry, const std::string& caption, const std::string& name,
             const std::function<void()>& look = {}) {
    // The captions carry accents, so they are converted from UTF-8 explicitly; a plain menu entry
    // is just a path of one step.
    ShootPath(button, {QString::fromUtf8(entry)}, caption, name, look);
  }
  // The same for an entry at the end of a path of sub-menus.
  void ShootPath(const char* button, const std::vector<QString>& path, const std::string& caption,
                 const std::string& name, const std::function<void()>& look = {}) {
    // Comes before any lookup of a ribbon button, so a test that goes through here need not sign
    // in itself.
    SignIn();
    // The menu's entry opens the window once the menu has closed, so the
    // opening waits for the window to have been looked at (bounded).
    bool seen = false;
    // The first callback opens the window and the second inspects it. They share seen by
    // reference, which is how the opener learns that the inspection is over.
    ShootModal(
        SCREENSHOT_DIR, name, caption,
        [&] {
          QTest::mouseClick(Widget<QAbstractButton>(button), Qt::LeftButton);
          QApplication::processEvents();
          // A failed ASSERT here returns from this lambda only, not from the test. The last step
          // of the path names the failure, so the path must never be empty.
          ASSERT_TRUE(ClickPopupPath(path)) << path.back().toStdString();
          // qWaitFor keeps the event loop turning, which lets the delayed opening happen at all.
          // If the window never appears, the test fails after 30 seconds instead of hanging.
          ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, 30000)) << path.back().toStdString();
        },
        [&] {
          // look is empty by default, and calling an empty std::function throws. seen is set only
          // afterwards, so the wait above cannot end while look is still working.
          if (look) look();
          seen = true;
        });
  }
  // Ticks every terminal and runs the window's batch.
  static std::function<void()> TickAndRun(const char* runButton, std::string* status) {
    // Captures by value, but that copies the pointers and not what they point to: the caller's
    // status string must outlive the returned function.
    return [=] {
      // A click flips the box, so this ticks the terminals only because the box starts out clear.
      QTest::mouseClick(InModal<QCheckBox>("cbSelTerminales"), Qt::LeftButton);
      QTest::mouseClick(InModal<QAbstractButton>(runButton), Qt::LeftButton);
      // Delivers pending events before the label is read. There is no further wait, so the batch
      // has to be finished by then.
      QApplication::processEvents();
      *status = InModal<QLabel>("pnlStatus")->text().toStdString();
    };
  }

  // GoogleTest builds a new fixture for each test, so every test starts signed out.
  bool signedIn_ = false;
};

TEST_F(ChoresQtTest, Information) {
  std::string status;
  Shoot("btnTerminales", "Información básica", "Leer información básica de las terminales", "TfrmInformacion",
        TickAndRun("btnRefresh", &status));
  // The exact text matters: with nothing ticked this window adds "No se seleccionaron terminales"
  // to it, so equality also shows that the tick took effect.
  EXPECT_EQ(status, "Proceso concluido");
}

TEST_F(ChoresQtTest, OperationLogs) {
  std::string status;
  Shoot("btnTerminales", "Bitácora", "Lectura de registros de configuración (Bitácora de las Terminales)", "TfrmLogs",
        TickAndRun("btnActualizarDB", &status));
  // The log window ends with this same text when no terminal is ticked, so the check is about the
  // run reaching its end.
  EXPECT_EQ(status, "Proceso concluido");
}

TEST_F(ChoresQtTest, MemoryCleanUp) {
  // Only ticks the option and never presses the run button, so the emulator's memory is left
  // alone.
  Shoot("btnTerminales", "Mantenimiento", "Mantenimiento", "TfrmMantenimiento", [] {
    QTest::mouseClick(InModal<QCheckBox>("cbSuprimirChecadas"), Qt::LeftButton);
    EXPECT_TRUE(InModal<QCheckBox>("cbSuprimirChecadas")->isChecked());
  });
}

TEST_F(ChoresQtTest, CommunicationKeys) {
  // The typed key starts masked and the check box reveals it. No run is started, so the emulator
  // keeps its own key.
  Shoot("btnTerminales", "Establecer claves", "Establece claves para las terminales", "TfrmClavesTerminales", [] {
    QLineEdit* key = InModal<QLineEdit>("edPassword");
    QTest::keyClicks(key, "2468");
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    QTest::mouseClick(InModal<QCheckBox>("cbMostrarPassword"), Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
  });
}

TEST_F(ChoresQtTest, FunctionKeys) {
  std::string legend;
  Shoot("btnTerminales", "Teclas de Función", "Configurar las teclas de función de la terminal",
        "TfrmTeclasDeFuncion", [&] {
          // Read before a station is chosen, so this is the description the window opens with, not
          // a legend from the terminal.
          legend = InModal<QLineEdit>("edF2")->text().toStdString();
          auto* station = InModal<QDoubleSpinBox>("edEstacion");
          station->setValue(1);
          // setValue alone only changes the number; Return confirms it as an operator would,
          // before the read that needs the station.
          QTest::keyClick(station, Qt::Key_Return);
          QApplication::processEvents();
          QTest::mouseClick(InModal<QAbstractButton>("btnLeeDatosTerminal"), Qt::LeftButton);
          QApplication::processEvents();
        });
  EXPECT_EQ(legend, "Entrada");
  // Counts the whole test: signing in, opening the window, choosing the station and reading the
  // keys may together make just one connection.
  EXPECT_EQ(emu_->Snapshot().connectionCount, 1);
}

TEST_F(ChoresQtTest, CanteenDownload) {
  std::string status;
  Shoot("btnComedor", "Lectura de Registros", "Lectura de Registros del Comedor", "TfrmLecturaDeRegistrosComedor",
        [&] {
          // Set before the batch starts. TickAndRun only builds a function, hence the extra
          // parentheses that call it on the spot.
          QTest::mouseClick(InModal<QCheckBox>("cbLeerTodos"), Qt::LeftButton);
          TickAndRun("btnActualizarDB", &status)();
        });
  // rfind with position 0 is a "starts with" test: it gives 0 when the text begins this way and
  // npos otherwise. The total after the colon may be any number.
  EXPECT_EQ(status.rfind("Proceso concluido. Total de Registros Nuevos: ", 0), 0u) << status;
}

TEST_F(ChoresQtTest, CanteenTerminalsAndTheirPicker) {
  std::string serial;
  // Stays at -1 if the picker never opens or has no table, which keeps those cases apart from an
  // empty grid with 0 rows.
  int pickerRows = -1;
  Shoot("btnComedor", "Terminales", "Estaciones en el Comedor", "TfrmEstacionesComedor", [&] {
    auto* station = InModal<QDoubleSpinBox>("edEstacion");
    station->setValue(1);
    QTest::keyClick(station, Qt::Key_Return);
    QApplication::processEvents();
    QTest::mouseClick(InModal<QAbstractButton>("btnLeerDatosTerminal"), Qt::LeftButton);
    QApplication::processEvents();
    serial = InModal<QLineEdit>("edSerial")->text().toStdString();
    // Registered before the click below, because a modal picker can hold up that click until it is
    // closed. Inside the callback the active modal window is the picker, and closing it hands
    // control back to the canteen window.
    WhenModal("gcTerminales", [&] {
      QTableView* grid = TableOf(InModal<QWidget>("gcTerminales"));
      pickerRows = grid ? grid->model()->rowCount() : -1;
      SaveCheckedScreenshot(QApplication::activeModalWidget(), SCREENSHOT_DIR, "TfrmSeleccionarEstacionesComedor");
      QApplication::activeModalWidget()->close();
    });
    QTest::mouseClick(InModal<QAbstractButton>("btnSeleccionaEstaciones"), Qt::LeftButton);
  });
  EXPECT_EQ(serial, "EMUTFT0001");
  EXPECT_EQ(pickerRows, 1);
}

TEST_F(ChoresQtTest, PunchFile) {
  bool all = false;
  // The file name is typed and the option ticked, but the reading is never started, so the file
  // need not exist.
  Shoot("btnTerminales", "Lectura de Archivo ZK", "Lectura de Archivo ZK", "TfrmLecturaArchivoZK", [&] {
    QTest::keyClicks(InModal<QLineEdit>("FilenameEdit"), "ArchivosZK/checadas.dat");
    QTest::mouseClick(InModal<QCheckBox>("cbLeerTodos"), Qt::LeftButton);
    all = InModal<QCheckBox>("cbLeerTodos")->isChecked();
  });
  EXPECT_TRUE(all);
}

// The synchronisation opens straight from its ribbon button, with its guide beside the executable.
TEST_F(ChoresQtTest, Synchronisation) {
  InstallSyncGuide(AppPath());
  // This test bypasses ShootPath, so it signs in itself. With no menu to close first, the click
  // needs no wait for the window.
  SignIn();
  int tabs = 0;
  bool readOnly = false;
  ShootModal(
      SCREENSHOT_DIR, "TfrmSincronizar", "Sincronizar",
      [&] { QTest::mouseClick(Widget<QAbstractButton>("btnSincronizar"), Qt::LeftButton); },
      [&] {
        tabs = InModal<QTabWidget>("pcSincronizar")->count();
        readOnly = InModal<QPlainTextEdit>("mmStatus")->isReadOnly();
      });
  EXPECT_EQ(tabs, 2);
  EXPECT_TRUE(readOnly);
}

// Builds a three-step path: "Usuarios" and "Leer" give Sincronización Manual, then Usuarios, then
// Leer.
const std::vector<QString> Sincronizacion(const char* what, const char* entry) {
  return {QString::fromUtf8("Sincronización Manual"), QString::fromUtf8(what), QString::fromUtf8(entry)};
}

// Answers -1 when the widget holds no table, so that 0 can only mean a table without rows.
int RowsOf(const char* grid) {
  QTableView* view = TableOf(InModal<QWidget>(grid));
  return view ? view->model()->rowCount() : -1;
}

TEST_F(ChoresQtTest, UsersStoredOnATerminal) {
  ShootPath("btnTerminales", Sincronizacion("Usuarios", "Status"), "Estatus de Usuarios por Terminal",
            "TfrmUsuariosTerminal", [] { EXPECT_EQ(InModal<QComboBox>("cbRol")->currentText(), "Usuario"); });
}

TEST_F(ChoresQtTest, UsersReadFromATerminal) {
  bool passwordShown = false;
  ShootPath("btnTerminales", Sincronizacion("Usuarios", "Leer"), "Leer datos e información biométrica",
            "TfrmLeerUserInfo", [&] {
              QTest::mouseClick(InModal<QCheckBox>("cbTerminalUSB"), Qt::LeftButton);
              // isVisible also requires the parent widgets to be shown, so it must be read while
              // the window is open.
              passwordShown = InModal<QLineEdit>("edPassword")->isVisible();
            });
  EXPECT_TRUE(passwordShown);
}

TEST_F(ChoresQtTest, UsersWrittenToTerminals) {
  int terminals = -1;
  ShootPath("btnTerminales", Sincronizacion("Usuarios", "Propagar"), "Propagar datos e información biométrica",
            "TfrmEscribirUserInfo", [&] { terminals = RowsOf("gcTerminales"); });
  EXPECT_EQ(terminals, 1);
}

TEST_F(ChoresQtTest, TimeZonesWrittenToTerminals) {
  int zones = -1;
  ShootPath("btnTerminales", Sincronizacion("Zonas Horarias", "Propagar"), "Propagar Zonas Horarias",
            "TfrmEscribirZonasHorarias", [&] { zones = RowsOf("gcCatalogo"); });
  // SignIn adds no zones; these six are already in the database. The catalogue and the zone picker
  // tests below count on the same six.
  EXPECT_EQ(zones, 6);
}

TEST_F(ChoresQtTest, TimeZonesReadFromATerminal) {
  bool ticked = false;
  // Nothing is clicked here: the box has to be ticked as the window opens.
  ShootPath("btnTerminales", Sincronizacion("Zonas Horarias", "Leer"), "Leer Zonas Horarias de una Terminal",
            "TfrmLeerZonasHorarias", [&] { ticked = InModal<QCheckBox>("cbSel")->isChecked(); });
  EXPECT_TRUE(ticked);
}

TEST_F(ChoresQtTest, GroupsWrittenToTerminals) {
  int groups = -1;
  ShootPath("btnTerminales", Sincronizacion("Grupos", "Propagar"), "Propagar Grupos de Marvek", "TfrmEscribirGrupos",
            [&] { groups = RowsOf("gcCatalogo"); });
  // Zero means that the grid was found and is empty; a missing table would give -1.
  EXPECT_EQ(groups, 0);
}

TEST_F(ChoresQtTest, GroupsReadFromATerminal) {
  bool ticked = false;
  ShootPath("btnTerminales", Sincronizacion("Grupos", "Leer"), "Leer Grupos de Marvek de una terminal",
            "TfrmLeerGrupos", [&] { ticked = InModal<QCheckBox>("cbSel")->isChecked(); });
  EXPECT_TRUE(ticked);
}

TEST_F(ChoresQtTest, TimeZoneCatalogue) {
  SignIn();
  QTest::mouseClick(Widget<QAbstractButton>("btnZonasHorarias"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(ClickPopupEntry("Zonas Horarias"));
  // The catalogue is looked up with Widget, not InModal, because it is not a modal window. The
  // lookup gives null until the grid exists, so the test polls for it.
  ASSERT_TRUE(QTest::qWaitFor([] { return Widget<QWidget>("gcZonasHorarias") != nullptr; }, 30000));
  QTableView* zones = TableOf(Widget<QWidget>("gcZonasHorarias"));
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(zones->model()->rowCount(), 6);
  QTest::mouseClick(Widget<QAbstractButton>("btnNuevo"), Qt::LeftButton);
  QApplication::processEvents();
  // With six zones stored, a new one is offered key 7.
  EXPECT_EQ(Widget<QDoubleSpinBox>("edClaveZH")->value(), 7);
  SaveCheckedScreenshot(zones->window(), SCREENSHOT_DIR, "TfraZonasHorarias");
}

TEST_F(ChoresQtTest, GroupCatalogueAndTheZonePicker) {
  SignIn();
  QTest::mouseClick(Widget<QAbstractButton>("btnGrupos"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(ClickPopupEntry("Grupos"));
  ASSERT_TRUE(QTest::qWaitFor([] { return Widget<QWidget>("gcGrupos") != nullptr; }, 30000));
  ASSERT_NE(Widget<QWidget>("gcGrupos"), nullptr);
  SaveCheckedScreenshot(Widget<QWidget>("gcGrupos")->window(), SCREENSHOT_DIR, "TfraGrupos");
  // The picker opens from a button of the group catalogue, so the catalogue must already be on
  // screen.
  ShootModal(SCREENSHOT_DIR, "TfrmSeleccionarZonasHorarias", "Seleccionar Zonas Horarias",
             [] { QTest::mouseClick(Widget<QAbstractButton>("btnBuscarZH1"), Qt::LeftButton); },
             [] { EXPECT_EQ(RowsOf("gcLista"), 6); });
}

}  // namespace
