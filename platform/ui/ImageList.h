// The program's image list: a control's image index names an icon of a
// freedesktop icon theme. The program fills the list once at start; a back
// end that shows pictures looks the names up in the theme, one without
// pictures ignores them.
#pragma once

#include <map>
#include <string>

namespace marvek::ui {

// Image index -> icon name in the theme ("document-save").
using ImageNames = std::map<int, std::string>;

void SetImageList(std::string theme, ImageNames names);
const std::string& ImageTheme();
const ImageNames& ImageList();
// The icon name of an index; empty when the list has none.
std::string ImageName(int index);

}  // namespace marvek::ui
