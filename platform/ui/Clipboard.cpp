#include "Clipboard.h"

#include "Backend.h"

namespace marvek::ui {

void CopyText(const std::string& text) { CurrentBackend().CopyText(text); }

bool CopyPicture(const Control& shown) { return CurrentBackend().CopyPicture(shown); }

}  // namespace marvek::ui
