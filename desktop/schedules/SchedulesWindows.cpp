/*
 * Ties four window class names to factories that each build their window from the main window's
 * state.
 */
#include "SchedulesWindows.h"

#include "Calendarios.h"
#include "Festivos.h"
#include "Horarios.h"
#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "PlanAsistencia.h"

namespace marvek {

namespace {

template <class T>
void Registra(const char* windowClass) {
  // The lambda looks up the main window when it runs, so registering needs no instance.
  RegisterModuleWindow(windowClass, [] { return std::make_unique<T>(*TfrmMainMarvek::Instance()->State); });
}

}  // namespace

void RegisterSchedulesWindows() {
  Registra<TfraHorarios>("TfraHorarios");
  Registra<TfraCalendarios>("TfraCalendarios");
  Registra<TfraPlanAsistencia>("TfraPlanAsistencia");
  Registra<TfraFestivos>("TfraFestivos");
}

}  // namespace marvek
