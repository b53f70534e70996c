// The terminal chores on real Qt widgets (offscreen platform): each window
// opened from its ribbon menu after a real sign-in, run once against an
// emulated terminal where it has a run, and saved as a screenshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include <soci/soci.h>

#include "ZkQtModal.h"
#include "ZkQtSignedIn.h"

using namespace marvek;
using namespace marvek::test;

namespace {

// Opens a terminal or canteen window in each test and works it with simulated mouse and key input
// while it is modal. Shoot signs in, registers the emulated terminal as station 1 and hands a look
// callback to ShootMenuModal, which runs it inside the open window. Results needed later are
// copied into locals of the test and checked after Shoot returns, when the window's controls may
// be gone. If the callback does not run, such a local keeps its starting value and the expectation
// fails.
class ChoresQtTest : public ZkQtSignedIn {
protected:
  ChoresQtTest() : ZkQtSignedIn("127.0.61.200") {}

  void SignIn() {
    SignInToZkteco();
    auto db = Admin();
    const std::string ip = emu_->Address();
    // The base class asks for port 0, so the port to store is known only from the running
    // emulator.
    const int port = emu_->Port();
    // The same station 1 goes into both tables, so attendance and canteen windows alike find the
    // one emulator.
    for (const char* table : {"Terminales", "TerminalesComedor"})
      *db << std::string("insert into ") + table +
                 " (Estacion, Descripcion, IP, Port, Modelo, Serial) values (1, 'Recepción', :ip, :p, 'EMU-TFT', "
                 "'EMUTFT0001')",
          soci::use(ip), soci::use(port);
    db->commit();
  }
  // Opens the window from the ribbon button's menu entry; look acts on it before the shot.
  void Shoot(const char* button, const char* entry, const std::string& caption, const std::string& name,
             const std::function<void()>& look = {}) {
    SignIn();
    ShootMenuModal(button, {entry}, caption, name, look);
  }
  // Ticks every terminal and runs the window's batch.
  static std::function<void()> TickAndRun(const char* runButton, std::string* status) {
    // Captured by value because the function runs after TickAndRun has returned. Only the pointer
    // is copied, so the string behind status must outlive the window.
    return [=] {
      QTest::mouseClick(InModal<QCheckBox>("cbSelTerminales"), Qt::LeftButton);
      QTest::mouseClick(InModal<QAbstractButton>(runButton), Qt::LeftButton);
      // The label is read after a single round of events, so the batch has to end within the click
      // or this round.
      QApplication::processEvents();
      *status = InModal<QLabel>("pnlStatus")->text().toStdString();
    };
  }
};

TEST_F(ChoresQtTest, Information) {
  std::string status;
  Shoot("btnTerminales", "Información básica", "Leer información básica de las terminales", "TfrmInformacion",
        TickAndRun("btnRefresh", &status));
  EXPECT_EQ(status, "Proceso concluido");
}

TEST_F(ChoresQtTest, OperationLogs) {
  std::string status;
  Shoot("btnTerminales", "Bitácora", "Lectura de registros de configuración (Bitácora de las Terminales)", "TfrmLogs",
        TickAndRun("btnActualizarDB", &status));
  EXPECT_EQ(status, "Proceso concluido");
}

TEST_F(ChoresQtTest, MemoryCleanUp) {
  Shoot("btnTerminales", "Mantenimiento", "Mantenimiento", "TfrmMantenimiento", [] {
    // Only the tick is tested; no button that would start the clean-up is clicked.
    QTest::mouseClick(InModal<QCheckBox>("cbSuprimirChecadas"), Qt::LeftButton);
    EXPECT_TRUE(InModal<QCheckBox>("cbSuprimirChecadas")->isChecked());
  });
}

TEST_F(ChoresQtTest, CommunicationKeys) {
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
          // Read before a station is entered, so this is the legend the window opens with.
          legend = InModal<QLineEdit>("edF2")->text().toStdString();
          auto* station = InModal<QDoubleSpinBox>("edEstacion");
          station->setValue(1);
          // setValue sends no key event, so Return is sent separately to end the entry as an
          // operator would.
          QTest::keyClick(station, Qt::Key_Return);
          QApplication::processEvents();
          QTest::mouseClick(InModal<QAbstractButton>("btnLeeDatosTerminal"), Qt::LeftButton);
          QApplication::processEvents();
        });
  EXPECT_EQ(legend, "Entrada");
  EXPECT_EQ(emu_->Snapshot().connectionCount, 1);
}

TEST_F(ChoresQtTest, CanteenDownload) {
  std::string status;
  Shoot("btnComedor", "Lectura de Registros", "Lectura de Registros del Comedor", "TfrmLecturaDeRegistrosComedor",
        [&] {
          QTest::mouseClick(InModal<QCheckBox>("cbLeerTodos"), Qt::LeftButton);
          // TickAndRun only builds the function; the trailing parentheses run it at once, after
          // the box above has been ticked.
          TickAndRun("btnActualizarDB", &status)();
        });
  // A result of 0 from rfind with start 0 means the text begins with this prefix. The count that
  // follows it is left open.
  EXPECT_EQ(status.rfind("Proceso concluido. Total de Registros Nuevos: ", 0), 0u) << status;
}

TEST_F(ChoresQtTest, CanteenTerminalsAndTheirPicker) {
  std::string serial;
  // Starts at -1 so that a missing grid can be told from an empty one, which gives 0.
  int pickerRows = -1;
  Shoot("btnComedor", "Terminales", "Estaciones en el Comedor", "TfrmEstacionesComedor", [&] {
    auto* station = InModal<QDoubleSpinBox>("edEstacion");
    station->setValue(1);
    QTest::keyClick(station, Qt::Key_Return);
    QApplication::processEvents();
    QTest::mouseClick(InModal<QAbstractButton>("btnLeerDatosTerminal"), Qt::LeftButton);
    QApplication::processEvents();
    serial = InModal<QLineEdit>("edSerial")->text().toStdString();
    // Set up before the click below, because the picker is handled while that click is still in
    // progress. Closing the picker lets the click return to the station window.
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
  Shoot("btnTerminales", "Lectura de Archivo ZK", "Lectura de Archivo ZK", "TfrmLecturaArchivoZK", [&] {
    QTest::keyClicks(InModal<QLineEdit>("FilenameEdit"), "ArchivosZK/checadas.dat");
    QTest::mouseClick(InModal<QCheckBox>("cbLeerTodos"), Qt::LeftButton);
    all = InModal<QCheckBox>("cbLeerTodos")->isChecked();
  });
  EXPECT_TRUE(all);
}

}  // namespace
