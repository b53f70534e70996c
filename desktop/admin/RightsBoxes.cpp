/*
 * Keeps the fixed tables from which the system-users window builds its rights pages, and converts
 * between check-box states and the rights string. Positions count from 1 while vectors and strings
 * count from 0, so position p is index p - 1. Tab captions tie the tables together: a box or group
 * button names its tab by the text that UserTabs lists. The window creates its check boxes in
 * table order, passes their states to EncodeRights when saving and applies the result of
 * DecodeRights when loading a user.
 */
#include "RightsBoxes.h"

#include "MainState.h"

namespace marvek::admin {

// Rows must stay in ascending position without gaps. BuildRightsPages appends one check box per
// row and EncodeMarveks reads them back by index without looking at the position, so a row
// inserted in the middle would shift the later rights of users already stored. BuildRightsPages
// also drops the first two characters of a name to form the icon's name, so cbNOI gives imgNOI.
const std::vector<RightBox>& RightBoxes() {
  // Built on the first call and kept for the life of the program, so references to the rows stay
  // valid. A trailing false, as at 68 and 73, leaves the box without its icon button; the other
  // rows take the default true.
  static const std::vector<RightBox> boxes = {
      {1, "cbEmpleados", "Empleados", "Empleados"},
      {2, "cbHerramientasEmpleados", "Herramientas", "Empleados"},
      {3, "cbReporteEmpleados", "Empleados", "Empleados"},
      {4, "cbReporteEmpleadosAbreviado", "Empleados Abreviado", "Empleados"},
      {5, "cbTarjetaDeAsistencia", "Tarjeta de Asistencia", "Asistencia"},
      {6, "cbAplicarIncidencias", "Aplicar Incidencias", "Asistencia"},
      {7, "cbRegistroManual", "Registro Manual", "Asistencia"},
      {8, "cbPeriodos", "Períodos", "Asistencia"},
      {9, "cbControlDeAsistencia", "Control de Asistencia", "Asistencia"},
      {10, "cbReporteDeAsistencia", "Asistencia", "Asistencia"},
      {11, "cbReporteDeAsistenciaPorColumna", "Asistencia por Columna", "Asistencia"},
      {12, "cbReporteDePuntualidad", "Puntualidad", "Asistencia"},
      {13, "cbReporteDeTiempoExtra", "Tiempo Extra", "Asistencia"},
      {14, "cbReporteDeTiempoLaborado", "Tiempo Laborado", "Asistencia"},
      {15, "cbReporteDeIncidencias", "Incidencias", "Asistencia"},
      {16, "cbReporteDeAsistenciaDelDia", "Asistencia del Día", "Asistencia"},
      {17, "cbReporteDeDiasIncompletos", "Días Incompletos", "Asistencia"},
      {18, "cbHorarios", "Horarios", "Calendarios"},
      {19, "cbCalendarios", "Calendarios", "Calendarios"},
      {20, "cbVacaciones", "Vacaciones", "Calendarios"},
      {21, "cbReglasVacaciones", "Reglas de Vacaciones", "Calendarios"},
      {22, "cbAsignacionVacaciones", "Asignar Reglas de Vacaciones a Empleados", "Calendarios"},
      {23, "cbFestivos", "Festivos", "Calendarios"},
      {24, "cbPlanDeAsistencia", "Plan de Asistencia", "Calendarios"},
      {25, "cbReporteHorarios", "Horarios", "Calendarios"},
      {26, "cbReporteCalendarios", "Calendarios de Asistencia", "Calendarios"},
      {27, "cbReporteFestivos", "Festivos", "Calendarios"},
      {28, "cbReportePlanDeAsistencia", "Plan de Asistencia", "Calendarios"},
      {29, "cbReporteReglasVacaciones", "Reglas de Vacaciones", "Calendarios"},
      {30, "cbReporteVacaciones", "Vacaciones", "Calendarios"},
      {31, "cbResumenVacaciones", "Resumen de Vacaciones", "Calendarios"},
      {32, "cbCatalogoIncidencias", "Incidencias", "Catálogos"},
      {33, "cbDepartamentos", "Departamentos", "Catálogos"},
      {34, "cbOrganigrama", "Organigrama", "Catálogos"},
      {35, "cbPuestos", "Puestos", "Catálogos"},
      {36, "cbSucursales", "Sucursales", "Catálogos"},
      {37, "cbCentrosDeCosto", "Centros de Costo", "Catálogos"},
      {38, "cbReporteCatalogoDeIncidencias", "Incidencias", "Catálogos"},
      {39, "cbReporteDepartamentos", "Departamentos", "Catálogos"},
      {40, "cbReportePuestos", "Puestos", "Catálogos"},
      {41, "cbReporteSucursales", "Sucursales", "Catálogos"},
      {42, "cbReporteCentrosDeCosto", "Centros de Costo", "Catálogos"},
      {43, "cbTerminales", "Terminales", "ZKTeco"},
      {44, "cbLecturaDeRegistros", "Lectura de Registros", "ZKTeco"},
      {45, "cbZonasHorarias", "Zonas Horarias", "ZKTeco"},
      {46, "cbGrupos", "Grupos", "ZKTeco"},
      {47, "cbReporteChecadas", "Checadas", "Asistencia"},
      {48, "cbReporteZonasHorarias", "Zonas Horarias", "ZKTeco"},
      {49, "cbReporteGrupos", "Grupos", "ZKTeco"},
      {50, "cbReporteEstaciones", "Terminales", "ZKTeco"},
      {51, "cbNOI", "NOI", "Interfaces"},
      {52, "cbiNominas", "iNominas", "Interfaces"},
      {53, "cbImportar", "Importar", "Interfaces"},
      {54, "cbEmpresa", "Empresa", "Gerencial"},
      {55, "cbUsuarios", "Usuarios", "Gerencial"},
      {56, "cbEstadisticas", "Estadísticas", "Gerencial"},
      {57, "cbResumenPuntualidad", "Puntualidad", "Gerencial"},
      {58, "cbResumenTiempoExtra", "Tiempo Extra", "Gerencial"},
      {59, "cbResumenTiempoLaborado", "Tiempo Laborado", "Gerencial"},
      {60, "cbResumenIncidencias", "Incidencias", "Gerencial"},
      {61, "cbReproceso", "Reproceso", "Gerencial"},
      {62, "cbDatosPersonales", "Datos Personales", "Expedientes"},
      {63, "cbFichaMedica", "Ficha Médica", "Expedientes"},
      {64, "cbEscolaridad", "Escolaridad", "Expedientes"},
      {65, "cbHistoriaLaboral", "Historia Laboral", "Expedientes"},
      {66, "cbReporteExpedientesPorEmpleado", "Expedientes por Empleado", "Expedientes"},
      {67, "cbRespaldoManual", "Respaldo Manual", "Interfaces"},
      {68, "cbBitacora", "Bitacora", "Gerencial", false},
      {69, "cbZonasDeMarvek", "Zonas de Marvek", "ZKTeco"},
      {70, "cbSincronizar", "Sincronizar", "ZKTeco"},
      {71, "cbComedores", "Comedores", "ZKTeco"},
      {72, "cbSuprema", "Suprema", "Suprema"},
      {73, "cbMarvekManual", "Activar Marvek Manual con Ctrl+A", "ZKTeco", false},
      {74, "cbImportar25", "Importar de la versión 2.5", "Interfaces"},
      {75, "cbHVTerminales", "Terminales", "HIKVISION"},
      {76, "cbHVFPPropagar", "Propagar Usuarios", "HIKVISION"},
      {77, "cbHVLeerUserInfo", "Leer Información de las Terminales", "HIKVISION"},
      {78, "cbHVLecturaDeRegistros", "Lectura de Registros", "HIKVISION"},
      {79, "cbHVSincronizar", "Sincronizar", "HIKVISION"},
      {80, "cbHVOpenDoor", "Abrir Puertas", "HIKVISION"},
      {81, "cbTipoDocumento", "Tipo Documento", "Catálogos"},
      {82, "cbReporteTipoDocumento", "Tipo Documento", "Catálogos"},
      {83, "cbConsultas", "Consuiltas Personalizadas", "Gerencial"},
  };
  return boxes;
}

// A click flips each listed box on its own instead of giving them one common state: with right 3
// checked and 4 not, btnReportesEmpleados leaves 3 unchecked and 4 checked.
const std::vector<RightGroupButton>& RightGroupButtons() {
  // The click handlers hold references to these elements, so the table must outlive the window,
  // which a static does.
  static const std::vector<RightGroupButton> buttons = {
      {"btnReportesEmpleados", "Reportes", "Empleados", {3, 4}},
      {"btnReportesAsistencia", "Reportes", "Asistencia", {10, 11, 12, 13, 14, 15, 16, 17}},
      {"btnVacaciones", "Vacaciones", "Calendarios", {20, 21, 22}},
      {"btnReportesCalendarios", "Reportes", "Calendarios", {25, 26, 27, 28, 29, 30, 31}},
      {"btnReportesCatalogos", "Reportes", "Catálogos", {38, 39, 40, 41, 42, 82}},
      {"btnReportesZKTeco", "Reportes", "ZKTeco", {47, 48, 49, 50}},
      {"btnReportesExpedientes", "Reportes", "Expedientes", {66}},
      {"btnResumenesGerencial", "Resumenes", "Gerencial", {57, 58, 59, 60}},
  };
  return buttons;
}

// The texts double as keys: a page is named "ts" plus its text and looked up by that name, so a
// changed text must change in the box and button tables too. Two places go by index instead: page
// 0 receives the user's data and FormCreate shows or hides the last page, so Datos must stay first
// and Expedientes last.
const std::vector<const char*>& UserTabs() {
  static const std::vector<const char*> tabs = {"Datos",      "Empleados", "Asistencia", "Calendarios",
                                                "Catálogos",  "ZKTeco",    "Suprema",    "HIKVISION",
                                                "Interfaces", "Gerencial", "Expedientes"};
  return tabs;
}

// Index i becomes character i: {true, false, true} gives "101" followed by zeros up to the full
// length.
std::string EncodeRights(const std::vector<bool>& checked) {
  // Starting from zeros at full length gives even a short vector a complete string.
  std::string rights(kRightsLength, '0');
  // The first limit ignores surplus states, the second stops at the end of a short vector.
  for (int i = 0; i < kEditableRights && i < static_cast<int>(checked.size()); ++i)
    if (checked[i]) rights[i] = '1';
  return rights;
}

// A character other than "1" counts as unchecked, so "01x" checks position 2 alone. Characters
// past 83 are ignored.
std::vector<bool> DecodeRights(const std::string& rights) {
  std::vector<bool> checked(kEditableRights, false);
  for (int i = 0; i < kEditableRights && i < static_cast<int>(rights.size()); ++i) checked[i] = rights[i] == '1';
  return checked;
}

}  // namespace marvek::admin
