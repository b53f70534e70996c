#include "MainMarvekRibbon.h"

#include <string>
#include <vector>

namespace marvek {

namespace {

struct MenuEntry {
  const char* name;
  const char* caption;
  std::vector<MenuEntry> items = {};
};

struct ButtonEntry {
  const char* name;
  const char* caption;
  int image;                         // picture number of the image list
  std::vector<MenuEntry> menu = {};  // a drop-down menu when not empty; its entries show the button's picture
};

struct TabEntry {
  const char* name;
  const char* caption;
  std::vector<ButtonEntry> buttons;
};

// The buttons that share the "En desarrollo" handler.
constexpr const char* kPlaceholderPrefix = "btnEnDesarrollo";

const std::vector<TabEntry>& AttendanceTabs() {
  static const std::vector<TabEntry> tabs = {
      {"tsEmpleados", "Empleados",
       {{"btnEmpleados", "Registro de Empleados", 25},
        {"btnHerramientasEmpleados", "Herramientas", 26},
        {"btnReportesEmpleados", "Reportes", 27,
         {{"mnuReporteEmpleados", "General"}, {"mnuReporteEmpleadosAbreviado", "Abreviado"}}}}},
      {"tsAsistencia", "Asistencia",
       {{"btnTarjetaDeAsistencia", "Tarjeta de Asistencia", 28},
        {"btnIncidencias", "Aplicar Incidencias", 29},
        {"btnRegistroManual", "Registro Manual", 30},
        {"btnPeriodos", "Definir Periodos", 31},
        {"btnControlAsistencia", "Control de Asistencia", 32},
        {"btnReportesAsistencia", "Reportes", 27,
         {{"mnuReporteAsistencia", "Asistencia"},
          {"mnuAsistenciaPorColumnas", "Asistencia por Columnas"},
          {"mnuChecadas", "Checadas"},
          {"mnuReportePuntualidad", "Puntualidad"},
          {"mnuReporteTiempoExtra", "Tiempo Extra"},
          {"mnuReporteTiempoLaborado", "Tiempo Laborado"},
          {"mnuReporteIncidencias", "Incidencias"},
          {"mnuReporteAsistenciaDelDia", "Asistencia del Día"},
          {"mnuReporteDiasIncompletos", "Días Incompletos"}}}}},
      {"tsCalendarios", "Calendarios",
       {{"btnHorarios", "Horarios", 33},
        {"btnCalendarioDeAsistencia", "Calendario de Asistencia", 34},
        {"btnVacaciones", "Vacaciones", 35,
         {{"mnuVacaciones", "Vacaciones"},
          {"mnuReglasVacaciones", "Reglas"},
          {"mnuAsignacionVacaciones", "Asignar Reglas a Empleados"}}},
        {"btnFestivos", "Festivos", 36},
        {"btnPlanDeAsistencia", "Plan de Asistencia", 37},
        {"btnReportesCalendarios", "Reportes", 27,
         {{"mnuReporteHorarios", "Horarios"},
          {"mnuReporteCalendariosDeAsistencia", "Calendario de Asistencia"},
          {"mnuReporteFestivos", "Festivos"},
          {"mnuReportePlanDeAsistencia", "Plan de Asistencia"},
          {"mnuReporteReglasVacacionales", "Reglas de Vacaciones"},
          {"mnuReporteVacaciones", "Vacaciones"},
          {"mnuResumenVacaciones", "Resumen de Vacaciones"}}}}},
      {"tsCatalogos", "Catálogos",
       {{"btnCatalogoIncidencias", "Incidencias", 38},
        {"btnDepartamentos", "Departamentos", 39},
        {"btnPuestos", "Puestos", 40},
        {"btnSucursales", "Sucursales", 41},
        {"btnCentrosDeCosto", "Centros de Costo", 42},
        {"btnOrganigrama", "Organigrama", 43},
        {"btnTipoDocumento", "Tipo de Documento", 44},
        {"btnReportesCatalogos", "Reportes", 27,
         {{"mnuCatalogosIncidencias", "Incidencias"},
          {"mnuCatalogosDepartamentos", "Departamentos"},
          {"mnuCatalogosPuestos", "Puestos"},
          {"mnuCatalogosSucursales", "Sucursales"},
          {"mnuCatalogosCestrosDeCosto", "Centros de Costo"},
          {"mnuTipoDocumento", "Tipos de Documentos"}}}}},
      {"tsZKTeco", "ZKTeco",
       {{"btnTerminales", "Terminales", 45,
         {{"mnuTerminales", "Terminales"},
          {"mnuMantenimiento", "Mantenimiento"},
          {"mnuEstablecerClaves", "Establecer claves"},
          {"mnuInformacionBasica", "Información básica"},
          {"mnuBitacora", "Bitácora"},
          {"mnuLecturadeArchivoZK", "Lectura de Archivo ZK"},
          {"mnuTeclasDeFuncion", "Teclas de Función"},
          {"mnuSincronizacionManual", "Sincronización Manual",
           {{"mnuSincronizacionUsuarios", "Usuarios",
             {{"mnuUsuariosStatus", "Status"},
              {"mnuUsuariosPropagar", "Propagar"},
              {"mnuUsuariosLeer", "Leer"}}},
            {"mnuSincronizacionZonasHorarias", "Zonas Horarias",
             {{"mnuZonasHorariasPropagar", "Propagar"}, {"mnuZonasHorariasLeer", "Leer"}}},
            {"mnuSincronizacionGrupos", "Grupos", {{"mnuGruposPropagar", "Propagar"}, {"mnuGruposLeer", "Leer"}}},
            {"mnuPropagarPerfiles", "Propagar Perfiles de Marvek",
             {{"mnuPerfilPorGrupo", "Por Grupo"}, {"mnuPerfilPersonal", "Personal"}}}}},
          {"mnuADMS", "ADMS",
           {{"mnuOstrana", "Servidor"}, {"mnuBitacoraADMS", "Bitácora"}, {"mnuReporteFotos", "Fotos"}}}}},
        {"btnLecturaDeRegistros", "Lectura de Registros", 46},
        {"btnZonasHorarias", "Zonas Horarias", 47,
         {{"mnuZonasHorarias", "Zonas Horarias"}, {"mnuAsignarZonasHorarias", "Asignar Usuarios"}}},
        {"btnGrupos", "Grupos", 48, {{"mnuGrupos", "Grupos"}, {"mnuAsignarGrupos", "Asignar Usuarios"}}},
        {"btnZonasDeMarvek", "Zonas de Marvek", 49,
         {{"mnuCatalogoZonasDeMarvek", "Zonas de Marvek"},
          {"mnuAsignarTerminalesZA", "Asignar Terminales"},
          {"mnuAsignarEmpleadosZA", "Asignar Usuarios"},
          {"mnuMarvekManual", "Marvek Manual"}}},
        {"btnSincronizar", "Sincronizar", 50},
        {"btnReportesTerminales", "Reportes de Terminales", 27,
         {{"mnuReporteZonasHorarias", "Zonas Horarias"},
          {"mnuReporteGrupos", "Grupos"},
          {"mnuReporteEstaciones", "Terminales"}}},
        {"btnComedor", "Terminales en el Comedor", 51,
         {{"mnuComedorTerminales", "Terminales"},
          {"mnuLecturaRegistrosComida", "Lectura de Registros"},
          {"mnuReporteComedor", "Reporte"}}}}},
      {"tsSuprema", "Suprema", {{"btnSuprema", "Lectura de Registros", 46}}},
      {"tsHIKVISION", "HIKVISION",
       {{"btnHVTerminales", "Registro de Terminales", 52},
        {"btnHVLecturaDeRegistros", "Lectura de Registros", 46},
        {"btnHVPropagar", "Propagar", 53},
        {"btnLeerUserInfo", "Leer Información de Terminales", 54},
        {"btnHVSincronizar", "Sincronizar Terminales", 50},
        {"btnHVOpenDoor", "Abrir Puertas", 55}}},
      {"tsInterfaces", "Interfaces",
       {{"btnNOI", "NOI", 56},
        {"btniNominas", "iNominas", 57},
        {"btnImportar", "Importar", 54},
        {"btnRespaldoManual", "Respaldo Manual", 58},
        {"btnImportar25", "Importar Datos de la Versión 2.5", 59}}},
      {"tsGerencial", "Gerencial",
       {{"btnEmpresa", "Datos de la Empresa", 60},
        {"btnReproceso", "Reproceso", 61},
        {"btnUsuarios", "Usuarios del Sistema", 1},
        {"btnEstadisticas", "Estadísticas", 62},
        {"btnReportesGerencial", "Resumenes", 63,
         {{"mnuResumenPuntualidad", "Puntualidad"},
          {"mnuResumenTiempoExtra", "Tiempo Extra"},
          {"mnuTiempoLaborado", "Tiempo Laborado"},
          {"mnuIncidencias", "Incidencias"},
          {"mnuBitacoraSistema", "Bitácora del Sistema"}}},
        {"btnConsultas", "Consultas Personalizadas", 64}}},
  };
  return tabs;
}

const std::vector<TabEntry>& HumanResourcesTabs() {
  static const std::vector<TabEntry> tabs = {
      {"tsExpedientes", "Expedientes",
       {{"btnDatosPersonales", "Datos Personales", 25},
        {"btnEnDesarrolloAsignacionDeEquipo", "Asignación de Equipo y Herramientas de Trabajo", 65},
        {"btnFichaMedica", "Ficha Medica", 66},
        {"btnEscolaridad", "Escolaridad", 67},
        {"btnHistoriaLaboral", "Historia Laboral", 68},
        {"btnEnDesarrolloEquipo", "Equipo y Herramientas de Trabajo", 65},
        {"btnReportesExpedientes", "Reportes", 27, {{"mnuExpediente", "Expedientes por Empleado"}}}}},
      {"tsDocumentos", "Documentos", {{"btnEnDesarrolloDocumentos", "Documentos", 69}}},
      {"tsInsentivos", "Insentivos", {{"btnEnDesarrolloInsentivos", "Insentivos", 69}}},
      {"tsCapacitacion", "Capacitación", {{"btnEnDesarrolloCapacitacion", "Capacitación", 69}}},
      {"tsCapitalHumano", "Capital Humano", {{"btnEnDesarrolloCapitalHumano", "Capital Humano", 69}}},
      {"tsReclutamiento", "Reclutamiento", {{"btnEnDesarrolloReclutamiento", "Reclutamiento", 69}}},
  };
  return tabs;
}

void AddItems(ui::MenuItem& parent, const std::vector<MenuEntry>& items, int image) {
  for (const MenuEntry& entry : items) {
    ui::MenuItem* item = parent.AddItem(entry.name, entry.caption);
    item->SetImageIndex(image);
    AddItems(*item, entry.items, image);
  }
}

void Fill(ui::Form& form, ui::PageControl& pages, const std::vector<TabEntry>& tabs) {
  for (const TabEntry& tab : tabs) {
    ui::TabSheet* sheet = pages.AddPage(tab.name, tab.caption);
    sheet->SetLayout(ui::Layout::Row);
    for (const ButtonEntry& entry : tab.buttons) {
      ui::Button* button = sheet->Add<ui::Button>(entry.name, entry.caption);
      button->SetLarge(true);
      button->SetImageIndex(entry.image);
      if (entry.menu.empty()) continue;
      // "btnReportesEmpleados" drops down "pmReportesEmpleados".
      ui::Menu* menu = form.Add<ui::Menu>("pm" + std::string(entry.name).substr(3));
      AddItems(*menu, entry.menu, entry.image);
      button->SetDropDown(menu);
    }
  }
}

void CollectPlaceholders(ui::Control& control, std::vector<ui::Button*>& out) {
  if (auto* button = dynamic_cast<ui::Button*>(&control); button && button->Name().starts_with(kPlaceholderPrefix))
    out.push_back(button);
  for (const auto& child : control.Children()) CollectPlaceholders(*child, out);
}

}  // namespace

void BuildModuleTabs(ui::Form& form, ui::PageControl& attendance, ui::PageControl& humanResources) {
  Fill(form, attendance, AttendanceTabs());
  Fill(form, humanResources, HumanResourcesTabs());
}

std::vector<ui::Button*> PlaceholderButtons(ui::PageControl& humanResources) {
  std::vector<ui::Button*> buttons;
  CollectPlaceholders(humanResources, buttons);
  return buttons;
}

}  // namespace marvek
