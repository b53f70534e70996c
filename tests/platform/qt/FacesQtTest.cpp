// The toolkit's key shortcuts, picture modes and clipboard on real Qt
// widgets, driven with Qt's test events on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

#include "PictureView.h"
#include "QtApplication.h"
#include "support/QtWidgets.h"
#include "ui/Ui.h"

namespace marvek::ui {
namespace {

int argc = 1;
char program[] = "ui_qt_faces_tests";
char* argv[] = {program, nullptr};

using test::Widget;

// A red picture of 40 x 20 as PNG bytes.
std::vector<std::uint8_t> RedPicture() {
  const QByteArray bytes = test::PngPicture({40, 20}, Qt::red);
  return {bytes.begin(), bytes.end()};
}

struct FacesWindow : Form {
  FacesWindow() : Form("TfrmCaras") {
    SetWidth(400);
    SetHeight(300);
    btnRefresh = Add<Button>("btnRefresh", "Actualizar");
    btnRefresh->OnClick = [this] { ++refreshed; };
    AddButtonKeys(*this, "Action1", "F5", *btnRefresh);
    imgFoto = Add<Image>("imgFoto");
    imgFoto->SetWidth(200);
    imgFoto->SetHeight(200);
    pmFoto = Add<Menu>("pmFoto");
    items = AddPictureItems(*pmFoto, *imgFoto, {.centre = true, .proportional = true});
    imgFoto->SetContextMenu(pmFoto);
    imgFoto->SetData(RedPicture());
  }
  Button* btnRefresh;
  Image* imgFoto;
  Menu* pmFoto;
  PictureMenuItems items;
  int refreshed = 0;
};

class FacesQtTest : public ::testing::Test {
protected:
  FacesQtTest() {
    w.Show();
    window = Widget<QWidget>("imgFoto")->window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  qt::PictureView* Picture() { return Widget<qt::PictureView>("imgFoto"); }
  bool RedAt(int x, int y) { return Picture()->grab().toImage().pixelColor(x, y) == QColor(Qt::red); }
  // The pop-up menu of the picture, opened with the right button, and one of its entries.
  void ChooseFromPictureMenu(const char* caption) {
    test::RightClick(Picture(), QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    ASSERT_TRUE(test::ClickPopupEntry(QString::fromUtf8(caption)));
    QTest::qWait(20);  // the entry's click is queued
    // The window system hands the activation back once the pop-up is gone.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  ui::qt::QtApplication app{argc, argv};
  FacesWindow w;
  QWidget* window = nullptr;
};

TEST_F(FacesQtTest, F5ReachesTheWindowsActionWhileItsButtonIsUsable) {
  QTest::keyClick(window, Qt::Key_F5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.refreshed == 1; }, 5000));
  w.btnRefresh->SetEnabled(false);
  QTest::keyClick(window, Qt::Key_F5);
  QTest::qWait(50);
  EXPECT_EQ(w.refreshed, 1);
}

TEST_F(FacesQtTest, EachPictureModeOfTheMenuMovesThePictureOnScreen) {
  // Centred at its own size.
  EXPECT_EQ(Picture()->PictureArea(), QRect(80, 90, 40, 20));
  EXPECT_TRUE(RedAt(100, 100));
  EXPECT_FALSE(RedAt(10, 100));
  ChooseFromPictureMenu("Estirar");  // grows to the width, proportions kept
  EXPECT_TRUE(w.items.estirar->Checked());
  EXPECT_EQ(Picture()->PictureArea(), QRect(0, 50, 200, 100));
  EXPECT_TRUE(RedAt(10, 100));
  EXPECT_FALSE(RedAt(100, 20));
  ChooseFromPictureMenu("Proporcional");  // fills the whole box
  EXPECT_EQ(Picture()->PictureArea(), QRect(0, 0, 200, 200));
  EXPECT_TRUE(RedAt(100, 20));
  ChooseFromPictureMenu("Estirar");
  ChooseFromPictureMenu("Centrar");  // back to its own size, at the top left
  EXPECT_EQ(Picture()->PictureArea(), QRect(0, 0, 40, 20));
  EXPECT_FALSE(RedAt(100, 100));
  ChooseFromPictureMenu("Tamaño automático");  // the box asks for the picture's size
  EXPECT_EQ(Picture()->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
}

TEST_F(FacesQtTest, CopiarAndCtrlCPutThePictureOnTheClipboardAndTextsGoThereToo) {
  QGuiApplication::clipboard()->clear();
  ChooseFromPictureMenu("Copiar");
  QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(40, 20));  // the picture itself, not its box
  EXPECT_EQ(copied.pixelColor(5, 5), QColor(Qt::red));

  CopyText("12|Terminal de prueba");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "12|Terminal de prueba");
  // A click gives the picture the focus; Ctrl+C then copies it.
  QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(QApplication::focusWidget(), Picture());
  QTest::keyClick(Picture(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->image().size() == QSize(40, 20); }, 5000));
}

// F5 on the main window reaches the tabbed child in front, not the ones behind.
TEST_F(FacesQtTest, F5ReachesOnlyTheTabbedChildInFront) {
  struct Child : Form {
    explicit Child(std::string name) : Form(std::move(name)) {
      btnRefresh = Add<Button>("btnRefresh" + Name(), "Actualizar");
      btnRefresh->OnClick = [this] { ++refreshed; };
      AddButtonKeys(*this, "Action1", "F5", *btnRefresh);
    }
    Button* btnRefresh;
    int refreshed = 0;
  };
  w.Hide();  // the main window alone is on screen
  Form main("TfrmPrincipal");
  main.SetWidth(500);
  main.SetHeight(400);
  auto* area = main.Add<TabbedChildArea>("dxTabbedMDIManager");
  main.Show();
  Child* first = area->Open(std::make_unique<Child>("TfraUno"));
  Child* second = area->Open(std::make_unique<Child>("TfraDos"));
  QWidget* mainWindow = Widget<QWidget>("dxTabbedMDIManager")->window();
  mainWindow->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mainWindow; }, 5000));
  QTest::keyClick(mainWindow, Qt::Key_F5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return second->refreshed == 1; }, 5000));
  area->BringToFront(*first);
  QApplication::processEvents();
  QTest::keyClick(mainWindow, Qt::Key_F5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return first->refreshed == 1; }, 5000));
  EXPECT_EQ(second->refreshed, 1);
}

}  // namespace
}  // namespace marvek::ui
