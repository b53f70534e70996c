#include "AttendanceWindows.h"

#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "Periodos.h"

namespace marvek {

void RegisterAttendanceWindows() {
  RegisterModuleWindow("TfraPeriodos",
                       [] { return std::make_unique<TfraPeriodos>(*TfrmMainMarvek::Instance()->State); });
}

}  // namespace marvek
