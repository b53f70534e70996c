#include "ReportsWindows.h"

#include "ListasWindows.h"
#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "ReporteAsistencia.h"

namespace marvek::reports {

void RegisterReportsWindows() {
  RegisterModuleWindow("TfraReporteAsistencia",
                       [] { return std::make_unique<TfraReporteAsistencia>(*TfrmMainMarvek::Instance()->State); });
  RegisterListWindows();
}

}  // namespace marvek::reports
