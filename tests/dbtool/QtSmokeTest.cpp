// The database tool's window on real Qt widgets (offscreen platform): the
// host builds its tabs and fields, the eye unmasks the password while held,
// and a click on a button reaches the tool's logic and its message box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include "support/QtWidgets.h"
#include "MainMarvekFBWindow.h"
#include "ProgramImages.h"
#include "PictureView.h"
#include "QtApplication.h"
#include "support/TempDir.h"

namespace marvek {
namespace {

int argc = 1;
char program[] = "dbtool_qt_smoke_tests";
char* argv[] = {program, nullptr};

using marvek::test::Widget;

TEST(DbToolQtSmokeTest, WindowShowsItsFieldsAndAnswersItsButtons) {
  test::TempDir dir;
  test::PrepareProgramFolder(dir);
  dir.Write("Marvek.ini", "[Marvek]\nSkin=Silver\n[Firebird]\nServer=db1\n");
  ui::qt::QtApplication app{argc, argv};
  UseProgramImages();

  TfrmMainMarvekFB window;
  window.Show();
  QApplication::processEvents();
  EXPECT_EQ(ui::CurrentSkinName(), "Silver");
  auto* pages = Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->tabText(0).toStdString(), "Base de Datos");
  EXPECT_EQ(pages->tabText(1).toStdString(), "Incidencias");
  EXPECT_EQ(pages->window()->windowTitle().toStdString(), window.Caption());
  auto* server = Widget<QLineEdit>("edtServidor");
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->text().toStdString(), "db1");

  auto* password = Widget<QLineEdit>("edtPassword");
  auto* eye = Widget<QWidget>("imgVerPassword");
  ASSERT_NE(password, nullptr);
  ASSERT_NE(eye, nullptr);
  EXPECT_FALSE(static_cast<ui::qt::PictureView*>(eye)->Drawn().isNull());  // the eye is a picture of the theme
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  QTest::mousePress(eye, Qt::LeftButton);
  EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
  QTest::mouseRelease(eye, Qt::LeftButton);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  test::SaveScreenshot(pages->window(), SCREENSHOT_DIR, "MarvekDBFB");

  // An operator's empty file name: the click reaches the logic and its box opens.
  auto* file = Widget<QLineEdit>("edtBaseDeDatos");
  ASSERT_NE(file, nullptr);
  file->clear();
  emit file->textEdited(QString());
  std::string boxText;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxText = box->text().toStdString();
      box->accept();
    }
  });
  Widget<QAbstractButton>("btnProbarConexion")->click();
  EXPECT_EQ(boxText, "Defina una archivo válido");
}

// "Archivo" > "Salir" ends the program: the event loop returns.
TEST(DbToolQtSmokeTest, SalirEndsTheEventLoop) {
  test::TempDir dir;
  test::PrepareProgramFolder(dir);
  ui::qt::QtApplication app{argc, argv};
  TfrmMainMarvekFB window;
  window.Show();
  bool chosen = false, stuck = false;
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(Widget<QAbstractButton>("mnuArchivo"), Qt::LeftButton);
    QTimer::singleShot(0, [&] { chosen = test::ClickPopupEntry("Salir"); });
  });
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    stuck = true;
    QCoreApplication::exit(1);
  });
  guard.start(20000);
  ui::CurrentBackend().RunEventLoop();
  EXPECT_TRUE(chosen);
  EXPECT_FALSE(stuck);
  EXPECT_FALSE(window.IsShown());
}

}  // namespace
}  // namespace marvek
