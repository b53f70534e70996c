// The clipboard: a text, or the picture a control shows (an image's
// picture, a chart drawn as on screen). Both go to the current back end.
#pragma once

#include <string>

namespace marvek::ui {

class Control;

void CopyText(const std::string& text);
// False when the control shows no picture (an empty image): nothing is copied.
bool CopyPicture(const Control& shown);

}  // namespace marvek::ui
