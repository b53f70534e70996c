/*
 * Forwards a status text to the main window, dropping it when none exists.
 */
#include "MainStatus.h"

#include "MainMarvek.h"

namespace marvek::admin {

void ShowMainStatus(const std::string& text) {
  if (TfrmMainMarvek* main = TfrmMainMarvek::Instance()) main->dxStatusBar->SetPanelText(0, text);
}

}  // namespace marvek::admin
