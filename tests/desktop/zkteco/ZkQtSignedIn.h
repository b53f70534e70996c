// What the Qt tests of the ZKTeco windows share: the offscreen application,
// a real sign-in that shows the ZKTeco ribbon tab, one emulated terminal at
// a loopback address of the test's own, and windows opened from ribbon
// menus (sub-menus entry by entry) and shot.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainMarvek.h"
#include "ProgramImages.h"
#include "QtApplication.h"
#include "SignInFixture.h"
#include "SignInSession.h"
#include "TerminalEmulator.h"
#include "ZkHost.h"
#include "registry/Registry.h"
#include "support/QtModalShot.h"
#include "support/QtSignIn.h"
#include "support/QtWidgets.h"

namespace marvek::test {

inline int qtArgc = 1;
inline char qtProgram[] = "zkteco_qt_tests";
inline char* qtArgv[] = {qtProgram, nullptr};

class ZkQtSignedIn : public SignInTest {
protected:
  explicit ZkQtSignedIn(const std::string& address) {
    SetRegistryFolder(dir_.File("config"));
    UseProgramImages();
    zkteco::RegisterZktecoWindows();
    auto s = zkem::emulator::ExampleState(true);
    s.address = address;
    s.port = 0;
    emu_ = std::make_unique<zkem::emulator::TerminalEmulator>(s);
    emu_->Start();
  }
  ~ZkQtSignedIn() override { ResetRegistryFolder(); }

  // Signs in as the administrator and shows the ZKTeco tab of the ribbon.
  void SignInToZkteco() {
    QTimer::singleShot(0, [this] {
      QTest::keyClicks(Widget<QLineEdit>("edPassword"), QString::fromStdString(AdminPassword()));
      QTest::keyClick(Widget<QLineEdit>("edServer"), Qt::Key_Return);
    });
    ASSERT_TRUE(session_.RunLogin());
    main_.Show();
    Widget<QTabWidget>("PageControlCA")->setCurrentIndex(4);  // ZKTeco
    QApplication::processEvents();
  }
  // Clicks the ribbon button, then each entry of the menus it opens in turn.
  static void OpenMenu(const char* button, const std::vector<const char*>& entries) {
    QTest::mouseClick(Widget<QAbstractButton>(button), Qt::LeftButton);
    QApplication::processEvents();
    for (const char* entry : entries) {
      QWidget* before = QApplication::activePopupWidget();
      ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000)) << entry;
      ASSERT_TRUE(ClickPopupEntry(QString::fromUtf8(entry))) << entry;
      if (entry != entries.back()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != before; }, 30000)) << entry;
      }
    }
  }
  // Opens the modal window from the menus; look acts on it before the shot.
  // The menu's entry opens the window once the menu has closed, so the
  // opening waits for the window to have been looked at (bounded).
  void ShootMenuModal(const char* button, const std::vector<const char*>& entries, const std::string& caption,
                      const std::string& name, const std::function<void()>& look = {}) {
    bool seen = false;
    ShootModal(
        SCREENSHOT_DIR, name, caption,
        [&] {
          OpenMenu(button, entries);
          EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 30000)) << name;
        },
        [&] {
          if (look) look();
          seen = true;
        });
  }

  ui::qt::QtApplication app{qtArgc, qtArgv};
  ModalGuard guard_{60000};
  std::unique_ptr<zkem::emulator::TerminalEmulator> emu_;
  TfrmMainMarvek main_;
  SignInSession session_{main_};
};

}  // namespace marvek::test
