/*
 * Links four window names to factories that build the window on the MainState held by the main
 * window.
 */
#include "AttendanceWindows.h"

#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "Periodos.h"
#include "AplicarIncidencias.h"
#include "ControlAsistencia.h"
#include "TarjetaDeAsistencia.h"

namespace marvek {

// The factories look up Instance() when they run, not here; the main window must exist by then,
// because the result is dereferenced at once.
void RegisterAttendanceWindows() {
  RegisterModuleWindow("TfraPeriodos",
                       [] { return std::make_unique<TfraPeriodos>(*TfrmMainMarvek::Instance()->State); });
  RegisterModuleWindow("TfraAplicarIncidencias",
                       [] { return std::make_unique<TfraAplicarIncidencias>(*TfrmMainMarvek::Instance()->State); });
  RegisterModuleWindow("TfraControlAsistencia",
                       [] { return std::make_unique<TfraControlAsistencia>(*TfrmMainMarvek::Instance()->State); });
  RegisterModuleWindow("TfrmTarjetaDeAsistencia",
                       [] { return std::make_unique<TfrmTarjetaDeAsistencia>(*TfrmMainMarvek::Instance()->State); });
}

}  // namespace marvek
