/*
 * Ties report window-class names to factories, so that the main window's navigation can build a
 * report by its name. RegisterReportsWindows is the one way in: it registers the attendance
 * report, lets the list windows register theirs, then calls RegistraDias for the rest. No window
 * is created here; the factories capture nothing and look up the main window's state when they
 * run.
 */
#include "ReportsWindows.h"

#include "AsistenciaDelDia.h"
#include "AsistenciaPorColumna.h"
#include "Estadisticas.h"
#include "ListasWindows.h"
#include "MainMarvek.h"
#include "ModuleWindows.h"
#include "ReporteAsistencia.h"
#include "ReporteIncidencias.h"
#include "ReportesDeDias.h"
#include "ResumenesPeriodo.h"

namespace marvek::reports {
namespace {

template <class W>
void Registra(const char* windowClass) {
  // The main window has to exist by the time the factory runs, because Instance() is dereferenced
  // then and not at registration.
  RegisterModuleWindow(windowClass, [] { return std::make_unique<W>(*TfrmMainMarvek::Instance()->State); });
}

// The day reports, summaries, statistics, sheet by column and today's board.
void RegistraDias() {
  Registra<TfraReportePuntualidad>("TfraReportePuntualidad");
  Registra<TfraReporteTiempoExtra>("TfraReporteTiempoExtra");
  Registra<TfraReporteTiempoLaborado>("TfraReporteTiempoLaborado");
  Registra<TfraReporteDiasIncompletos>("TfraReporteDiasIncompletos");
  Registra<TfraReporteIncidencias>("TfraReporteIncidencias");
  Registra<TfrmResumenTiempoLaborado>("TfrmResumenTiempoLaborado");
  Registra<TfrmResumenPuntualidad>("TfrmResumenPuntualidad");
  Registra<TfrmResumenTiempoExtra>("TfrmResumenTiempoExtra");
  Registra<TfrmResumenIncidencias>("TfrmResumenIncidencias");
  Registra<TfraReporteAsistenciaDelDia>("TfraReporteAsistenciaDelDia");
  Registra<TfrmReporteAsistenciaPorColumna>("TfrmReporteAsistenciaPorColumna");
  Registra<TfrmEstadisticas>("TfrmEstadisticas");
}

}  // namespace

void RegisterReportsWindows() {
  RegisterModuleWindow("TfraReporteAsistencia",
                       [] { return std::make_unique<TfraReporteAsistencia>(*TfrmMainMarvek::Instance()->State); });
  RegisterListWindows();
  RegistraDias();
}

}  // namespace marvek::reports
