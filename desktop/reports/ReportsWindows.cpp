#include "ReportsWindows.h"

#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "ReporteAsistencia.h"

namespace marvek::reports {

void RegisterReportsWindows() {
  RegisterModuleWindow("TfraReporteAsistencia",
                       [] { return std::make_unique<TfraReporteAsistencia>(*TfrmMainMarvek::Instance()->State); });
}

}  // namespace marvek::reports
