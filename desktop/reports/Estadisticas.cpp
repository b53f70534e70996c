/*
 * Computes one attendance measure for one year and shows it per period in a grid and a bar chart.
 * A refresh checks that the active tab has a confirmed key, restores the connection, rebuilds
 * tabla_ with empty periods, runs the grouped query and fills the rows by period number. The key
 * labels are the shared state: the Trae methods write them after their checks, and the queries
 * read them instead of the edit boxes. Combo and tab positions are cast straight to the enums, so
 * their order must match.
 */
#include "Estadisticas.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "Bitacora.h"
#include "CataloguePickers.h"
#include "Clock.h"
#include "FiltrarPorEmpleado.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "SqlCommand.h"
#include "Tools.h"

namespace marvek::reports {
namespace {

// Periodos walks this list in order, so a month's position must agree with the month number from
// the database: "Mar" is third and takes key 3.
const char* const kMeses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

// What a measure reads: the date its rows are split by, its rows and what it counts or sums.
struct Consulta {
  // The pieces are joined by plain concatenation, so from and condiciones must end in a space, and
  // condiciones continues a Where clause with "and".
  std::string fecha, from, condiciones, valor;
};

// Picks the SQL pieces for a measure. Each variant names Empleados as E, because AgregaAlcance
// filters on that alias, and each contains :Hoy, because Calcula binds it for whichever measure is
// chosen.
Consulta ConsultaDe(Medida medida, PeriodoEstadistica periodo, Alcance alcance) {
  // Absences start from the planned days, not from Asistencia, so a planned day with no attendance
  // row still counts. The type comes from the attendance row and falls back to the schedule when
  // that has none; if both are null, the condition is not true and the day drops out.
  if (medida == Medida::Faltas)
    return {"PD.Fecha",
            "From PlanAsistenciaDetalle PD Join Empleados E ON (E.ClavePlan = PD.ClavePlan) "
            "Left Outer Join Asistencia A ON (A.ClaveEmpleado = E.ClaveEmpleado and A.Fecha = PD.Fecha) "
            "Left Outer Join Horarios H ON (H.ClaveHorario = PD.ClaveHorario) ",
            // A day with a holiday is no absence, however many holiday rows it has.
            "and coalesce(A.Tipo, H.Tipo) in (0, 2) and (A.NumAsistencia is null or A.StatusEntrada = 'N' or "
            "A.StatusSalida = 'N') and not exists (Select 1 From Festivos FES Where FES.Fecha = PD.Fecha) and "
            "PD.Fecha < :Hoy ",
            "Count(*)"};
  // The other measures start from real attendance rows with a registered entry, dated before
  // today. The value expression is left empty here and must be set by a branch of the switch.
  Consulta c{"A.Entrada", "From Asistencia A Left Outer Join Empleados E ON (E.ClaveEmpleado = A.ClaveEmpleado) ",
             "and A.StatusEntrada = 'S' and Cast(A.Entrada as Date) < :Hoy ", ""};
  const std::string conSalida = "and A.StatusSalida = 'S' ";
  switch (medida) {
    case Medida::Retardos:
      // Only lateness beyond the tolerance counts: with a tolerance of 10, a lateness of 10 is
      // left out and 11 is counted.
      c.condiciones += "and A.Retardo > A.Tolerancia ";
      c.valor = "Count(*)";
      break;
    case Medida::HorasDeLabor:
      // Worked time needs both ends of the day, so rows without a registered exit are excluded.
      c.condiciones += conSalida;
      c.valor = "Sum(A.MinutosTrabajados - A.MinutosDeComida)";
      break;
    case Medida::TiempoEnRetardos:
      // The accumulated time has no tolerance test, so small delays add up too. A registered exit
      // is demanded only for the monthly view by position or branch; the other views also sum days
      // whose exit is missing.
      if (periodo == PeriodoEstadistica::Mensual && (alcance == Alcance::Puesto || alcance == Alcance::Sucursal))
        c.condiciones += conSalida;
      c.valor = "Sum(A.Retardo)";
      break;
    default:
      c.condiciones += conSalida;
      c.valor = "Sum(A.TiempoExtraAutorizado)";
      break;
  }
  return c;
}

// Indexed by Medida, so the entries must keep the order of the enum and of cbTipoIncidencia.
const char* const kTitulos[] = {"Faltas ", "Número de retardos ", "Horas de labor ", "Tiempo acumulado en retados ",
                                "Tiempo extra "};
// Indexed by PeriodoEstadistica and joined to the measure's title as the chart's second title
// part.
const char* const kPeriodos[] = {" (Mensual) ", " (Quincenal) ", " (Semanal) "};

}  // namespace

// The row order is a contract with ClaveDePeriodo: key k belongs to row k - 1, and "Total" is the
// last row. That makes 13 rows for months, 25 for fortnights and 55 for weeks.
std::vector<FilaEstadistica> Periodos(PeriodoEstadistica periodo) {
  std::vector<FilaEstadistica> rows;
  const auto Fila = [](std::string periodo) {
    FilaEstadistica fila;
    fila.periodo = std::move(periodo);
    return fila;
  };
  switch (periodo) {
    case PeriodoEstadistica::Mensual:
      for (const char* mes : kMeses) rows.push_back(Fila(mes));
      break;
    case PeriodoEstadistica::Quincenal:
      for (const char* mes : kMeses) {
        rows.push_back(Fila(std::string("1a de ") + mes));
        rows.push_back(Fila(std::string("2a de ") + mes));
      }
      break;
    case PeriodoEstadistica::Semanal:
      for (int w = 1; w <= 54; ++w) rows.push_back(Fila(std::to_string(w)));
      break;
  }
  rows.push_back(Fila("Total"));
  return rows;
}

// The expression is used as the first selected column, which AgregaAlcance groups and sorts by.
// The argument is pasted into the SQL unchanged, so it must be a column name fixed in the code,
// never typed text.
std::string ClaveDePeriodo(PeriodoEstadistica periodo, const std::string& f) {
  switch (periodo) {
    case PeriodoEstadistica::Mensual: return "Extract(Month From " + f + ")";
    case PeriodoEstadistica::Quincenal:
      // Numbers the fortnights 1 to 24: 10 March gives (3 - 1) * 2 + 1 = 5 and 16 March gives 6,
      // which are the rows "1a de Mar" and "2a de Mar".
      return "((Extract(Month From " + f + ") - 1) * 2 + Case When Extract(Day From " + f +
             ") <= 15 Then 1 Else 2 End)";
    // The week shares the final return, so the function also returns a valid expression after the
    // switch.
    case PeriodoEstadistica::Semanal: break;
  }
  return "Extract(Week From " + f + ")";
}

// Describes one catalogue tab so that TraeUbicacion can serve all three. The table and column
// names become part of the SQL text and must be constants; the control pointers are borrowed from
// the form for the length of the call.
struct TfrmEstadisticas::Catalogo {
  const char* tabla;
  const char* columnaClave;
  const char* columnaDescripcion;
  const char* palabra;  // "departamento" in "La clave de departamento ..."
  int alcance;          // the operator's scope key of the catalogue
  ui::NumberEdit* edit;
  ui::Label* clave;
  ui::Label* descripcion;
};

// Builds the controls first and connects the handlers afterwards, since those use the member
// pointers filled here. The handlers capture this, so they must not run once the form is gone.
TfrmEstadisticas::TfrmEstadisticas(MainState& state) : ui::Form("TfrmEstadisticas"), state_(state) {
  SetCaption("Estadísticas");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnRefresh = top->Add<ui::Button>("btnRefresh");
  btnRefresh->SetHint("Actualizar");
  top->Add<ui::Label>("lblAnio", "Año:");
  seAnio = top->Add<ui::NumberEdit>("seAnio", Today().Year());
  // The item positions are cast to Medida, so a new measure has to be added at the same place in
  // the enum, here and in kTitulos.
  cbTipoIncidencia = top->Add<ui::ComboBox>(
      "cbTipoIncidencia", std::vector<std::string>{"Faltas o Ausentismo", "Número de Retardos", "Horas de labor",
                                                   "Tiempo acumulado en Retados", "TiempoExtra"});
  cbTipoIncidencia->SetItemIndex(0);
  // The positions are cast to PeriodoEstadistica and also index kPeriodos and the captions in
  // InitPeriodos.
  cbPeriodo = top->Add<ui::ComboBox>("cbPeriodo", std::vector<std::string>{"Mensual", "Quincenal", "Semanal"});
  cbPeriodo->SetItemIndex(0);
  cxPageControl = Add<ui::PageControl>("cxPageControl");
  // The pages must be added in the order of Alcance, because the active page's index is cast to
  // it: General is 0 and Sucursal is 3.
  tsGeneral = cxPageControl->AddPage("tsGeneral", "General");
  tsGeneral->SetLayout(ui::Layout::Row);
  btnFiltrarPorEmpleado = tsGeneral->Add<ui::Button>("btnFiltrarPorEmpleado");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");
  sbSeleccionaEmpleado = tsGeneral->Add<ui::Button>("sbSeleccionaEmpleado");
  sbSeleccionaEmpleado->SetHint("Seleccionar Empleado");
  edClaveEmpleado = tsGeneral->Add<ui::NumberEdit>("edClaveEmpleado");
  lblClaveEmpleado = tsGeneral->Add<ui::Label>("lblClaveEmpleado", "");
  lblNombre = tsGeneral->Add<ui::Label>("lblNombre", "");
  // Builds a catalogue tab and stores its controls through references to the form's pointers, so
  // each call must pass the four members that belong to that tab.
  const auto pestana = [&](const char* tab, const char* caption, const char* boton, const char* hint,
                           const char* edit, const char* clave, const char* descripcion, ui::Button*& b,
                           ui::NumberEdit*& e, ui::Label*& c, ui::Label*& d) {
    ui::TabSheet* sheet = cxPageControl->AddPage(tab, caption);
    sheet->SetLayout(ui::Layout::Row);
    b = sheet->Add<ui::Button>(boton);
    b->SetHint(hint);
    e = sheet->Add<ui::NumberEdit>(edit);
    c = sheet->Add<ui::Label>(clave, "");
    d = sheet->Add<ui::Label>(descripcion, "");
    return sheet;
  };
  tsPorDepartamento = pestana("tsPorDepartamento", "Por Departamento", "sbSeleccionaDepartamento",
                              "Seleccionar un Departamento", "edClaveDepartamento", "lblClaveDepartamento",
                              "lblDescripcionDepartamento", sbSeleccionaDepartamento, edClaveDepartamento,
                              lblClaveDepartamento, lblDescripcionDepartamento);
  tsPorPuesto = pestana("tsPorPuesto", "Por Puesto", "sbSeleccionaPuestos", "Seleccionar un Puesto", "edClavePuesto",
                        "lblClavePuesto", "lblDescripcionPuesto", sbSeleccionaPuestos, edClavePuesto, lblClavePuesto,
                        lblDescripcionPuesto);
  tsPorSucursal = pestana("tsPorSucursal", "Por Sucursal", "sbSeleccionaSucursales", "Seleccionar una Sucursal",
                          "edClaveSucursal", "lblClaveSucursal", "lblDescripcionSucursal", sbSeleccionaSucursales,
                          edClaveSucursal, lblClaveSucursal, lblDescripcionSucursal);
  cxPageControl->SetActivePageIndex(0);
  auto* body = Add<ui::Panel>("pnlCuerpo", ui::Layout::Row);
  body->SetStretch(true);
  cxIncidencias = body->Add<ui::Grid>("cxIncidencias");
  // The rows are in calendar order with the total at the end; sorting by a column would move the
  // total in among the periods.
  cxIncidencias->SetSortable(false);
  cxIncidencias->AddColumn({"Periodo", "Mes", 110, true, false, ui::ColumnKind::Text, ui::Alignment::Centre});
  cxIncidencias->AddColumn({"Valor", "Valor", 80, true, false, ui::ColumnKind::Text, ui::Alignment::Right});
  cxIncidencias->AddColumn({"PorCien", "%", 70, true, false, ui::ColumnKind::Text, ui::Alignment::Right});
  cxIncidencias->AddColumn({"Incidencias", "Incidencias", 80, true, false, ui::ColumnKind::Text, ui::Alignment::Centre});
  ChartIncidencias = body->Add<ui::Chart>("ChartIncidencias");
  ChartIncidencias->SetStretch(true);
  PopupMenuGrafica = Add<ui::Menu>("PopupMenuGrafica");
  PopupMenuGrafica->AddItem("mnuCopiarGrafica", "Copiar")->OnClick = [this] { mnuCopiarGraficaClick(); };
  PopupMenuGrafica->AddItem("mnuGuardarComo", "Guardar como...")->OnClick = [this] { mnuGuardarComoClick(); };
  PopupMenuGrafica->AddItem("mnuImprimir", "Imprimir")->OnClick = [this] { mnuImprimirClick(); };
  PopupMenuGrafica->AddSeparator();
  mnu3D = PopupMenuGrafica->AddItem("mnu3D", "3D");
  mnu3D->OnClick = [this] { mnu3DClick(); };
  mnuEjes = PopupMenuGrafica->AddItem("mnuEjes", "Ejes");
  // The click handler flips the mark and then applies it, so starting checked makes the first
  // click hide the axes.
  mnuEjes->SetChecked(true);
  mnuEjes->OnClick = [this] { mnuEjesClick(); };
  ChartIncidencias->SetContextMenu(PopupMenuGrafica);

  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  sbSeleccionaEmpleado->OnClick = [this] { sbSeleccionaEmpleadoClick(); };
  sbSeleccionaDepartamento->OnClick = [this] { sbSeleccionaDepartamentoClick(); };
  sbSeleccionaPuestos->OnClick = [this] { sbSeleccionaPuestosClick(); };
  sbSeleccionaSucursales->OnClick = [this] { sbSeleccionaSucursalesClick(); };
  // A typed key takes effect on Enter: the Trae method checks it and writes the label that the
  // queries read. Without Enter, the earlier confirmed key still applies.
  edClaveEmpleado->OnEnterKey = [this] { TraeEmpleado(static_cast<int>(edClaveEmpleado->IntValue())); };
  edClaveDepartamento->OnEnterKey = [this] { TraeDepartamento(static_cast<int>(edClaveDepartamento->IntValue())); };
  edClavePuesto->OnEnterKey = [this] { TraePuesto(static_cast<int>(edClavePuesto->IntValue())); };
  edClaveSucursal->OnEnterKey = [this] { TraeSucursal(static_cast<int>(edClaveSucursal->IntValue())); };
  NuevoEmpleado();
}

// Clears the number, the confirmed label and the name together, so that no part of an earlier
// choice survives. Key 0 means that the General tab covers all employees within the operator's
// scope.
void TfrmEstadisticas::NuevoEmpleado() {
  fClaveEmpleado = 0;
  edClaveEmpleado->SetValue(0);
  lblClaveEmpleado->SetCaption("");
  lblNombre->SetCaption("");
}

// Reads the label and not the edit box, so a number that was typed but not confirmed is not
// returned. An empty label gives 0.
int TfrmEstadisticas::ClaveEmpleadoConfirmada() const {
  const std::string text = lblClaveEmpleado->Caption();
  return text.empty() ? 0 : static_cast<int>(TextoANumero(text));
}

// Runs the whole refresh. The checks come before the chart is cleared, so a missing key or a
// failed connection leaves the former result on screen.
void TfrmEstadisticas::btnRefreshClick() {
  // TraeEmpleado does not set fClaveEmpleado, so it is taken from the label here, before
  // AgregaAlcance uses it.
  fClaveEmpleado = ClaveEmpleadoConfirmada();
  // With no active page the index may be negative; it then counts as General.
  const auto alcance = static_cast<Alcance>(std::max(0, cxPageControl->ActivePageIndex()));
  // General is not listed because it needs no key: without an employee it covers everyone in
  // scope. On the other tabs an empty or zero label stops the refresh.
  const std::pair<Alcance, std::pair<ui::Label*, const char*>> faltantes[] = {
      {Alcance::Departamento, {lblClaveDepartamento, "Seleccione un departamento"}},
      {Alcance::Puesto, {lblClavePuesto, "Seleccione un puesto"}},
      {Alcance::Sucursal, {lblClaveSucursal, "Seleccione una Sucursal"}},
  };
  for (const auto& [tab, falta] : faltantes)
    if (alcance == tab && TextoANumero(falta.first->Caption()) == 0) {
      InfoBox(falta.second);
      return;
    }
  // Like every other window: a lost connection is restored before the reads.
  if (!state_.ConnectDB()) return;
  // Calcula adds its series as the last step, so if a query fails the chart stays empty instead of
  // showing the previous measure.
  ChartIncidencias->ClearSeries();
  ui::WaitCursor wait;
  ui::ProcessMessages();
  // The clamp keeps the enum value and the later index into kTitulos in range; no selection (-1)
  // becomes Faltas.
  const auto medida = static_cast<Medida>(std::clamp(cbTipoIncidencia->ItemIndex(), 0, 4));
  try {
    Calcula(medida);
    const int periodo = std::clamp(cbPeriodo->ItemIndex(), 0, 2);
    ChartIncidencias->SetTitle({kTitulos[static_cast<int>(medida)], kPeriodos[periodo]});
  } catch (const std::exception& e) {
    // Shows tabla_ as far as it was filled. InitPeriodos has already replaced the old rows, so the
    // grid holds the new periods and no figures from an earlier run.
    LlenaGrid();
    EscribeBitacora(Now().Format("yyyy/MM/dd HH:mm:ss") + "|Estadísticas|Error: |" + e.what());
    ui::MessageError("Error al generar estadísticas datos", kTituloMarvek);
  }
}

// Discards the former result and shows the empty periods at once, before any query runs.
void TfrmEstadisticas::InitPeriodos() {
  const auto periodo = static_cast<PeriodoEstadistica>(std::clamp(cbPeriodo->ItemIndex(), 0, 2));
  tabla_ = Periodos(periodo);
  const char* const captions[] = {"Mes", "Quincena", "Semana"};
  cxIncidencias->SetColumnCaption(0, captions[static_cast<int>(periodo)]);
  LlenaGrid();
}

// Expects a command that already has a Where clause, names Empleados as E and selects the period
// key first. It must be the last addition, since it closes the statement with the grouping.
void TfrmEstadisticas::AgregaAlcance(employees::SqlCommand& command) const {
  const auto alcance = static_cast<Alcance>(std::max(0, cxPageControl->ActivePageIndex()));
  const auto clave = [](const ui::Label* label) { return static_cast<int>(TextoANumero(label->Caption())); };
  switch (alcance) {
    case Alcance::General:
      // Without a confirmed employee no condition is added, and the operator's scope below is the
      // remaining limit.
      if (fClaveEmpleado > 0) {
        command << "and E.ClaveEmpleado = :ClaveEmpleado ";
        command.Bind("ClaveEmpleado", fClaveEmpleado);
      }
      break;
    case Alcance::Departamento:
      // The key comes from the confirmed label, which btnRefreshClick has already found to be
      // non-zero.
      command << "and E.ClaveDepartamento = :ClaveDepartamento ";
      command.Bind("ClaveDepartamento", clave(lblClaveDepartamento));
      break;
    case Alcance::Puesto:
      command << "and E.ClavePuesto = :ClavePuesto ";
      command.Bind("ClavePuesto", clave(lblClavePuesto));
      break;
    case Alcance::Sucursal:
      command << "and E.ClaveSucursal = :ClaveSucursal ";
      command.Bind("ClaveSucursal", clave(lblClaveSucursal));
      break;
  }
  // The operator's scope is added on every tab, on top of the tab's own filter. It adds
  // conditions, so it has to come before Group By.
  employees::AddEmployeeScope(command, employees::OperatorScope::Of(state_), "E");
  command << " Group By 1 Order By 1 ";
}

// Fills tabla_ in three passes: values, percentages, then incidents for the counting measures. The
// total row is completed last, and the grid and chart are drawn from the finished table.
void TfrmEstadisticas::Calcula(Medida medida) {
  InitPeriodos();
  const auto periodo = static_cast<PeriodoEstadistica>(std::clamp(cbPeriodo->ItemIndex(), 0, 2));
  const auto alcance = static_cast<Alcance>(std::max(0, cxPageControl->ActivePageIndex()));
  const int anio = static_cast<int>(seAnio->IntValue());
  // Counting measures are shown as they are; the others come as sums of minutes and are shown in
  // hours.
  const bool cuenta = medida == Medida::Faltas || medida == Medida::Retardos;
  const Consulta c = ConsultaDe(medida, periodo, alcance);
  employees::SqlCommand command("Select " + ClaveDePeriodo(periodo, c.fecha) + ", " + c.valor + " " + c.from +
                                "Where Extract(Year From " + c.fecha + ") = :Anio " + c.condiciones);
  command.Bind("Anio", anio).Bind("Hoy", Today().ToTm());
  AgregaAlcance(command);
  const auto filas = command.Rows(state_.Session());
  // Serves both as the index of the total row and as the number of periods: 12 for months, with
  // rows 0 to 11 before it.
  const std::size_t total = tabla_.size() - 1;
  double t = 0;
  // The query returns no row for a period without data, so that period's cell stays empty instead
  // of showing zero.
  for (const auto& fila : filas) {
    const long long clave = ui::ValueToInt(fila[0]);
    const double valor = static_cast<double>(ui::ValueToInt(fila[1]));
    // The sum stays in minutes and includes keys that have no row in the table. Only the period
    // cells are converted here: 90 minutes become 1.5.
    t += valor;
    if (clave >= 1 && static_cast<std::size_t>(clave) <= total)
      tabla_[static_cast<std::size_t>(clave - 1)].valor = cuenta ? valor : valor / 60.0;
  }
  if (!filas.empty()) {
    // Set before the loop so that a count's total gets its own 100 percent. For hours it is still
    // empty here and is filled at the end.
    if (cuenta) tabla_[total].valor = t;
    // Each period's share of the year, in percent.
    const double base = cuenta ? t : t / 60.0;
    // Absences of 3 and 1 give a base of 4 and shares of 75 and 25. Periods that are empty or not
    // above zero get no percentage; for counts this also means that a base of zero is never
    // divided by.
    for (FilaEstadistica& f : tabla_)
      if (f.valor && *f.valor > 0) f.porCien = *f.valor * 100 / base;
  }
  long long incidencias = 0;
  if (cuenta) {
    // Vacations leave the count of late arrivals always, and the monthly count of absences.
    const bool sinVacaciones = medida == Medida::Retardos || periodo == PeriodoEstadistica::Mensual;
    // Uses the same period expression and the alias E, so its keys fall on the same rows and
    // AgregaAlcance can filter it the same way. It has no :Hoy, so only the year is bound.
    employees::SqlCommand i("Select " + ClaveDePeriodo(periodo, "I.FechaIncidencia") +
                            ", Count(*) From Incidencias I Left Outer Join Empleados E ON (E.ClaveEmpleado = "
                            "I.ClaveEmpleado) Where Extract(Year From I.FechaIncidencia) = :Anio " +
                            (sinVacaciones ? "and I.ClaveIncidencia <> 200 " : ""));
    i.Bind("Anio", anio);
    AgregaAlcance(i);
    for (const auto& fila : i.Rows(state_.Session())) {
      const long long clave = ui::ValueToInt(fila[0]);
      const long long n = ui::ValueToInt(fila[1]);
      // Added before the range check, so the total also includes a key that has no row of its own.
      incidencias += n;
      if (clave >= 1 && static_cast<std::size_t>(clave) <= total) tabla_[static_cast<std::size_t>(clave - 1)].incidencias = n;
    }
  }
  // The bars leave out the total, which would dwarf the periods. A period without a value is drawn
  // as 0, and the label is its number, so March appears as "3".
  ui::ChartSeries series;
  for (std::size_t p = 0; p < total; ++p)
    series.points.push_back({tabla_[p].valor.value_or(0), std::to_string(p + 1), ui::PaletteColour(static_cast<int>(p + 1))});
  FilaEstadistica& fin = tabla_[total];
  // Written even when the query returned nothing, so the total then reads 0.00 while the periods
  // stay empty.
  fin.valor = cuenta ? t : t / 60.0;
  // For hours no incidents are read: the total shows 0 and the period cells remain empty.
  fin.incidencias = cuenta ? incidencias : 0;
  if (!cuenta) fin.porCien = 100;
  LlenaGrid();
  ChartIncidencias->AddSeries(std::move(series));
}

// Turns tabla_ into cells: a missing number becomes an empty cell, which keeps "no data" apart
// from zero, and values get two decimals, so 1.5 reads "1.50" and a count of 3 reads "3.00".
void TfrmEstadisticas::LlenaGrid() {
  const auto numero = [](const std::optional<double>& v) -> ui::Value {
    if (!v) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *v);
    return std::string(text);
  };
  std::vector<std::vector<ui::Value>> rows;
  for (const FilaEstadistica& f : tabla_)
    rows.push_back({f.periodo, numero(f.valor), numero(f.porCien),
                    f.incidencias ? ui::Value(*f.incidencias) : ui::Value{}});
  cxIncidencias->SetRows(std::move(rows));
}

// Confirms an employee key. The controls change only after every check has passed, so a failed
// call leaves the earlier choice in place.
bool TfrmEstadisticas::TraeEmpleado(int claveEmpleado) {
  employees::DbRow fila;
  try {
    employees::SqlCommand command(
        "Select ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, ClaveDepartamento, ClavePuesto, "
        "ClaveSucursal, ClaveCentroDeCosto From Empleados Where ClaveEmpleado=:ClaveEmpleado ");
    command.Bind("ClaveEmpleado", claveEmpleado);
    const auto rows = command.Rows(state_.Session());
    // The row stays empty when the key does not exist, which is how the check after the query
    // tells that case from a hit.
    if (!rows.empty()) fila = rows.front();
  } catch (const std::exception& e) {
    EscribeBitacora(Now().Format("yyyy/MM/dd HH:mm:ss") + "|Estadísticas|Error: |" + e.what());
    return false;
  }
  if (fila.empty()) {
    InfoBox("La clave de Empleado " + std::to_string(claveEmpleado) + " no ha sido registrada");
    return false;
  }
  // Positions 4 to 7 are department, position, branch and cost centre, so they depend on the
  // column order of the Select above.
  const auto n = [&](std::size_t i) { return static_cast<int>(ui::ValueToInt(fila[i])); };
  if (auto refusal = employees::EmployeeScopeRefusal(employees::OperatorScope::Of(state_), {n(4), n(5), n(6), n(7)})) {
    InfoBox(*refusal);
    return false;
  }
  edClaveEmpleado->SetValue(claveEmpleado);
  // This label is what confirms the choice: ClaveEmpleadoConfirmada reads it back on the next
  // refresh.
  lblClaveEmpleado->SetCaption(std::to_string(claveEmpleado));
  lblNombre->SetCaption(ui::ValueText(fila[1]) + " " + ui::ValueText(fila[2]) + " " + ui::ValueText(fila[3]));
  return true;
}

// Common check for the three catalogue tabs: zero, then the operator's scope, then existence.
// Zero, a key out of scope or a failed read leaves the former choice standing.
bool TfrmEstadisticas::TraeUbicacion(const Catalogo& c, int clave) {
  if (clave == 0) {
    ui::MessageInformation("La clave no puede ser cero", kTituloMarvek);
    return false;
  }
  // A scope of 0 sets no limit. An operator with scope 3 may choose only key 3; key 5 is refused
  // before the database is asked.
  if (c.alcance > 0 && clave != c.alcance) {
    InfoBox("La clave de " + std::string(c.palabra) + " " + std::to_string(clave) + " está fuera de su alcance");
    return false;
  }
  // The optional keeps an unknown key apart from a registered one whose description is empty.
  std::optional<std::string> descripcion;
  try {
    // Names cannot be bound as parameters, so the table and columns are joined from the Catalogo
    // constants, while the key itself is bound.
    employees::SqlCommand command(std::string("Select ") + c.columnaDescripcion + " From " + c.tabla + " Where " +
                                  c.columnaClave + "=:Clave ");
    command.Bind("Clave", clave);
    const auto rows = command.Rows(state_.Session());
    if (!rows.empty()) descripcion = ui::ValueText(rows.front()[0]);
  } catch (const std::exception& e) {
    EscribeBitacora(Now().Format("yyyy/MM/dd HH:mm:ss") + "|Estadísticas|Error: |" + e.what());
    return false;
  }
  if (!descripcion) {
    // An unknown key leaves no choice behind: the earlier key does not apply either.
    c.clave->SetCaption("");
    c.descripcion->SetCaption("");
    InfoBox("La clave de " + std::string(c.palabra) + " " + std::to_string(clave) + " no ha sido registrada");
    return false;
  }
  c.edit->SetValue(clave);
  c.clave->SetCaption(std::to_string(clave));
  c.descripcion->SetCaption(" " + *descripcion);
  return true;
}

// Supplies the catalogue's names and controls and leaves the checks to TraeUbicacion. The
// operator's scope is read again on each call.
bool TfrmEstadisticas::TraeDepartamento(int clave) {
  return TraeUbicacion({"Departamentos", "ClaveDepartamento", "DescripcionDepartamento", "departamento",
                        employees::OperatorScope::Of(state_).departamento, edClaveDepartamento, lblClaveDepartamento,
                        lblDescripcionDepartamento},
                       clave);
}

bool TfrmEstadisticas::TraePuesto(int clave) {
  return TraeUbicacion({"Puestos", "ClavePuesto", "DescripcionPuesto", "puesto",
                        employees::OperatorScope::Of(state_).puesto, edClavePuesto, lblClavePuesto,
                        lblDescripcionPuesto},
                       clave);
}

bool TfrmEstadisticas::TraeSucursal(int clave) {
  return TraeUbicacion({"Sucursales", "ClaveSucursal", "DescripcionSucursal", "sucursal",
                        employees::OperatorScope::Of(state_).sucursal, edClaveSucursal, lblClaveSucursal,
                        lblDescripcionSucursal},
                       clave);
}

// The employee is cleared before the picker opens, so leaving it without a choice puts the General
// tab back to all employees.
void TfrmEstadisticas::btnFiltrarPorEmpleadoClick() {
  NuevoEmpleado();
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "Estadisticas", *this);
}

void TfrmEstadisticas::sbSeleccionaEmpleadoClick() {
  NuevoEmpleado();
  employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarEmpleados>(state_), "Estadisticas", *this,
                        sbSeleccionaEmpleado);
}

// Unlike the employee pickers, this clears nothing first, so the earlier department remains
// confirmed until another key replaces it.
void TfrmEstadisticas::sbSeleccionaDepartamentoClick() {
  employees::OpenPicker(employees::NewCataloguePicker(state_, "TfrmSeleccionarDepartamentos"), "Estadisticas", *this,
                        sbSeleccionaDepartamento);
}

void TfrmEstadisticas::sbSeleccionaPuestosClick() {
  employees::OpenPicker(employees::NewCataloguePicker(state_, "TfrmSeleccionarPuestos"), "Estadisticas", *this,
                        sbSeleccionaPuestos);
}

void TfrmEstadisticas::sbSeleccionaSucursalesClick() {
  employees::OpenPicker(employees::NewCataloguePicker(state_, "TfrmSeleccionarSucursales"), "Estadisticas", *this,
                        sbSeleccionaSucursales);
}

void TfrmEstadisticas::mnuCopiarGraficaClick() { ui::OutputChart(*ChartIncidencias, ui::ChartTarget::Clipboard); }

void TfrmEstadisticas::mnuGuardarComoClick() {
  auto file = ui::SaveFileDialog("", {{"Bitmaps (*.bmp)", {"*.bmp"}}});
  if (!file || file->empty()) return;
  // Looks for a dot only from the last slash on, so a dot in a folder name does not count:
  // "/datos/v1.2/grafica" becomes "/datos/v1.2/grafica.bmp", while a name that already has an
  // extension is kept.
  if (file->find('.', file->find_last_of('/') == std::string::npos ? 0 : file->find_last_of('/')) == std::string::npos)
    *file += ".bmp";
  if (!ui::OutputChart(*ChartIncidencias, ui::ChartTarget::BitmapFile, *file))
    ui::MessageError("No se pudo guardar la gráfica en " + *file, kTituloMarvek);
}

void TfrmEstadisticas::mnuImprimirClick() { ui::OutputChart(*ChartIncidencias, ui::ChartTarget::Printer); }

// The menu mark is the stored state: it is flipped first, and the chart is then set from it, so
// the two stay in step.
void TfrmEstadisticas::mnu3DClick() {
  mnu3D->SetChecked(!mnu3D->Checked());
  ChartIncidencias->SetView3D(mnu3D->Checked());
}

void TfrmEstadisticas::mnuEjesClick() {
  mnuEjes->SetChecked(!mnuEjes->Checked());
  ChartIncidencias->SetAxesVisible(mnuEjes->Checked());
}

}  // namespace marvek::reports
