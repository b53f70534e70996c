/*
 * Keeps one in-memory table that ties report window classes to their caption, menu entry, right
 * and stored design keys, and finds a row by class name. Both functions work on the same
 * function-local vector, which is filled on the first call and does not change afterwards. A
 * lookup hands out a pointer into that vector, so the pointer stays good for the rest of the run.
 */
#include "ReportMembers.h"

namespace marvek::reports {

const std::vector<ReportMember>& ReportMembers() {
  // Rows are positional and follow the field order of ReportMember: windowClass, caption,
  // menuEntry, right, templateKeys. Swapping two of the strings would still compile, so check a
  // new row against the struct. For example, the attendance row carries right 10 and the keys -4,
  // -5 and -6, the three built-in designs of TfraReporteAsistencia. C++ initialises the static
  // once, even when two threads make the first call together.
  static const std::vector<ReportMember> members = {
      {"TfraReporteAsistencia", "Reporte de Asistencia", "mnuReporteAsistencia", 10, {-4, -5, -6}},
      {"TfraReportePuntualidad", "Reporte de Puntualidad", "mnuReportePuntualidad", 12, {-7}},
      {"TfraReporteTiempoExtra", "Reporte de Tiempo Extra", "mnuReporteTiempoExtra", 13, {-8}},
      {"TfraReporteTiempoLaborado", "Reporte de Tiempo Laborado", "mnuReporteTiempoLaborado", 14, {-14}},
      {"TfraReporteDiasIncompletos", "Días Incompletos", "mnuReporteDiasIncompletos", 17, {-29}},
      {"TfraReporteIncidencias", "Reporte de Incidencias", "mnuReporteIncidencias", 15, {-13}},
      {"TfrmResumenPuntualidad", "Resumen de Puntualidad", "mnuResumenPuntualidad", 57, {-10}},
      {"TfrmResumenTiempoExtra", "Resumen de Tiempo Extra", "mnuResumenTiempoExtra", 58, {-11}},
      {"TfrmResumenIncidencias", "Resumen de Incidencias", "mnuIncidencias", 60, {-12}},
      {"TfrmResumenTiempoLaborado", "Resumen de Tiempo Laborado", "mnuTiempoLaborado", 59, {-15}},
      {"TfrmReporteAsistenciaPorColumna", "Reporte de Asistencia Por Columna", "mnuAsistenciaPorColumnas", 11, {}},
      {"TfraReporteAsistenciaDelDia", "Asistencia del Día", "mnuReporteAsistenciaDelDia", 16, {}},
      {"TfraReporteChecadas", "Reporte Checadas", "mnuChecadas", 47, {-9}},
      {"TfraReporteChecadasComedor", "Reporte Checadas del Comedor", "mnuReporteComedor", 71, {-21}},
      {"TfrmReporteEmpleados", "Reporte Empleados", "mnuReporteEmpleados", 3, {-2}},
      {"TfrmReporteEmpleadosAbreviado", "Reporte Empleados Abreviado", "mnuReporteEmpleadosAbreviado", 4, {-3}},
      {"TfrmReporteVacaciones", "Reporte de Vacaciones", "mnuReporteVacaciones", 30, {}},
      {"TfrmResumenVacaciones", "Resumen de Vacaciones", "mnuResumenVacaciones", 31, {}},
      {"TfrmReporteExpedientePorEmpleado", "Imprimir Expediente por Empleado", "mnuExpediente", 66, {-34}},
      {"TfrmReporteFotos", "Reporte de Fotos", "mnuReporteFotos", 43, {}},
      {"TfrmEstadisticas", "Estadísticas", "btnEstadisticas", 56, {}},
      {"TfrmConsultasPersonalizadas", "Conmsultas Personalizadas", "btnConsultas", 83, {}},
      {"TfrmReporteTipoDocumento", "Reporte de Tipos de Documentos", "mnuTipoDocumento", 81, {}},
      {"TfrmReporteLogsADMS", "Bitácora ADMS", "mnuBitacoraADMS", 43, {}},
      {"TfraReporteBitacora", "Reporte Bitácora", "mnuBitacoraSistema", 68, {}},
      {"TfraReporteHorarios", "Reporte Horarios", "mnuReporteHorarios", 25, {}},
      {"TfraReporteCalendarios", "Reporte Calendarios", "mnuReporteCalendariosDeAsistencia", 26, {}},
      {"TfraReporteFestivos", "Reporte Festivos", "mnuReporteFestivos", 27, {}},
      {"TfraReportePlanes", "Reporte Plan de Asistencia", "mnuReportePlanDeAsistencia", 28, {}},
      {"TfrmReporteReglasVacacionales", "Reporte Reglas de Vacaciones", "mnuReporteReglasVacacionales", 29, {}},
      {"TfraReporteCatalogoIncidencias", "Reporte Catálogo de Incidencias", "mnuCatalogosIncidencias", 38, {}},
      {"TfraReporteDepartamentos", "Reporte Departamentos", "mnuCatalogosDepartamentos", 39, {}},
      {"TfraReportePuestos", "Reporte Puestos", "mnuCatalogosPuestos", 40, {}},
      {"TfraReporteSucursales", "Reporte Sucursales", "mnuCatalogosSucursales", 41, {}},
      {"TfraReporteCentrosDeCosto", "Reporte Centros de Costo", "mnuCatalogosCestrosDeCosto", 42, {}},
      {"TfraReporteZonasHorarias", "Reporte Zonas Horarias", "mnuReporteZonasHorarias", 48, {}},
      {"TfraReporteGrupos", "Reporte Grupos", "mnuReporteGrupos", 49, {}},
      {"TfraReporteEstaciones", "Reporte Terminales", "mnuReporteEstaciones", 50, {}},
  };
  return members;
}

// Compares class names exactly, case included, from the top down, so the first of two rows with
// the same class would win. "TfraReporteChecadas" gives the row with right 47 and key -9,
// "tfrareportechecadas" gives null.
const ReportMember* FindReportMember(const std::string& windowClass) {
  // The loop variable has to stay a reference, as &m would otherwise point at a copy that dies
  // with the iteration.
  for (const ReportMember& m : ReportMembers())
    if (m.windowClass == windowClass) return &m;
  return nullptr;
}

}  // namespace marvek::reports
