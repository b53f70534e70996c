// The toolkit's image list as Qt icons of the icon theme.
#pragma once

#include <QIcon>

namespace marvek::ui::qt {

// Lets Qt find the system's icon themes (the offscreen and minimal
// platforms do not look in the system's data folders on their own).
void AddSystemIconThemePaths();
// The icon of an image index; a null icon when the list has none.
QIcon IconOf(int index);

}  // namespace marvek::ui::qt
