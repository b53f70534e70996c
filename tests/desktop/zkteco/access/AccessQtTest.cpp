// The access-control windows on real Qt widgets (offscreen platform): each
// opened from its ribbon menu after a real sign-in and saved as a
// screenshot; the door opened once against an emulated terminal.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>

#include <soci/soci.h>

#include <algorithm>

#include "ZkQtModal.h"
#include "ZkQtSignedIn.h"

using namespace marvek;
using namespace marvek::test;

namespace {

class AccessQtTest : public ZkQtSignedIn {
protected:
  AccessQtTest() : ZkQtSignedIn("127.0.74.20") {}

  // The sign-in's upgrade made the zone tables: one zone with the emulated terminal.
  void SignIn() {
    SignInToZkteco();
    auto db = Admin();
    const std::string ip = emu_->Address();
    const int port = emu_->Port();
    *db << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial) values (1, 'Recepción', :ip, :p, "
           "'EMU-TFT', 'EMUTFT0001')",
        soci::use(ip), soci::use(port);
    *db << "insert into ZonasMarvek (ClaveZA, DescripcionZonaMarvek) values (1, 'Recepción')";
    *db << "insert into ZonasTerminal (ClaveZA, Estacion) values (1, 1)";
    db->commit();
  }
  // A tabbed child window: opened, waited for by its grid, shot.
  void ShootChild(const std::vector<const char*>& entries, const char* grid, const std::string& name,
                  const char* button = "btnZonasDeMarvek") {
    SignIn();
    OpenMenu(button, entries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Widget<QWidget>(grid) != nullptr; }, 30000)) << name;
    SaveCheckedScreenshot(Widget<QWidget>(grid)->window(), SCREENSHOT_DIR, name);
  }
  void ShootDialog(const char* button, const std::vector<const char*>& entries, const std::string& caption,
                   const std::string& name, const std::function<void()>& look = {}) {
    SignIn();
    ShootMenuModal(button, entries, caption, name, look);
  }
};

TEST_F(AccessQtTest, ZoneCatalogue) {
  ShootChild({"Zonas de Marvek"}, "gcZonasMarvek", "TfrmZonasMarvek");
  EXPECT_EQ(Widget<QLineEdit>("edDescripcionZonaMarvek")->text().toStdString(), "Recepción");
}

TEST_F(AccessQtTest, TerminalsOfAZone) {
  ShootChild({"Asignar Terminales"}, "gcTerminales", "TfrmAsignarTerminalesZA");
  EXPECT_EQ(TableOf(Widget<QWidget>("gcZonasMarvek"))->model()->rowCount(), 1);
}

TEST_F(AccessQtTest, UsersOfAZone) { ShootChild({"Asignar Usuarios"}, "gcEmpleadosZA", "TfrmAsignarEmpleadosZA"); }

TEST_F(AccessQtTest, GroupsOfUsers) {
  ShootChild({"Asignar Usuarios"}, "btnAplicaGrupos", "TfrmAsignarGrupos", "btnGrupos");
  EXPECT_NE(Widget<QWidget>("edClaveGrupo"), nullptr);
}

TEST_F(AccessQtTest, TimeZonesOfUsers) {
  ShootChild({"Asignar Usuarios"}, "btnAplicaGrupos", "TfrmAsignarZonasHorarias", "btnZonasHorarias");
  EXPECT_NE(Widget<QWidget>("edClaveZH3"), nullptr);
}

TEST_F(AccessQtTest, DoorOpening) {
  std::string status;
  ShootDialog("btnZonasDeMarvek", {"Marvek Manual"}, "Marvek Manual", "TfrmMarvekManual", [&] {
    QTableView* grid = TableOf(InModal<QWidget>("gcZonasMarvek"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    InModal<QDoubleSpinBox>("edDelay")->setValue(1);  // the window waits while the door is open
    // The "Abrir" cell of the terminal's row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !emu_->Snapshot().unlockLog.empty(); }, 30000));
    status = InModal<QLabel>("pnlStatus")->text().toStdString();
  });
  EXPECT_EQ(status, "Se envió la señal de apertura a 127.0.74.20");
  ASSERT_EQ(emu_->Snapshot().unlockLog.size(), 1u);
  EXPECT_EQ(emu_->Snapshot().unlockLog[0].delay, 1);
}

// Ctrl+A on the main window opens the door window, which no button shows.
TEST_F(AccessQtTest, CtrlAOpensTheDoorWindow) {
  SignIn();
  QWidget* mainWindow = Widget<QWidget>("pnlTop")->window();
  mainWindow->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mainWindow; }, 5000));
  bool seen = false;
  WhenModal("gcZonasMarvek", [&] {
    seen = QApplication::activeModalWidget()->windowTitle() == "Marvek Manual";
    QApplication::activeModalWidget()->close();
  });
  QTest::keyClick(mainWindow, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 30000));
}

TEST_F(AccessQtTest, PersonalProfiles) {
  ShootDialog("btnTerminales", {"Sincronización Manual", "Propagar Perfiles de Marvek", "Personal"},
              "Propagar Perfil de Marvek Personal", "TfrmPropagarMarvekPersonal");
}

TEST_F(AccessQtTest, GroupProfiles) {
  ShootDialog("btnTerminales", {"Sincronización Manual", "Propagar Perfiles de Marvek", "Por Grupo"},
              "Propagar Perfil de Marvek por Grupo", "TfrmPropagarMarvekGrupo");
}

}  // namespace

// A zone's terminals that cannot be read: the window tells the operator, not only the log.
TEST_F(AccessQtTest, AZonesTerminalsThatCannotBeReadAreShownNotOnlyLogged) {
  {
    auto db = Admin();
    *db << "drop table ZonasTerminal";
    db->commit();
    // Every read of it fails, and the sign-in's upgrade finds the name taken.
    *db << "create view ZonasTerminal (ClaveZA, Estacion) as select 1 / 0, 1 / 0 from rdb$database";
    db->commit();
  }
  SignInToZkteco();
  std::vector<std::string> boxes;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes.push_back(box->text().toStdString());
    box->close();
  });
  answer.start(20);
  OpenMenu("btnZonasDeMarvek", {"Asignar Terminales"});
  ASSERT_TRUE(QTest::qWaitFor([] { return Widget<QWidget>("gcTerminales") != nullptr; }, 30000));
  answer.stop();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Error al leer la tabla ZonasMarvek, consulte la bitácora"),
            boxes.end())
      << boxes.size();
}
