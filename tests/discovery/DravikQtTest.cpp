// The discovery utility's window on real Qt widgets (offscreen platform):
// its pages and the registry grid after a scan of one emulated terminal, a
// screenshot of each page.
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <unistd.h>

#include <QApplication>
#include <QTabWidget>

#include "Installation.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "TerminalEmulator.h"
#include "TextCipher.h"
#include "TfrmEstaciones.h"
#include "TfrmMainDravik.h"
#include "support/QtWidgets.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"

namespace marvek::discovery {
namespace {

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
  const std::string address = "127." + std::to_string(100 + ::getpid() % 150) + ".11.4";
  zkem::emulator::TerminalState state = zkem::emulator::ExampleState(true);
  state.address = address;
  state.port = 0;
  zkem::emulator::TerminalEmulator terminal(state);
  terminal.Start();
  ScanOptions options;
  options.port = terminal.Port();
  options.windowsPort = 0;

  ui::qt::QtApplication app{argc, argv};
  UseProgramImages();
  TfrmMainDravik window(options);
  window.Show();
  window.edDireccion->SetText(address);
  window.btnBucarUnaClick();
  window.WaitForScan();
  for (int i = 0; i < 20 && window.lblStatus->Caption() != "Fin"; ++i) QApplication::processEvents();
  EXPECT_EQ(window.lblStatus->Caption(), "Fin");
  EXPECT_GE(window.grdTerminales->RowCount(), 1);
  auto* pages = test::Widget<QTabWidget>("pgcPrincipal");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0).toStdString(), "Automático");
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    test::SaveScreenshot(pages->window(), SCREENSHOT_DIR, "Dravik-" + std::to_string(i));
  }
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
