// Every module window on a 1,024 x 768 screen, opened as the ribbon opens
// it (its button, or its button's drop-down menu entry by entry) after a
// real sign-in, on the offscreen platform: the main window never grows past
// the screen, a dialog fits in it, and no column title, label, check box or
// button caption is cut on any page of the window. Screenshots go to the
// test's build folder, one per window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "AdminWindows.h"
#include "AttendanceWindows.h"
#include "EmployeeWindows.h"
#include "FeedingWindows.h"
#include "HikvisionWindows.h"
#include "MainMarvek.h"
#include "Navigation.h"
#include "PayrollWindows.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "ReportsWindows.h"
#include "SchedulesWindows.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "ZkHost.h"
#include "registry/Registry.h"
#include "support/QtLayoutCheck.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

// Sizes in failure messages as a person reads them.
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }

namespace marvek {
namespace {

using test::Widget;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

int argc = 1;
char program[] = "module_screens_qt_tests";
char* argv[] = {program, nullptr};

void RegisterEveryWindow() {
  RegisterAttendanceWindows();
  RegisterSchedulesWindows();
  employees::RegisterEmployeeWindows();
  admin::RegisterAdminWindows();
  reports::RegisterReportsWindows();
  payroll::RegisterPayrollWindows();
  RegisterFeedingWindows();
  zkteco::RegisterZktecoWindows();
  hikvision::RegisterHikvisionWindows();
}

// The 1,024 x 768 screen and the registry folder, before the application starts.
struct Screen {
  explicit Screen(test::TempDir& dir) {
    SetRegistryFolder(dir.File("config"));
    test::UseOffscreenScreen(dir.File("pantalla.json"), kScreenWidth, kScreenHeight);
    UseProgramImages();
  }
  ~Screen() { ResetRegistryFolder(); }
};

std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const auto& t : texts) all += "\n  " + t;
  return all;
}

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " en " + std::to_string(r.x()) + ", " +
         std::to_string(r.y());
}

// Windows whose pages open only once a record is begun, and the button that begins one.
const std::map<std::string, const char*> kFirstClick = {{"TfrmExpedientes", "btnNuevo"}};

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The drop-down button that holds a menu entry, and the captions from the menu down to the entry.
struct MenuPath {
  std::string button;
  std::vector<QString> captions;
};

MenuPath PathToEntry(TfrmMainMarvek& main, const NavEntry& entry) {
  MenuPath path;
  ui::Control* item = main.Find(entry.control);
  ui::Control* menu = item;
  for (; menu && !dynamic_cast<ui::Menu*>(menu); menu = menu->Parent())
    path.captions.insert(path.captions.begin(), QString::fromStdString(menu->Caption()));
  for (const NavEntry& e : NavigationTable())
    if (e.way == OpenWay::Menu && std::string(e.tab) == entry.tab)
      if (auto* button = dynamic_cast<ui::Button*>(main.Find(e.control)); button && button->DropDown() == menu)
        path.button = e.control;
  return path;
}

class ModuleScreens : public test::SignInTest {
protected:
  ModuleScreens() {
    RegisterEveryWindow();
    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerModal(); });
  }

  // A row in the lists that show employees and terminals, with the long
  // serial numbers terminals have.
  void SeedRows() {
    auto db = Admin();
    *db << "insert into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, "
           "ClavePuesto, ClaveSucursal, ClaveCentroDeCosto, ClavePlan, Status, RFC, CURP, Referencia) "
           "values (7, 'María Guadalupe', 'Hernández', 'Villaseñor', 0, 0, 0, 0, 0, 0, '', '', '')";
    *db << "insert into Terminales (Estacion, Descripcion, IP, Port, Modelo, Serial) "
           "values (1, 'Recepción', '127.0.0.1', 1, 'iClock 680', 'CKJR193560153')";
    *db << "insert into TerminalesComedor (Estacion, Descripcion, IP, Port, Modelo, Serial) "
           "values (1, 'Comedor', '127.0.0.1', 1, 'iFace 302', 'AEYU203960012')";
    *db << "insert into HVTerminales (Estacion, Descripcion, Serial, Modelo, IP, Port, UserName, Password, Rostro, "
           "Huella, Card) values (1, 'Acceso norte', 'DS-K1T671M20200923V030200ENF12345678', 'DS-K1T671M', "
           "'127.0.0.1', 1, 'admin', '', 1, 1, 1)";
    db->commit();
  }

  // Signs in and shows the main window, over the whole screen when FILL, and the ribbon tab.
  void SignIn(const std::string& tab, bool fill) {
    fill_ = fill;
    SeedRows();
    ASSERT_TRUE(test::SignInWithPassword(session_, AdminPassword()));
    poll_.start();  // after the login, which is a dialog too
    main_.Show();
    QApplication::processEvents();
    mainWindow_ = Widget<QWidget>("pnlTop")->window();
    if (fill_) FillTheScreen();
    if (tab == "tsExpedientes") QTest::mouseClick(Widget<QAbstractButton>("btnModulo"), Qt::LeftButton);
    main_.Tab(tab).SetVisible(true);
    QApplication::processEvents();
  }

  // The window's screenshot name; at the main window's own size it says so.
  std::string ShotName(const std::string& window) const { return fill_ ? window : window + " (ventana principal sin maximizar)"; }

  // The main window's frame over the whole available area, as when maximised.
  void FillTheScreen() {
    const QSize frame = mainWindow_->frameGeometry().size() - mainWindow_->size();
    mainWindow_->resize(Available().size() - frame);
    mainWindow_->move(Available().topLeft());
    QApplication::processEvents();
  }

  void ShowRibbonTab(const std::string& tab) {
    ui::PageControl* set = tab == "tsExpedientes" ? main_.PageControlRH : main_.PageControlCA;
    set->SetActivePage(main_.Tab(tab));
    QApplication::processEvents();
  }

  // Clicks the entry's button, or its drop-down button and the menu's entries.
  void Open(const NavEntry& entry) {
    if (fill_) FillTheScreen();
    ShowRibbonTab(entry.tab);
    if (std::string(entry.control).rfind("mnu", 0) != 0) {
      auto* button = Widget<QAbstractButton>(entry.control);
      ASSERT_NE(button, nullptr) << entry.control;
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
    const MenuPath path = PathToEntry(main_, entry);
    auto* button = Widget<QAbstractButton>(path.button.c_str());
    ASSERT_NE(button, nullptr) << entry.control;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10000)) << entry.control;
    ASSERT_TRUE(test::ClickPopupPath(path.captions)) << entry.control;
  }

  // The tabbed child: opened, in front, checked, shot and closed by its tab's close button.
  void CheckChild(const NavEntry& entry) {
    Open(entry);
    const QSize before = mainWindow_->frameGeometry().size();
    auto* tabs = Widget<QTabWidget>("dxTabbedMDIManager");
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main_.dxTabbedMDIManager->ActiveChild() && main_.dxTabbedMDIManager->ActiveChild()->Name() == entry.window; },
        30000))
        << entry.window;
    QTest::qWait(100);  // grids fill once the window's own start is done
    if (const auto first = kFirstClick.find(entry.window); first != kFirstClick.end()) {
      auto* begin = Widget<QAbstractButton>(first->second);
      ASSERT_NE(begin, nullptr) << entry.window;
      QTest::mouseClick(begin, Qt::LeftButton);
      QApplication::processEvents();
    }
    EXPECT_TRUE(Available().contains(mainWindow_->frameGeometry()))
        << entry.window << ": la ventana principal ocupa " << Text(mainWindow_->frameGeometry());
    EXPECT_EQ(mainWindow_->frameGeometry().size(), before) << entry.window << ": la ventana principal creció";
    test::SaveScreenshot(mainWindow_, SCREENSHOT_DIR, ShotName(entry.window));
    // Taller than its tab it scrolls; wider on a full screen, its row of buttons runs off it.
    if (auto* page = qobject_cast<QScrollArea*>(tabs->currentWidget()); fill_ && page && page->widget()) {
      EXPECT_LE(page->widget()->minimumSizeHint().width(), page->viewport()->width())
          << entry.window << ": más ancha que su pestaña";
    }
    const std::vector<std::string> cut = test::CutTexts(tabs->currentWidget(), [&](const std::string& page) {
      test::SaveScreenshot(mainWindow_, SCREENSHOT_DIR, ShotName(entry.window) + " - " + page);
    });
    EXPECT_TRUE(cut.empty()) << entry.window << Joined(cut);
    QWidget* close = tabs->tabBar()->tabButton(tabs->currentIndex(), QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main_.dxTabbedMDIManager->ChildCount() == 0; }, 10000)) << entry.window;
  }

  // The dialog: checked, shot and closed by the poll once it shows.
  void CheckModal(const NavEntry& entry) {
    modal_ = entry.window;
    modalSeen_ = false;
    Open(entry);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modalSeen_; }, 30000)) << entry.window;
    modal_.clear();
  }

  // Boxes the windows show on their own are answered and told; the dialog
  // under test is looked at and closed.
  void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || busy_) return;
    busy_ = true;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      std::cout << "[" << (modal_.empty() ? "?" : modal_) << "] " << box->text().toStdString() << "\n";
      box->close();
    } else if (qobject_cast<QFileDialog*>(modal) || modal_.empty() || modalSeen_) {
      modal->close();
    } else {
      QTest::qWait(100);
      EXPECT_TRUE(Available().contains(modal->frameGeometry()))
          << modal_ << ": el diálogo ocupa " << Text(modal->frameGeometry());
      test::SaveScreenshot(modal, SCREENSHOT_DIR, modal_);
      const std::vector<std::string> cut = test::CutTexts(modal, [&](const std::string& page) {
        test::SaveScreenshot(modal, SCREENSHOT_DIR, modal_ + " - " + page);
      });
      EXPECT_TRUE(cut.empty()) << modal_ << Joined(cut);
      modalSeen_ = true;
      modal->close();
    }
    busy_ = false;
  }

  Screen screen_{dir_};
  ui::qt::QtApplication app_{argc, argv};
  test::ModalGuard guard_{120000};
  TfrmMainMarvek main_;
  SignInSession session_{main_};
  QWidget* mainWindow_ = nullptr;
  QTimer poll_;
  std::string modal_;
  bool modalSeen_ = false;
  bool busy_ = false;
  bool fill_ = true;
};

// A ribbon tab, with the main window over the whole screen or at the size it opens with.
class QtModuleScreensTest : public ModuleScreens, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

// The main window at the size it opens with.
class QtMainWindowSizeTest : public ModuleScreens {};

TEST_F(QtMainWindowSizeTest, TheLargestWindowsOpenWithoutGrowingTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(SignIn("tsEmpleados", false));
  const QSize opened = mainWindow_->frameGeometry().size();
  for (const char* control : {"btnEmpleados", "btnIncidencias", "btnEmpresa", "btnImportar", "mnuReporteAsistencia"}) {
    const NavEntry* entry = FindNavEntry(control);
    ASSERT_NE(entry, nullptr) << control;
    SCOPED_TRACE(entry->window);
    CheckChild(*entry);
    EXPECT_EQ(mainWindow_->frameGeometry().size(), opened) << entry->window;
  }
}

TEST_P(QtModuleScreensTest, EveryWindowOfTheTabFitsTheScreenWithNothingCut) {
  const auto [tab, fill] = GetParam();
  ASSERT_NO_FATAL_FAILURE(SignIn(tab, fill));
  int opened = 0;
  for (const NavEntry& entry : NavigationTable()) {
    if (entry.tab != std::string(tab) || !entry.window[0]) continue;
    SCOPED_TRACE(entry.window);
    if (entry.way == OpenWay::Child) CheckChild(entry);
    else if (entry.way == OpenWay::Modal || entry.way == OpenWay::ModalSelfFreeing) CheckModal(entry);
    else continue;
    ++opened;
  }
  EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(RibbonTabs, QtModuleScreensTest,
                         ::testing::Combine(::testing::Values("tsEmpleados", "tsAsistencia", "tsCalendarios", "tsCatalogos",
                                                              "tsZKTeco", "tsHIKVISION", "tsInterfaces", "tsGerencial",
                                                              "tsExpedientes"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)).substr(2) +
                                  (std::get<1>(info.param) ? "" : "_SinMaximizar");
                         });

}  // namespace
}  // namespace marvek
