// Finding and driving the real widgets a window's host built, for the Qt
// tests on the offscreen platform (only tests that link Qt include this).
#pragma once

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <string>
#include <vector>

namespace marvek::test {

// The visible widget of that object name under any top-level window, or null.
template <class W>
W* Widget(const char* name) {
  // Several windows may hold a control of that name; the visible one counts.
  for (QWidget* top : QApplication::topLevelWidgets())
    for (W* found : top->findChildren<W*>(name))
      if (found->isVisible()) return found;
  return nullptr;
}

// Makes the next QApplication's offscreen screen WIDTH x HEIGHT (the
// platform reads a screen description from a file named in its options).
inline void UseOffscreenScreen(const std::string& configFile, int width, int height) {
  std::ofstream(configFile) << R"({"screens":[{"name":"Pantalla","x":0,"y":0,"width":)" << width
                            << R"(,"height":)" << height << R"(,"logicalDpi":96,"dpr":1}]})";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + configFile.c_str());
}

// A right click: the button goes down and up, then the context menu event
// the window system sends for it (Qt's test clicks do not make one).
inline void RightClick(QWidget* widget, const QPoint& at) {
  QTest::mouseClick(widget, Qt::RightButton, {}, at);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &event);
}

// Clicks the entry of the pop-up menu showing now, as the mouse does.
inline bool ClickPopupEntry(const QString& caption) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  for (QAction* action : menu->actions())
    if (action->text() == caption) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return true;
    }
  return false;
}

// Chooses the entry at the end of a path of sub-menus of the pop-up menu
// showing now: the pop-up closes and the entry fires as a click does.
inline bool ClickPopupPath(const std::vector<QString>& path) {
  auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QMenu* menu = top;
  QAction* found = nullptr;
  for (std::size_t i = 0; menu && i < path.size(); ++i) {
    found = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == path[i]) found = action;
    if (!found) return false;
    if (i + 1 < path.size()) menu = found->menu();
  }
  if (!menu || !found) return false;
  top->close();
  found->trigger();
  return true;
}

// A picture of one colour as PNG bytes.
inline QByteArray PngPicture(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The window as it looks, saved for a person to look at.
inline void SaveScreenshot(QWidget* window, const std::string& folder, const std::string& name) {
  window->grab().save(QString::fromStdString(folder + "/" + name + ".png"));
}

}  // namespace marvek::test
