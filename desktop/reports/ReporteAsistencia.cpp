/*
 * Runs the attendance report window by giving the report frame a query, grid columns, built-in
 * designs and extra menu entries. SelectYFrom turns the window's dates and mode into SQL,
 * CompletaResultado adds the photo column to the rows that came back, and the grid and designs
 * pick values by column name. The export panel is built hidden in the constructor, opened from the
 * menu and read when its button is pressed.
 */
#include "ReporteAsistencia.h"

#include <map>

#include "Clock.h"
#include "EmployeePhoto.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReportKeys.h"
#include "ReporteAsistenciaDisenos.h"
#include "ResumenIncidencias.h"
#include "ArchivoExportado.h"
#include "Brestano.h"
#include "HumanSite.h"
#include "Quarvel.h"
#include "Sinube.h"

namespace marvek::reports {

const std::vector<ColumnaGrid>& ColumnasAsistencia() {
  using V = Vista;
  // The second text of an entry names a result column of the attendance query, so renaming a
  // column there means renaming it here. Entries can share a column: Calendario and Día both show
  // Fecha, each in its own view.
  static const std::vector<ColumnaGrid> columnas = {
      {"Calendario", "Fecha", V::Calendario},
      {"Día", "Fecha", V::DiaSemana, false},
      {"Tipo ", "Tipo"},
      {"Status", "Status"},
      {"Clave Empleado", "ClaveEmpleado", V::Numero},
      {"Nombre", "Nombre"},
      {"Entrada", "RegistroEntrada", V::Hora},
      {"Salida", "RegistroSalida", V::Hora},
      {"Tiempo Trabajado", "HorasTrabajadas"},
      {"Retardo", "Retardo", V::Hora},
      {"Tolerancia", "Tolerancia", V::Hora},
      {"Tiempo Extra", "TiempoExtra", V::Hora},
      {"Tiempo Extra Autorizado", "TiempoExtraAutorizado", V::Hora},
      {"Clave Incidencia A", "ClaveIncidenciaA"},
      {"Descripción Corta A", "DescripcionIncidenciaCortaA"},
      {"Descripción A", "DescripcionIncidenciaA"},
      {"Comida Inicio", "RegistroEntradaComida", V::Hora},
      {"Comida Fin", "RegistroSalidaComida", V::Hora},
      {"Tiempo de Comida", "MinutosDeComida", V::Hora},
      {"¿Descontar Comida?", "DescontarComida"},
      {"Clave Horario", "ClaveHorario"},
      {"Descripción Horario", "DescripcionHorario"},
      {"Horario Entrada", "Entrada", V::Hora},
      {"Horario Salida", "Salida", V::Hora},
      {"Horario Entrada Comida", "EntradaComida", V::Hora},
      {"Horario Salida Comida", "SalidaComida", V::Hora},
      {"Clave Departamento", "ClaveDepartamento"},
      {"Descripción Departamento", "DescripcionDepartamento"},
      {"Clave Puesto", "ClavePuesto"},
      {"Descripción Puesto", "DescripcionPuesto"},
      {"Clave Sucursal", "ClaveSucursal"},
      {"Descripción Sucursal", "DescripcionSucursal"},
      {"Clave Centro de Costo", "ClaveCentroDeCosto"},
      {"Descripción Centro de Costo", "DescripcionCentroDeCosto"},
      {"Clave Plan", "ClavePlan"},
      {"Descripción Plan", "DescripcionPlan"},
      {"Plan Entrada", "PlanEntrada", V::Hora},
      {"Plan Salida", "PlanSalida", V::Hora},
      {"Plan Entrada Comida", "PlanEntradaComida", V::Hora},
      {"Plan Salida Comida", "PlanSalidaComida", V::Hora},
      {"Obs A", "ObservacionesA"},
      {"Clave Incidencia B", "ClaveIncidenciaB"},
      {"Descripción Corta B", "DescripcionIncidenciaCortaB"},
      {"Descripción B", "DescripcionIncidenciaB"},
      {"Obs B", "ObservacionesB"},
      {"Clave Incidencia C", "ClaveIncidenciaC"},
      {"Descripción Corta C", "DescripcionIncidenciaCortaC"},
      {"Descripción C", "DescripcionIncidenciaC"},
      {"Obs C", "ObservacionesC"},
      {"SE", "StatusEntrada", V::Texto, false},
      {"SA", "StatusSalida", V::Texto, false},
      {"SEC", "StatusEntradaComida", V::Texto, false},
      {"SSC", "StatusSalidaComida", V::Texto, false},
      {"I. Tipo A", "IATipo", V::Numero, false},
      {"I. Tipo B", "IBTipo", V::Numero, false},
      {"I. Tipo C", "ICTipo", V::Numero, false},
      {"Núm. Asistencia", "NumAsistencia", V::Numero},
      {"MinutosPorTrabajarPlanxx", "MinutosPorTrabajarPlan", V::Numero},
  };
  return columnas;
}

TfraReporteAsistencia::TfraReporteAsistencia(MainState& state)
    : TReportFrame(state, "TfraReporteAsistencia", "ReporteAsistencia", "Reporte de Asistencia") {
  SetCaption("Reporte de Asistencia");
  CreaPanelHumanSite();
  // Called from this constructor because virtual calls made while the base class is under
  // construction would not reach the overrides of this class.
  Inicia();
}

// Reads the dates, the mode and today's date afresh on each call, so a change in the window counts
// from the next query. antesDeContratacion keeps its default text.
void TfraReporteAsistencia::SelectYFrom(employees::SqlCommand& command, Orden orden, std::vector<std::string>& columnas) {
  OpcionesAsistencia o;
  o.orden = orden;
  o.quarvel = bQuarvel;
  o.hoy = Today();
  o.fechaINI = FromUiDate(dtFechaINI->Date());
  o.fechaFIN = FromUiDate(dtFechaFIN->Date());
  SelectYFromAsistencia(command, o, columnas);
}

void TfraReporteAsistencia::CompletaResultado(Resultado& resultado) {
  const int clave = resultado.Indice("ClaveEmpleado");
  const bool conFoto = cbIncluirFoto->Checked();
  // Photos by employee key. An employee has a row for every day of the range, so 15 days cost one
  // read instead of 15.
  std::map<long long, ui::Value> fotos;
  // The name goes in once and each row below gets exactly one more value, if need be an empty one,
  // so that names and values stay aligned.
  resultado.columnas.push_back("Foto");
  for (employees::DbRow& fila : resultado.filas) {
    if (!conFoto) {
      fila.emplace_back();
      continue;
    }
    const long long empleado = ui::ValueToInt(fila[static_cast<std::size_t>(clave)]);
    auto found = fotos.find(empleado);
    if (found == fotos.end()) {
      ui::Value foto;
      try {
        if (auto bytes = employees::ReadActivePhoto(State().Session(), static_cast<int>(empleado)))
          foto = std::string(bytes->begin(), bytes->end());
      } catch (const employees::PhotoFormatError&) {
        // A picture that is not a JPEG prints as none.
      }
      // Stored even when empty, so an employee without a usable photo is not read again for the
      // next day.
      found = fotos.emplace(empleado, std::move(foto)).first;
    }
    fila.push_back(found->second);
  }
}

std::vector<ColumnaGrid> TfraReporteAsistencia::ColumnasGrid() const { return ColumnasAsistencia(); }

std::vector<Plantilla> TfraReporteAsistencia::PlantillasPropias() const {
  return {{"Normal", report::kReporteAsistencia, DisenoAsistenciaNormal()},
          {"Tarjetas de asistencia con foto", report::kReporteAsistenciaTarjetaConFoto, DisenoTarjetaConFoto()},
          {"Tarjetas de asistencia sin foto", report::kReporteAsistenciaTarjetaSinFoto, DisenoTarjetaSinFoto()}};
}

// The handlers capture this, so the menu items must not fire after the window is gone.
void TfraReporteAsistencia::AgregaEspeciales(ui::Menu& menu) {
  menu.AddSeparator();
  menu.AddItem("mnuQuarvel", "Quarvel")->OnClick = [this] { ExportaQuarvel(*this); };
  menu.AddItem("mnuResumenIncidencias", "Resumen de Incidencias")->OnClick = [this] { mnuResumenIncidenciasClick(); };
  menu.AddItem("mnuSinube", "Sinube")->OnClick = [this] { ExportaSinube(*this); };
  menu.AddItem("mnuBrestano", "Brestano")->OnClick = [this] { ExportaBrestano(*this); };
  menu.AddItem("mnuHumanSite", "Human Site")->OnClick = [this] { mnuHumanSiteClick(); };
}

void TfraReporteAsistencia::mnuResumenIncidenciasClick() {
  // Without a connection the click does nothing; the session is asked for only after ConnectDB has
  // succeeded.
  if (!State().ConnectDB()) return;
  ResumenDeIncidencias(*this, State().Session());
}

void TfraReporteAsistencia::CreaPanelHumanSite() {
  pnlHumanSite = Add<ui::Panel>("pnlHumanSite", ui::Layout::Row);
  // Adds a label and then its edit box, and returns the edit. The label's name swaps the first two
  // letters for lbl, so edNomina gives lblNomina; a name passed here needs a prefix of exactly two
  // characters.
  const auto campo = [&](const char* name, const char* label, const char* text) {
    pnlHumanSite->Add<ui::Label>(std::string("lbl") + (name + 2), label);
    return pnlHumanSite->Add<ui::Edit>(name, text);
  };
  edGrupoEmpresarial = campo("edGrupoEmpresarial", "GRUPO EMPRESARIAL: ", "");
  edNomina = campo("edNomina", "NÓMINA: ", "");
  edProceso = campo("edProceso", "PROCESO:", "ORDINARIO");
  edAnio = campo("edAnio", "AÑO: ", "");
  edPeriodo = campo("edPeriodo", "PERIODO: ", "");
  edFaltas = campo("edFaltas", "FALTAS: ", "FINJ");
  btnGenerarReporteHumanSite = pnlHumanSite->Add<ui::Button>("btnGenerarReporteHumanSite", "Generar Reporte");
  btnGenerarReporteHumanSite->OnClick = [this] { btnGenerarReporteHumanSiteClick(); };
  pnlHumanSite->SetVisible(false);
}

void TfraReporteAsistencia::mnuHumanSiteClick() {
  // Overwrites the year each time the panel opens, taking it from the first day of the range, so a
  // range that crosses New Year gets the earlier year. The other boxes keep what was typed.
  edAnio->SetText(std::to_string(dtFechaINI->Date().year));
  pnlHumanSite->SetVisible(true);
}

void TfraReporteAsistencia::btnGenerarReporteHumanSiteClick() {
  pnlHumanSite->SetVisible(false);
  // The texts go in the order in which DatosHumanSite declares its fields. The lambda below holds
  // this local by reference, so it has to run before the method returns.
  const DatosHumanSite datos{edGrupoEmpresarial->Text(), edNomina->Text(), edProceso->Text(),
                             edAnio->Text(),             edPeriodo->Text(), edFaltas->Text()};
  GuardaArchivo({"*.xls", FiltroExcel(), "Human Site"},
                [&](const std::string& path) { EscribeHumanSite(Datos(), datos, path); });
}

}  // namespace marvek::reports
