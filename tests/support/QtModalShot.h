// Screenshots of windows on the offscreen platform that fail the test when
// nothing was drawn or the window never showed (only tests that link Qt and
// GoogleTest include this).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace marvek::test {

// The widget as it looks, saved as FOLDER/NAME.png.
inline void SaveCheckedScreenshot(QWidget* widget, const std::string& folder, const std::string& name) {
  const QImage shot = widget->grab().toImage();
  EXPECT_FALSE(shot.isNull()) << name;
  shot.save(QString::fromStdString(folder + "/" + name + ".png"));
}

// Shoots the modal window of that caption once OPEN has shown it, lets
// LOOK read it, then closes it. The window's own start lets events run
// before it shows, so the shot waits for it, a bounded number of times.
inline void ShootModal(const std::string& folder, const std::string& name, const std::string& caption,
                       const std::function<void()>& open, const std::function<void()>& look = {}) {
  int tries = 0;
  bool shot = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->windowTitle().toStdString() == caption) {
      if (look) look();
      SaveCheckedScreenshot(modal, folder, name);
      shot = true;
      modal->close();
    } else if (++tries > 200) {
      if (modal) modal->close();
    } else {
      return;
    }
    poll.stop();
  });
  poll.start(50);
  open();
  poll.stop();
  EXPECT_TRUE(shot) << name;
}

}  // namespace marvek::test
