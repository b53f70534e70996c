/*
 * Shows today's attendance as four counters and three lists, read afresh from the database on each
 * reload. RecargaTodo runs Generales for the counters, then CargaLista once per list; CargaLista
 * builds its query from shared SQL fragments, keeps the result in listas_ and fills the matching
 * grid. The two filter buttons change Filter or fClaveEmpleado and then reload. ListaDelDia, the
 * order of the tabs and the positions in listas_ use the same numbers, which ExportaPestana relies
 * on to pick the grid and title of the active tab.
 */
#include "AsistenciaDelDia.h"

#include <algorithm>

#include "BotonesExporta.h"
#include "Clock.h"
#include "ConsultaDias.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "FragmentosDia.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "Scope.h"
#include "ToolkitGridExport.h"
#include "ReportesDeDias.h"

namespace marvek::reports {
namespace {

const char* const kModulo = "Reporte Asistencia del Día";

// The day's type: the attendance row's, else the plan schedule's, else -1.
const std::string kTipo = "coalesce(A.Tipo, HP.Tipo, -1)";
// A missing attendance row leaves StatusEntrada NULL after the outer join and so counts as no
// entry.
const std::string kSinEntrada = "coalesce(A.StatusEntrada, 'N') = 'N'";
// The moment the entry window closes: the expected entry plus the minutes
// allowed after it, from the attendance row, else from the plan's schedule.
const std::string kVencida =
    "DateAdd(Minute, coalesce(A.EntradaDespues, HP.EntradaDespues, 0), coalesce(A.Entrada, Cast(:HoyLimite as Date) + "
    "HP.Entrada)) < :Ahora";

// Pairs a counter's field with the Where condition that counts it, so Generales can run one query
// text for the four of them.
struct Contador {
  long long ContadoresDelDia::*campo;
  std::string condicion;
};

std::vector<ColumnaGrid> Columnas(const std::vector<std::string>& captions) {
  std::vector<ColumnaGrid> c;
  for (const std::string& caption : captions) c.push_back(ColumnaDia(caption));
  return c;
}

const std::vector<std::string>& ColaDelDia() {
  static const std::vector<std::string> cola = {
      "Clave Incidencia A", "Descripción Corta A", "Descripción A", "Clave Incidencia B", "Descripción Corta B",
      "Descripción B", "Clave Incidencia C", "Descripción Corta C", "Descripción C", "SE", "SA", "SEC", "SSC",
      "I. Tipo A", "I. Tipo B", "I. Tipo C", "Núm. Asistencia"};
  return cola;
}

std::vector<ColumnaGrid> ColumnasLlegaron() {
  std::vector<std::string> c = {"Calendario", "Día", "Clave Empleado", "Nombre", "Entrada", "Salida",
                                "Tiempo Trabajado", "Retardo", "Tolerancia", "Tiempo Extra", "Tiempo Extra Autorizado",
                                "Incidencia A", "Incidencia B", "Incidencia C", "Comida Inicio", "Comida Fin",
                                "Tiempo de Comida", "Clave Horario", "Horario Entrada", "Horario Salida",
                                "Horario Entrada Comida", "Horario Salida Comida", "Plan Entrada", "Plan Salida",
                                "Plan Entrada Comida", "Plan Salida Comida"};
  c.insert(c.end(), ColaDelDia().begin(), ColaDelDia().end());
  std::vector<ColumnaGrid> columnas = Columnas(c);
  // This column takes its value from MinutosTrabajados and shows it as a time, in place of what
  // ColumnaDia gave for the caption.
  for (ColumnaGrid& col : columnas)
    if (col.caption == "Tiempo Trabajado") col = {col.caption, "MinutosTrabajados", Vista::Hora};
  return columnas;
}

std::vector<ColumnaGrid> ColumnasAusentes() {
  std::vector<ColumnaGrid> c = Columnas({"Calendario", "Día", "Clave Empleado", "Nombre", "Horario Entrada",
                                         "Tolerancia", "Horario Salida", "Horario Entrada Comida",
                                         "Horario Salida Comida", "Clave Horario"});
  // Added with its field name written out, which must match the name DescripcionHorario in
  // CamposAusentes.
  c.push_back({"Descripción Horario", "DescripcionHorario"});
  const std::vector<ColumnaGrid> resto = Columnas({"Incidencia A", "Incidencia B", "Incidencia C"});
  c.insert(c.end(), resto.begin(), resto.end());
  const std::vector<ColumnaGrid> cola = Columnas(ColaDelDia());
  c.insert(c.end(), cola.begin(), cola.end());
  return c;
}

// The select list of the two lists of employees who have not arrived: the plan's schedule.
Campos CamposAusentes() {
  // Each pair is a result name and its SQL expression. Tolerancia turns minutes into a time of
  // day: 10 becomes 00:10:00, and NULL becomes 00:00:00.
  Campos c = {
      {"Fecha", "E.Fecha"},
      {"ClaveEmpleado", "E.ClaveEmpleado"},
      {"Nombre", "E.Nombre || ' ' || E.ApellidoPaterno || ' ' || E.ApellidoMaterno"},
      {"ClaveHorario", "HP.ClaveHorario"},
      {"DescripcionHorario", "HP.DescripcionHorario"},
      {"Entrada", "HP.Entrada"},
      {"Salida", "HP.Salida"},
      {"EntradaComida", "HP.EntradaComida"},
      {"SalidaComida", "HP.SalidaComida"},
      {"Tolerancia", "DateAdd(Minute, coalesce(HP.Tolerancia, 0), Cast('00:00:00' as Time))"},
      {"NumAsistencia", "coalesce(A.NumAsistencia, 0)"},
      {"StatusEntrada", Bandera("StatusEntrada")},
      {"StatusSalida", Bandera("StatusSalida")},
      {"StatusEntradaComida", Bandera("StatusEntradaComida")},
      {"StatusSalidaComida", Bandera("StatusSalidaComida")},
  };
  // For A this gives ClaveIncidenciaA from IA, the descriptions from CIA, and IATipo, which is -1
  // when CIA has no row. The query's From part has to define its joins under these names.
  for (const std::string letra : {"A", "B", "C"}) {
    c.push_back({"ClaveIncidencia" + letra, "I" + letra + ".ClaveIncidencia"});
    c.push_back({"DescripcionIncidenciaCorta" + letra, "CI" + letra + ".DescripcionIncidenciaCorta"});
    c.push_back({"DescripcionIncidencia" + letra, "CI" + letra + ".DescripcionIncidencia"});
    c.push_back({"I" + letra + "Tipo", "coalesce(CI" + letra + ".Tipo, -1)"});
  }
  return c;
}

}  // namespace

TfraReporteAsistenciaDelDia::TfraReporteAsistenciaDelDia(MainState& state)
    : ui::Form("TfraReporteAsistenciaDelDia"), state_(state) {
  SetCaption("Asistencia del Día");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnRefresh = top->Add<ui::Button>("btnRefresh");
  btnRefresh->SetHint("Actualizar");
  btnFiltrarPorEmpleado = top->Add<ui::Button>("btnFiltrarPorEmpleado");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");
  btnFiltrarUbicacion = top->Add<ui::Button>("btnFiltrarUbicacion");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  // name + 3 skips the prefix lbl, so lblPorAsistir gets a title label called lblTituloPorAsistir.
  const auto contador = [&](const char* name, const char* caption) {
    top->Add<ui::Label>(std::string("lblTitulo") + (name + 3), caption);
    return top->Add<ui::Label>(name, "0");
  };
  lblPorAsistir = contador("lblPorAsistir", "  Por asistir");
  lblYaLlegaron = contador("lblYaLlegaron", "  Ya llegaron");
  lblNoHanLlegado = contador("lblNoHanLlegado", "  No han llegado");
  lblYaNoLlegaron = contador("lblYaNoLlegaron", "  Ya no llegaron");
  cxPageControl = Add<ui::PageControl>("cxPageControl");
  cxPageControl->SetStretch(true);
  const auto pestana = [&](const char* tab, const char* caption, const char* grid, const std::vector<ColumnaGrid>& c) {
    auto* g = cxPageControl->AddPage(tab, caption)->Add<ui::Grid>(grid);
    g->SetStretch(true);
    g->SetSortable(false);
    AgregaColumnas(*g, c);
    return g;
  };
  // The tabs are added in the order of ListaDelDia, because ExportaPestana casts the active tab's
  // index to that type.
  gcYaLlegaron = pestana("tsYaLlegaron", "Empleados que ya llegaron", "gcYaLlegaron", ColumnasLlegaron());
  gcNoHanLlegado = pestana("tsNoHanLlegado", "Empleados que no han llegado", "gcNoHanLlegado", ColumnasAusentes());
  gcYaNoLlegaron = pestana("tsYaNoLlegaron", "Empleados que ya no llegaron", "gcYaNoLlegaron", ColumnasAusentes());
  cxPageControl->SetActivePageIndex(0);
  auto* bottom = Add<ui::Panel>("pnlBottom", ui::Layout::Row);
  const BotonesExporta exporta = AgregaBotonesExporta(*bottom);
  btnExportaExcel = exporta.excel;
  btnExportaXML = exporta.xml;
  btnExportaTXT = exporta.txt;
  btnExportaHTML = exporta.html;

  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  Action1 = ui::AddButtonKeys(*this, "Action1", "F5", *btnRefresh);
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnExportaExcel->OnClick = [this] { ExportaPestana(&ExportaGridExcel); };
  btnExportaXML->OnClick = [this] { ExportaPestana(&ExportaGridXML); };
  btnExportaTXT->OnClick = [this] { ExportaPestana(&ExportaGridTXT); };
  btnExportaHTML->OnClick = [this] { ExportaPestana(&ExportaGridHTML); };

  fClaveEmpleado = 0;
  Filter = employees::EmployeeFilter{};
  if (state_.ConnectDB()) RecargaTodo();
}

void TfraReporteAsistenciaDelDia::RecargaTodo() {
  Generales();
  OpenDataRegistrosYaLlegaron();
  OpenDataRegistrosNoHanLlegado();
  OpenDataRegistrosYaNoLlegaron();
}

// Counts employees within the operator's scope; Filter and fClaveEmpleado play no part, so the
// counters stay whole while the lists are filtered.
void TfraReporteAsistenciaDelDia::Generales() {
  const std::string base = "coalesce(E.ClavePlan, 0) > 0 and E.Status = 0 and PD.ClavePlan is not null and " + kTipo +
                           " = 0 ";
  // The conditions build on one another, so the groups overlap. With entry at 08:00 and 15 minutes
  // allowed after it, someone without an entry at 08:10 is in porAsistir and noHanLlegado; at
  // 08:20 the limit of 08:15 has passed and yaNoLlegaron counts the same person as well. At
  // exactly 08:15:00 the strict comparison still keeps the window open.
  const Contador contadores[] = {
      {&ContadoresDelDia::porAsistir, base},
      {&ContadoresDelDia::yaLlegaron, base + "and coalesce(A.NumAsistencia, 0) > 0 and A.StatusEntrada = 'S' "},
      {&ContadoresDelDia::noHanLlegado, base + "and " + kSinEntrada + " "},
      {&ContadoresDelDia::yaNoLlegaron, base + "and " + kSinEntrada + " and " + kVencida + " "},
  };
  const employees::OperatorScope scope = employees::OperatorScope::Of(state_);
  ui::WaitCursor wait;
  for (const Contador& c : contadores) {
    Lectura(state_, kModulo, "Error al leer la tabla", [&] {
      // An employee with two shifts today is one employee.
      employees::SqlCommand command(
          "Select Count(Distinct E.ClaveEmpleado) From Empleados E "
          "Left Outer Join PlanAsistenciaDetalle PD ON (PD.ClavePlan = E.ClavePlan and PD.Fecha = :Hoy) "
          "Left Outer Join Asistencia A ON (A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = :HoyAsistencia) "
          "Left Outer Join Horarios HP ON (HP.ClaveHorario = PD.ClaveHorario) Where ");
      command << c.condicion;
      const DateTime hoy = Today();
      command.Bind("Hoy", hoy.ToTm()).Bind("HoyAsistencia", hoy.ToTm());
      // Bound just for the condition that holds kVencida: the other queries have no such
      // placeholders. HoyLimite and Ahora occur together in it, so looking for one is enough.
      if (c.condicion.find(":Ahora") != std::string::npos)
        command.Bind("HoyLimite", hoy.ToTm()).Bind("Ahora", Now().ToTm());
      employees::AddEmployeeScope(command, scope, "E");
      // A read that throws does not reach the assignment, so the counter keeps its previous value.
      contadores_.*c.campo = command.Scalar(state_.Session());
    });
  }
  lblPorAsistir->SetCaption(std::to_string(contadores_.porAsistir));
  lblYaLlegaron->SetCaption(std::to_string(contadores_.yaLlegaron));
  lblNoHanLlegado->SetCaption(std::to_string(contadores_.noHanLlegado));
  lblYaNoLlegaron->SetCaption(std::to_string(contadores_.yaNoLlegaron));
}

ui::Grid* TfraReporteAsistenciaDelDia::GridDe(ListaDelDia lista) const {
  switch (lista) {
    case ListaDelDia::YaLlegaron: return gcYaLlegaron;
    case ListaDelDia::NoHanLlegado: return gcNoHanLlegado;
    case ListaDelDia::YaNoLlegaron: break;
  }
  return gcYaNoLlegaron;
}

// Returns false both when the read fails and when it finds nothing; in either case the grid,
// cleared at the start, stays empty.
bool TfraReporteAsistenciaDelDia::CargaLista(ListaDelDia lista) {
  ui::WaitCursor wait;
  ui::Grid& grid = *GridDe(lista);
  const int filaAnterior = grid.FocusedRow();
  grid.ClearRows();
  Resultado& leido = listas_.at(static_cast<std::size_t>(lista));
  // Resets the stored result too, so that a failed read cannot leave Lista() returning the
  // previous load.
  leido = Resultado{};
  const DateTime hoy = Today();
  FiltroReporte filtro;
  filtro.fechaINI = filtro.fechaFIN = hoy;
  filtro.fClaveEmpleado = fClaveEmpleado;
  filtro.filtro = Filter;
  filtro.scope = employees::OperatorScope::Of(state_);
  const bool ok = Lectura(state_, kModulo, "Error al leer la tabla", [&] {
    employees::SqlCommand command;
    // Arrived employees use the shared report select, the other two lists the plan's schedule from
    // CamposAusentes. Both builders receive leido.columnas, which goes to LlenaGrid together with
    // the rows.
    if (lista == ListaDelDia::YaLlegaron) {
      SelectYFromDias(command, ReporteDeDias::AsistenciaDelDia, hoy, hoy, leido.columnas);
    } else {
      command << ListaSelect(CamposAusentes(), leido.columnas);
      FromDias(command, ReporteDeDias::AsistenciaDelDia, hoy, hoy);
    }
    // The pieces added after this call start with "and", so a Where clause must exist once it
    // returns.
    AgregaFiltroComun(command, filtro);
    if (lista == ListaDelDia::YaLlegaron) {
      command << "and coalesce(A.StatusEntrada, 'N') = 'S' ";
    } else {
      // Repeats conditions that Generales uses for its counters; a change in one place has to be
      // made in the other for figures and lists to agree.
      command << "and coalesce(E.ClavePlan, 0) > 0 and E.Status = 0 and " + kTipo + " = 0 and " + kSinEntrada + " ";
      // YaNoLlegaron is NoHanLlegado narrowed to those whose entry window has closed, so its rows
      // also belong to the other list.
      if (lista == ListaDelDia::YaNoLlegaron) {
        command << "and " + kVencida + " ";
        command.Bind("HoyLimite", hoy.ToTm()).Bind("Ahora", Now().ToTm());
      }
    }
    command << "Order By E.ClaveEmpleado, E.Fecha ";
    leido.filas = command.Rows(state_.Session());
  });
  // Leaving here also protects the clamp below, whose upper bound would be -1 for an empty grid,
  // under its lower bound of 0.
  if (!ok || leido.filas.empty()) {
    leido.filas.clear();
    return false;
  }
  LlenaGrid(grid, lista == ListaDelDia::YaLlegaron ? ColumnasLlegaron() : ColumnasAusentes(), leido);
  // Puts the focus back near where it was: from row 9, a reload with 4 rows ends on row 3.
  grid.SetFocusedRow(std::clamp(filaAnterior, 0, grid.RowCount() - 1));
  return true;
}

bool TfraReporteAsistenciaDelDia::OpenDataRegistrosYaLlegaron() { return CargaLista(ListaDelDia::YaLlegaron); }
bool TfraReporteAsistenciaDelDia::OpenDataRegistrosNoHanLlegado() { return CargaLista(ListaDelDia::NoHanLlegado); }
bool TfraReporteAsistenciaDelDia::OpenDataRegistrosYaNoLlegaron() { return CargaLista(ListaDelDia::YaNoLlegaron); }

void TfraReporteAsistenciaDelDia::btnRefreshClick() {
  if (state_.ConnectDB()) RecargaTodo();
}

void TfraReporteAsistenciaDelDia::btnFiltrarEmpleadoClick() {
  // Location fields are emptied first, so the employee search is not narrowed by an earlier
  // location filter.
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "ReporteAsistenciaDelDia", *this,
                        btnFiltrarPorEmpleado);
  // The counters and every list show the same moment.
  btnRefreshClick();
}

void TfraReporteAsistenciaDelDia::btnFiltrarUbicacionClick() {
  fClaveEmpleado = 0;
  employees::FiltrarEmpleados(state_, "ReporteAsistenciaDelDia", *this, btnFiltrarUbicacion);
  btnRefreshClick();
}

void TfraReporteAsistenciaDelDia::ExportaPestana(void (*exporta)(const ui::Grid&, const std::string&)) {
  // A negative index, with no active tab, is taken as the first tab. The titles must keep the
  // order of the enum, since tab selects both the grid and the title.
  const int tab = std::max(0, cxPageControl->ActivePageIndex());
  const char* const titulos[] = {"Marvek Reporte Asistencia del día (Empleados que ya llegaron)",
                                 "Marvek Reporte Asistencia del día (Empleados que no han llegado)",
                                 "Marvek Reporte Asistencia del día (Empleados que ya no llegaron)"};
  exporta(*GridDe(static_cast<ListaDelDia>(tab)), titulos[tab]);
}

}  // namespace marvek::reports
