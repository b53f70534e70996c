// The main window as an operator meets it, on real Qt widgets driven with
// Qt's test events on an offscreen screen of 1,024 x 768: it opens inside
// the screen and stays usable there, long status texts do not widen it, the
// ribbon keeps its labels whole, the tab positions move the child windows'
// tabs, dialogs open centred on it, and every picture the windows use is an
// icon of the theme. Screenshots go to the test's build folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Ayuda.h"
#include "HelpPage.h"
#include "MainMarvek.h"
#include "MainMarvekFBWindow.h"
#include "Marcas.h"
#include "Password.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "SelectColor.h"
#include "SelectSkins.h"
#include "SignInSession.h"
#include "registry/Registry.h"
#include "support/QtWidgets.h"
#include "support/TempDir.h"
#include "ui/Headless.h"

namespace marvek {
namespace {

int argc = 1;
char program[] = "desktop_qt_shell_tests";
char* argv[] = {program, nullptr};

using test::Widget;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The program folder and the 1,024 x 768 screen, before the application starts.
struct ShellFolder {
  ShellFolder() {
    test::PrepareProgramFolder(dir);
    SetRegistryFolder(dir.File("config"));
    dir.Write("Marvek.ini", "[Marvek]\nSkin=Blue\nMarca=2\n");
    test::UseOffscreenScreen(dir.File("pantalla.json"), kScreenWidth, kScreenHeight);
    UseProgramImages();
  }
  ~ShellFolder() { ResetRegistryFolder(); }
  test::TempDir dir;
};

class QtShellTest : public ::testing::Test {
protected:
  QWidget* MainWindow() { return Widget<QWidget>("pnlTop")->window(); }
  static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  void Shot(QWidget* window, const std::string& name) { test::SaveScreenshot(window, SCREENSHOT_DIR, name); }

  ShellFolder folder;
  ui::qt::QtApplication app{argc, argv};
};

// Every large button of the tab set shows its caption whole: it is at least as wide as it asks to be.
void ExpectRibbonLabelsWhole(QTabWidget* tabs) {
  for (auto* button : tabs->currentWidget()->findChildren<QToolButton*>())
    if (button->isVisible()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
      EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    }
}

TEST_F(QtShellTest, MainWindowOpensInsideTheScreenAndStaysUsableAt1024x768) {
  EXPECT_EQ(Available().size(), QSize(kScreenWidth, kScreenHeight));
  TfrmMainMarvek main;
  main.dxStatusBar->SetPanelText(4, "/srv/marvek/empresas/una-empresa-con-un-nombre-bastante-largo/base-de-datos/"
                                    "respaldos/2024/MarvekDB-de-la-empresa-con-un-nombre-largo.fdb");
  main.dxStatusBar->SetPanelText(1, "SYSDBA");
  main.Show();
  QApplication::processEvents();
  QWidget* window = MainWindow();
  EXPECT_TRUE(Available().contains(window->frameGeometry())) << window->frameGeometry().width();
  EXPECT_EQ(window->width(), 790);  // the long database path is cut, the window does not grow

  // The operator maximises it on 1,024 x 768, and narrows it again: it follows.
  window->resize(kScreenWidth, kScreenHeight - 40);
  QApplication::processEvents();
  EXPECT_EQ(window->width(), kScreenWidth);
  EXPECT_EQ(main.Width(), kScreenWidth);
  auto* attendance = Widget<QTabWidget>("PageControlCA");
  ASSERT_NE(attendance, nullptr);
  ExpectRibbonLabelsWhole(attendance);
  Shot(window, "main-1024-asistencia");

  QTest::mouseClick(Widget<QAbstractButton>("btnModulo"), Qt::LeftButton);
  QApplication::processEvents();
  auto* humanResources = Widget<QTabWidget>("PageControlRH");
  ASSERT_NE(humanResources, nullptr);
  ExpectRibbonLabelsWhole(humanResources);
  EXPECT_LE(window->minimumSizeHint().width(), 700);  // neither set forces a wide window
  Shot(window, "main-1024-recursos-humanos");

  window->resize(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(window->width(), 700);
  EXPECT_EQ(main.pnlTop->Height(), 110);
  ExpectRibbonLabelsWhole(humanResources);  // the row scrolls instead
  Shot(window, "main-700-recursos-humanos");

  // The image-only toolbar button shows its picture, not its name.
  auto* hideShow = Widget<QAbstractButton>("dxBarButtonOcultarMostrarMenu");
  ASSERT_NE(hideShow, nullptr);
  EXPECT_TRUE(hideShow->text().isEmpty());
  EXPECT_FALSE(hideShow->icon().isNull());
}

TEST_F(QtShellTest, TabPositionsMoveTheTabsOfTheChildWindows) {
  TfrmMainMarvek main;
  main.Show();
  ui::Form* child = main.dxTabbedMDIManager->Open(std::make_unique<ui::Form>("TfraPrueba"));
  child->SetCaption("Prueba");
  child->Add<ui::Label>("lblPrueba", "Ventana de prueba");
  QApplication::processEvents();
  auto* tabs = Widget<QTabWidget>("dxTabbedMDIManager");
  ASSERT_NE(tabs, nullptr);
  const struct {
    const char* entry;
    QTabWidget::TabPosition position;
    const char* stored;
  } cases[] = {{"Abajo", QTabWidget::South, "Bottom"},
               {"Izquierda", QTabWidget::West, "Left"},
               {"Derecha", QTabWidget::East, "Right"},
               {"Arriba", QTabWidget::North, "Top"}};
  for (const auto& c : cases) {
    QTest::mouseClick(Widget<QAbstractButton>("dxBarSubItemTabs"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(test::ClickPopupEntry(c.entry)) << c.entry;
    QApplication::processEvents();
    EXPECT_EQ(tabs->tabPosition(), c.position) << c.entry;
    EXPECT_EQ(ReadRegistryString(TfrmMainMarvek::kRegistryKey, "Tab").value_or(""), c.stored);
    // Where the tab row stands against the page, from the widgets' geometry.
    const QRect bar = tabs->tabBar()->geometry();
    const QRect page(tabs->currentWidget()->mapTo(tabs, QPoint(0, 0)), tabs->currentWidget()->size());
    switch (c.position) {
      case QTabWidget::South: EXPECT_GE(bar.top(), page.bottom()) << c.entry; break;
      case QTabWidget::West: EXPECT_LE(bar.right(), page.left()) << c.entry; break;
      case QTabWidget::East: EXPECT_GE(bar.left(), page.right()) << c.entry; break;
      case QTabWidget::North: EXPECT_LE(bar.bottom(), page.top()) << c.entry; break;
    }
    if (c.position == QTabWidget::West) Shot(MainWindow(), "main-tabs-izquierda");
  }
}

TEST_F(QtShellTest, DialogsOpenCentredOnTheMainWindowWithTheirDefaultButton) {
  TfrmMainMarvek main;
  main.Show();
  MainWindow()->move(40, 30);
  QApplication::processEvents();
  QTest::mouseClick(Widget<QAbstractButton>("dxBarButtonSkins"), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_NE(main.SkinChooser(), nullptr);
  QWidget* skins = Widget<QWidget>("cxListBoxSkins")->window();
  EXPECT_LE((skins->frameGeometry().center() - MainWindow()->frameGeometry().center()).manhattanLength(), 4);
  EXPECT_TRUE(Available().contains(skins->frameGeometry()));
  Shot(skins, "skins");
  // Enter in the list goes on to the dialog's "Aceptar": it saves and closes.
  QTest::keyClick(Widget<QWidget>("cxListBoxSkins"), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(main.SkinChooser(), nullptr);

  // Qt's own texts in Spanish.
  QMessageBox box(QMessageBox::Question, "Marvek", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                                                           QMessageBox::Cancel);
  std::set<std::string> texts;
  for (QAbstractButton* button : box.buttons()) texts.insert(button->text().remove('&').toStdString());
  EXPECT_EQ(texts, (std::set<std::string>{"Aceptar", "Cancelar", "Sí", "No"}));
}

// The start line goes to the log when the main window becomes the program's active window: as it first
// shows, and when a window of the program over it closes; not when the desktop hands it back from
// another program. One time stamp per line.
TEST_F(QtShellTest, TheStartLineIsWrittenWhenAWindowOverTheMainWindowClosesNotWhenTheDesktopReturnsToIt) {
  const auto startLines = [&] {
    std::vector<std::string> lines;
    std::istringstream log(folder.dir.Read("Bitacora/Bitacora.txt"));
    for (std::string line; std::getline(log, line);)
      if (line.find("|Inicio de Marvek") != std::string::npos) lines.push_back(line);
    return lines;
  };
  TfrmMainMarvek main;
  main.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow()));
  EXPECT_EQ(startLines().size(), 1u);

  // Another program takes the keyboard (a bare native window, none of the program's windows), then the
  // desktop gives it back.
  {
    QWindow other;
    other.resize(200, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(MainWindow()->isActiveWindow());
  }
  MainWindow()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow()));
  EXPECT_EQ(startLines().size(), 1u);

  // A modal window of the program closes over it.
  QTimer::singleShot(0, [] {
    QWidget* box = nullptr;
    if (QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }, 5000)) box->close();
  });
  ui::MessageInformation("Aviso", "Marvek");
  MainWindow()->activateWindow();  // as the desktop does once the box is gone
  ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow()));
  const std::vector<std::string> lines = startLines();
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines)
    EXPECT_EQ(line.find('|'), std::string("2026/01/02 03:04:05").size()) << line;
}

TEST_F(QtShellTest, HelpWindowShowsTheShippedPageInsideTheScreen) {
  ASSERT_TRUE(InstallHelpPage(folder.dir.Path()));
  TfrmAyuda ayuda;
  std::string text;
  QRect shown;
  QTimer::singleShot(0, [&] {
    auto* browser = Widget<QTextBrowser>("WebBrowser");
    text = browser->toPlainText().toStdString();
    shown = browser->window()->frameGeometry();
    Shot(browser->window(), "ayuda");
    ayuda.Close();
  });
  ayuda.ShowModal();
  EXPECT_NE(text.find("Primeros pasos"), std::string::npos);
  for (const char* program : {"Marvek3", "MarvekDBFB", "MarvekADMS", "Ostrana", "quelmo", "Dravik", "zkem-emulator"})
    EXPECT_NE(text.find(program), std::string::npos) << program;
  EXPECT_TRUE(Available().contains(shown));
}

// The pictures the windows show: their controls' image numbers, also after
// the handlers that switch pictures ran.
void CollectImages(ui::Control& control, std::set<int>& out) {
  if (control.ImageIndex() >= 0) out.insert(control.ImageIndex());
  for (const auto& child : control.Children()) CollectImages(*child, out);
}

std::set<int> ImagesTheWindowsUse() {
  std::set<int> used;
  ui::HeadlessBackend headless;
  TfrmMainMarvek main;
  main.Show();
  CollectImages(main, used);
  headless.Click(*main.btnModulo);
  headless.Click(*main.dxBarButtonOcultarMostrarMenu);
  CollectImages(main, used);
  SignInSession session(main);
  TfrmPassword login(session.State(), session.Host());
  login.Show();
  CollectImages(login, used);
  headless.Click(*login.btnSeleccionarEmpresa);
  CollectImages(login, used);
  TfrmMainMarvekFB tool;
  TfrmSelectSkins skins;
  TfrmSelectColor colour;
  TfrmMarcas brands;
  for (ui::Control* window : std::initializer_list<ui::Control*>{&tool, &skins, &colour, &brands})
    CollectImages(*window, used);
  return used;
}

TEST_F(QtShellTest, EveryPictureTheWindowsUseIsAnIconOfTheTheme) {
  const std::set<int> used = ImagesTheWindowsUse();
  for (int picture : {0, 1, 23, 24}) EXPECT_TRUE(used.count(picture)) << picture;
  const ui::ImageNames& table = ProgramImages();
  for (int picture : used) {
    const auto it = table.find(picture);
    ASSERT_NE(it, table.end()) << "la imagen " << picture << " no está en la lista";
  }
  QIcon::setThemeName(kIconTheme);
  for (const auto& [picture, name] : table) {
    EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromStdString(name))) << picture << " " << name;
    EXPECT_FALSE(QIcon::fromTheme(QString::fromStdString(name)).pixmap(32, 32).isNull()) << name;
  }
}

}  // namespace
}  // namespace marvek
