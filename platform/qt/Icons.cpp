#include "Icons.h"

#include <QStandardPaths>
#include <QStringList>

#include "ui/ImageList.h"

namespace marvek::ui::qt {

void AddSystemIconThemePaths() {
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    if (!paths.contains(data + "/icons")) paths << data + "/icons";
  QIcon::setThemeSearchPaths(paths);
}

QIcon IconOf(int index) {
  const std::string name = ImageName(index);
  if (name.empty()) return {};
  const QString theme = QString::fromStdString(ImageTheme());
  if (QIcon::themeName() != theme) QIcon::setThemeName(theme);
  return QIcon::fromTheme(QString::fromStdString(name));
}

}  // namespace marvek::ui::qt
