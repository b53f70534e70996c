#include "FeedingWindows.h"

#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "RegistroManual.h"

namespace marvek {

void RegisterFeedingWindows() {
  RegisterModuleWindow("TfraRegistroManual",
                       [] { return std::make_unique<TfraRegistroManual>(*TfrmMainMarvek::Instance()->State); });
}

}  // namespace marvek
