/*
 * Links two window names to factories that look up the main window and its state only when they
 * run, not at registration.
 */
#include "FeedingWindows.h"

#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "RegistroManual.h"
#include "Reproceso.h"

namespace marvek {

void RegisterFeedingWindows() {
  RegisterModuleWindow("TfraRegistroManual",
                       [] { return std::make_unique<TfraRegistroManual>(*TfrmMainMarvek::Instance()->State); });
  RegisterModuleWindow("TfrmReproceso",
                       [] { return std::make_unique<TfrmReproceso>(*TfrmMainMarvek::Instance()->State); });
}

}  // namespace marvek
