/*
 * Applies or removes one incidence over a day or a range of days, for a single employee or for the
 * ticked rows of a filtered list. Corre turns the loaded incidence, slot and dates into one
 * Corrida, which CorreIndividual or CorreBloque completes with employees and sends to
 * CorreIncidencias. empleado_ names the loaded employee and is set only after the scope check; the
 * single run and that employee's list depend on it. bEditing keeps date changes and look-ups made
 * by the code from setting off more. Results pile up in the memo, whose page opens by itself when
 * a run had failures or refusals.
 */
#include "AplicarIncidencias.h"

#include "AplicaIncidencia.h"
#include "Bitacora.h"
#include "BotonesExportar.h"
#include "CataloguePickers.h"
#include "Clock.h"
#include "CorridaIncidencias.h"
#include "EmployeePhoto.h"
#include "FiltroEmpleados.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "IncidenceTypes.h"
#include "ListColumns.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek {

namespace {

using employees::SqlCommand;

const char* const kModulo = "Aplicar Incidencias";
// Turns CI.Tipo into the text the lists show. An incidence whose key is not in the catalogue has a
// null Tipo after the left join, which matches no When and gives '?'. A query using this must give
// CatalogoIncidencias the alias CI.
const char* const kTipoTexto =
    "Case CI.Tipo When 0 Then 'Justifica Día' When 1 Then 'Justifica Entrada' When 2 Then 'Justifica Salida' "
    "When 3 Then 'Falta' When 4 Then 'Sanción' When 5 Then 'Vacaciones' Else '?' End";

// Joins the three name cells starting at i, so the select must keep them side by side;
// TraeEmpleado passes 1 for cells 1 to 3. Trim drops the blank left at the end when the last part
// is empty.
std::string Nombre(const employees::DbRow& r, std::size_t i) {
  return Trim(ui::ValueText(r[i]) + " " + ui::ValueText(r[i + 1]) + " " + ui::ValueText(r[i + 2]));
}

// Cells go in by position, so each select must list its values in the order of the grid's columns.
// With no rows the grid is left empty.
void LlenaGrid(ui::Grid& grid, const std::vector<employees::DbRow>& rows) {
  grid.ClearRows();
  for (const employees::DbRow& r : rows) grid.AddRow(r);
}

// The incidence lists: the short description painted in the incidence's colours.
std::vector<employees::ListColumn> ColumnasIncidencias(bool todos) {
  std::vector<employees::ListColumn> c;
  // The order here is the order of the values in the selects: 7 columns for one employee's list
  // and 2 + 7 + 8 = 17 for the list of all, each followed by the colours.
  if (todos) c.insert(c.end(), {{"ClaveEmpleado", "Clave Empleado"}, {"Nombre", "Nombre"}});
  c.insert(c.end(), {{"FechaIncidencia", "Fecha"},
                     {"Incidencia", "Incidencia"},
                     {"ClaveIncidencia", "Clave Incidencia"},
                     {"Folio", "Folio"},
                     {"DescripcionIncidenciaCorta", "Desc. Corta"},
                     {"DescripcionIncidencia", "Descripción"},
                     {"TipoIncidencia", "Tipo"}});
  if (todos)
    c.insert(c.end(), {{"ClavePlan", "Clave Plan"}, {"DescripcionPlan", "Plan"},
                       {"ClaveDepartamento", "Clave Departamento"}, {"DescripcionDepartamento", "Departamento"},
                       {"ClavePuesto", "Clave Puesto"}, {"DescripcionPuesto", "Puesto"},
                       {"ClaveSucursal", "Clave Sucursal"}, {"DescripcionSucursal", "Sucursal"}});
  return employees::WithHiddenColours(c);
}

// Closes a select's value list, right before From: the leading comma joins it to the values and
// the final blank parts it from the next word. It also needs the alias CI.
const char* const kColores = ", CI.Red, CI.Green, CI.Blue, CI.FontRed, CI.FontGreen, CI.FontBlue ";

}  // namespace

// The controls of all pages are built before any handler is attached, because handlers reach
// across pages: CambiaFecha, for one, sets the dates of the Incidencias page.
TfraAplicarIncidencias::TfraAplicarIncidencias(MainState& state)
    : ui::Form("TfraAplicarIncidencias"), state_(state) {
  SetCaption("Aplicar Incidencias");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* pnlIncidencia = Add<ui::GroupBox>("gbIncidencia", "Incidencia");
  auto* clave = pnlIncidencia->Add<ui::Panel>("pnlClave", ui::Layout::Row);
  clave->Add<ui::Label>("lblClave", "Clave");
  edClaveIncidencia = clave->Add<ui::NumberEdit>("edClaveIncidencia");
  btnIncidencias = clave->Add<ui::Button>("btnIncidencias", "Incidencias");
  btnSeleccionarIncidencia = clave->Add<ui::Button>("btnSeleccionarIncidencia", "...");
  clave->Add<ui::Label>("lblFolio", "Folio");
  edFolio = clave->Add<ui::Edit>("edFolio");
  edFolio->SetMaxLength(10);
  pcIncidencia = pnlIncidencia->Add<ui::PageControl>("pcIncidencia");
  auto* descripcion = pcIncidencia->AddPage("tsDescripcion", "Descripción");
  auto* reglas = pcIncidencia->AddPage("tsReglas", "Reglas");
  panel = std::make_unique<PanelIncidencia>(*descripcion, *reglas);
  nomina = std::make_unique<PaginasNomina>(*pcIncidencia);

  auto* aplicar = Add<ui::Panel>("pnlAplicar", ui::Layout::Row);
  cbIncidencia = aplicar->Add<ui::ComboBox>("cbIncidencia", std::vector<std::string>{"A", "B", "C"});
  cbModo = aplicar->Add<ui::ComboBox>("cbModo", std::vector<std::string>{"Por día", "Por Período"});
  lblFechaINI = aplicar->Add<ui::Label>("lblFechaINI", "Fecha");
  dtFechaINI = aplicar->Add<ui::DateEdit>("dtFechaINI");
  lblAl = aplicar->Add<ui::Label>("lblAl", "al");
  dtFechaFIN = aplicar->Add<ui::DateEdit>("dtFechaFIN");
  btnAplicar = aplicar->Add<ui::Button>("btnAplicar", "Aplicar");
  btnSuprimir = aplicar->Add<ui::Button>("btnSuprimir", "Suprimir");

  pcEmpleados = Add<ui::PageControl>("pcEmpleados");
  pcEmpleados->SetStretch(true);
  tsPorEmpleado = pcEmpleados->AddPage("tsPorEmpleado", "Por Empleado");
  auto* emp = tsPorEmpleado->Add<ui::Panel>("pnlEmpleado", ui::Layout::Row);
  emp->Add<ui::Label>("lblClave", "Clave Empleado");
  edClaveEmpleado = emp->Add<ui::NumberEdit>("edClaveEmpleado");
  btnFiltrarPorEmpleado = emp->Add<ui::Button>("btnFiltrarPorEmpleado", "Filtrar por Empleado");
  btnSeleccionarEmpleado = emp->Add<ui::Button>("btnSeleccionarEmpleado", "Seleccionar Empleado");
  auto* datos = tsPorEmpleado->Add<ui::Panel>("pnlDatos", ui::Layout::Row);
  imgFoto = datos->Add<ui::Image>("imgFoto");
  auto* labels = datos->Add<ui::Panel>("pnlLabels");
  lblNombre = labels->Add<ui::Label>("lblNombre");
  lblClaveEmpleado = labels->Add<ui::Label>("lblClaveEmpleado");
  lblReferencia = labels->Add<ui::Label>("lblReferencia");
  lblDepartamento = labels->Add<ui::Label>("lblDepartamento");
  lblPlan = labels->Add<ui::Label>("lblPlan");
  gcIncidenciasEmpleado = tsPorEmpleado->Add<ui::Grid>("gcIncidenciasEmpleado");
  gcIncidenciasEmpleado->SetStretch(true);
  employees::SetListColumns(*gcIncidenciasEmpleado, ColumnasIncidencias(false));

  tsPorBloque = pcEmpleados->AddPage("tsPorBloque", "Por Bloque de Empleados");
  auto* bloque = tsPorBloque->Add<ui::Panel>("pnlBloque", ui::Layout::Row);
  btnFiltrarUbicacion = bloque->Add<ui::Button>("btnFiltrarUbicacion", "Filtrar por ubicación");
  btnRefreshBloque = bloque->Add<ui::Button>("btnRefreshBloque", "Actualizar");
  cbSel = bloque->Add<ui::CheckBox>("cbSel", "Sel");
  gcEmpleados = tsPorBloque->Add<ui::Grid>("gcEmpleados");
  gcEmpleados->SetStretch(true);
  employees::SetListColumns(
      *gcEmpleados,
      {{"Status", "Status"}, {"ClaveEmpleado", "Clave Empleado"}, {"RFC", "RFC"}, {"CURP", "CURP"},
       {"SeguroSocial", "Seguro Social"}, {"Referencia", "Referencia"}, {"Nombre", "Nombre"},
       {"ApellidoPaterno", "Apellido Paterno"}, {"ApellidoMaterno", "Apellido Materno"},
       {"StatusEmpleado", "Status Empleado"}, {"TipoRelacion", "Tipo Relación"}, {"FechaAlta", "Fecha Alta"},
       {"FechaDeContratacion", "Fecha de Contratación"}, {"ClaveDepartamento", "Clave Departamento"},
       {"DescripcionDepartamento", "Departamento"}, {"ClavePuesto", "Clave Puesto"}, {"DescripcionPuesto", "Puesto"},
       {"ClaveSucursal", "Clave Sucursal"}, {"DescripcionSucursal", "Sucursal"}, {"ClavePlan", "Clave Plan"},
       {"DescripcionPlan", "Plan"}});
  // The tick column is inserted ahead of the listed ones, so cell 0 is the tick, cell 1 the Status
  // and cell 2 the employee key. OpenDataEmpleados selects its values in that order.
  ui::Column sel;
  sel.name = sel.caption = "Sel";
  sel.kind = ui::ColumnKind::Tick;
  sel.width = 30;
  gcEmpleados->InsertColumn(0, sel);
  tsIncidencias = pcEmpleados->AddPage("tsIncidencias", "Incidencias");
  auto* rango = tsIncidencias->Add<ui::Panel>("pnlRango", ui::Layout::Row);
  dtIncidenciasINI = rango->Add<ui::DateEdit>("dtIncidenciasINI");
  rango->Add<ui::Label>("lblAlIncidencias", "al");
  dtIncidenciasFIN = rango->Add<ui::DateEdit>("dtIncidenciasFIN");
  btnRefreshIncidencias = rango->Add<ui::Button>("btnRefreshIncidencias", "Actualizar");
  gcIncidencias = tsIncidencias->Add<ui::Grid>("gcIncidencias");
  gcIncidencias->SetStretch(true);
  employees::SetListColumns(*gcIncidencias, ColumnasIncidencias(true));
  AgregaExportaciones(*tsIncidencias, "pnlExporta", *gcIncidencias, "Marvek Incidencias");
  tsResultados = pcEmpleados->AddPage("tsResultados", "Resultados");
  mmResultados = tsResultados->Add<ui::Memo>("mmResultados");
  mmResultados->SetStretch(true);
  mmResultados->SetReadOnly(true);
  // Each handler captures its own grid pointer by value, so each list is painted from its own
  // rows.
  for (ui::Grid* g : {gcIncidenciasEmpleado, gcIncidencias}) g->OnCustomDrawCell = [g](int row, int column, ui::CellStyle& s) {
      employees::PaintShortDescription(*g, row, column, s);
    };

  edClaveIncidencia->OnEnterKey = [this] { TraeIncidencia(static_cast<int>(edClaveIncidencia->IntValue())); };
  btnIncidencias->OnClick = [this] { btnIncidenciasClick(); };
  btnSeleccionarIncidencia->OnClick = [this] { btnSeleccionarIncidenciaClick(); };
  cbModo->OnChange = [this] { CambiaModo(); };
  dtFechaINI->OnChange = [this] { CambiaFecha(true); };
  dtFechaFIN->OnChange = [this] { CambiaFecha(false); };
  btnAplicar->OnClick = [this] { btnAplicarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  // TraeEmpleado goes first because the list opens only for the key it has just accepted. After a
  // refused key empleado_ is 0 and the list stays empty.
  edClaveEmpleado->OnEnterKey = [this] {
    const int clave = static_cast<int>(edClaveEmpleado->IntValue());
    TraeEmpleado(clave);
    OpenDataIncidenciasPorEmpleado(clave);
  };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  btnSeleccionarEmpleado->OnClick = [this] { btnSeleccionarEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnRefreshBloque->OnClick = [this] {
    if (state_.ConnectDB()) OpenDataEmpleados();
  };
  cbSel->OnChange = [this] {
    for (int r = 0; r < gcEmpleados->RowCount(); ++r) gcEmpleados->SetCell(r, 0, cbSel->Checked());
  };
  // Only a click on the tick column toggles, and it does so on the focused row. A focus of -1
  // falls back to row 0, which exists because an empty grid has already returned. std::get throws
  // unless the cell holds a bool, which OpenDataEmpleados sees to.
  gcEmpleados->OnCellClick = [this](int, int column) {
    if (column != 0 || gcEmpleados->RowCount() == 0) return;
    const int row = std::max(0, gcEmpleados->FocusedRow());
    gcEmpleados->SetCell(row, 0, !std::get<bool>(gcEmpleados->Cell(row, 0)));
  };
  btnRefreshIncidencias->OnClick = [this] {
    if (state_.ConnectDB())
      OpenDataIncidencias(FromUiDate(dtIncidenciasINI->Date()), FromUiDate(dtIncidenciasFIN->Date()));
  };

  // The change handlers are already attached, so without bEditing the first SetDate could run
  // CambiaFecha while the other dates are not set yet. CambiaModo does not look at the flag; it is
  // called afterwards so the end date starts hidden.
  bEditing = true;
  const ui::Date hoy = ToUiDate(Today());
  for (ui::DateEdit* d : {dtFechaINI, dtFechaFIN, dtIncidenciasINI, dtIncidenciasFIN}) d->SetDate(hoy);
  cbIncidencia->SetItemIndex(0);
  cbModo->SetItemIndex(0);
  bEditing = false;
  CambiaModo();
  panel->Limpia(true);
  pcEmpleados->SetActivePage(*tsPorEmpleado);
}

TfraAplicarIncidencias::~TfraAplicarIncidencias() = default;

// Day mode (index 0) hides the end date but leaves its value as it was; Corre overwrites it before
// a run.
void TfraAplicarIncidencias::CambiaModo() {
  const bool periodo = cbModo->ItemIndex() == 1;
  lblAl->SetVisible(periodo);
  dtFechaFIN->SetVisible(periodo);
  lblFechaINI->SetCaption(periodo ? "Aplicar del" : "Fecha");
}

// Keeps the end date from falling before the start, whichever of the two was changed: with start
// 10 and end 7, the end becomes 10. The range of the Incidencias page follows, its start only when
// the start was changed and its end each time, so a range set there by hand lasts until the next
// change here. bEditing stops the SetDate calls from coming back in.
void TfraAplicarIncidencias::CambiaFecha(bool inicio) {
  if (bEditing) return;
  bEditing = true;
  if (FromUiDate(dtFechaINI->Date()) > FromUiDate(dtFechaFIN->Date())) dtFechaFIN->SetDate(dtFechaINI->Date());
  if (inicio) dtIncidenciasINI->SetDate(dtFechaINI->Date());
  dtIncidenciasFIN->SetDate(dtFechaFIN->Date());
  bEditing = false;
}

// Also the way back from the look-up window, which calls it through ptr_Frame. The key kVacaciones
// is turned away without a message, and so is a call made during another load; both return false
// and leave the panel as it is.
bool TfraAplicarIncidencias::TraeIncidencia(int aClaveIncidencia) {
  if (bEditing || aClaveIncidencia == employees::kVacaciones) return false;
  bEditing = true;
  std::optional<FilaIncidencia> fila;
  Lectura(state_, kModulo, "Error al leer la tabla",
          [&] { fila = LeeIncidencia(state_.Session(), BuscaPor::Clave, aClaveIncidencia, ""); });
  if (fila) {
    panel->Muestra(*fila, "  ");
    edClaveIncidencia->SetValue(aClaveIncidencia);
  } else {
    InfoBox(NoRegistrada(BuscaPor::Clave, aClaveIncidencia, ""));
    panel->Limpia(true);
  }
  bEditing = false;
  return fila.has_value();
}

// Goes back to no employee loaded: with empleado_ at 0, CorreIndividual refuses to run and the
// employee's list stays empty.
void TfraAplicarIncidencias::LimpiaEmpleado() {
  empleado_ = 0;
  for (ui::Label* l : {lblNombre, lblClaveEmpleado, lblReferencia, lblDepartamento, lblPlan}) l->SetCaption("");
  imgFoto->Clear();
}

// Works in a fixed order: clear, read, check the scope, and only then set empleado_ and the
// labels. Each early return therefore leaves no employee loaded. Cells are read by position, so a
// column added anywhere but at the end of the select shifts the numbers used below.
bool TfraAplicarIncidencias::TraeEmpleado(int aClaveEmpleado) {
  LimpiaEmpleado();
  std::vector<employees::DbRow> rows;
  SqlCommand q(
      "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.Referencia, E.ClaveDepartamento, "
      "D.DescripcionDepartamento, E.ClavePlan, PM.DescripcionPlan, E.ClavePuesto, E.ClaveSucursal, "
      "E.ClaveCentroDeCosto From Empleados E Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
      "Left Join PlanAsistenciaMaestro PM On PM.ClavePlan = E.ClavePlan Where E.ClaveEmpleado = :ClaveEmpleado");
  q.Bind("ClaveEmpleado", aClaveEmpleado);
  if (!Lectura(state_, kModulo, "Error al leer la tabla", [&] { rows = q.Rows(state_.Session()); })) return false;
  // Serves both refusals, the unknown key and the employee outside the scope. It clears the
  // incidence panel as well, and returns false so the caller can return it directly.
  auto refuse = [&](const std::string& text) {
    InfoBox(text);
    panel->Limpia(true);
    return false;
  };
  if (rows.empty()) return refuse("La clave de Empleado " + std::to_string(aClaveEmpleado) + " no ha sido registrada");
  const employees::DbRow& r = rows.front();
  auto num = [&](std::size_t i) { return static_cast<int>(ui::ValueToInt(r[i])); };
  // Cells 5, 9, 10 and 11 are the keys of department, post, branch and cost centre, in that order.
  // The check comes before the labels and the photo, so neither shows an employee outside the
  // scope.
  if (auto refusal = employees::EmployeeScopeRefusal(employees::OperatorScope::Of(state_),
                                                     {num(5), num(9), num(10), num(11)}))
    return refuse(*refusal);
  empleado_ = aClaveEmpleado;
  lblNombre->SetCaption("  " + Nombre(r, 1));
  lblClaveEmpleado->SetCaption("  " + std::to_string(aClaveEmpleado));
  lblReferencia->SetCaption("  " + ui::ValueText(r[4]));
  lblDepartamento->SetCaption("  " + std::to_string(num(5)) + " - " + ui::ValueText(r[6]));
  lblPlan->SetCaption("  " + std::to_string(num(7)) + " - " + ui::ValueText(r[8]));
  TraeFoto(aClaveEmpleado);
  return true;
}

// A photo that cannot be read does not undo the employee's load: the error is logged here and goes
// no further. With no photo the image stays as LimpiaEmpleado left it. The format error is caught
// ahead of the general one so that its log entry can carry the employee key.
void TfraAplicarIncidencias::TraeFoto(int clave) {
  try {
    if (auto foto = employees::ReadActivePhoto(state_.Session(), clave)) imgFoto->SetData(std::move(*foto));
  } catch (const employees::PhotoFormatError& e) {
    EscribeBitacora(BitacoraEvento(
        {kModulo, "Formato de foto no soportado. Use JPG", "ID: " + std::to_string(clave), std::string("Error") + e.what()}));
  } catch (const std::exception& e) {
    RegistraError(kModulo, "Error al leer la tabla", e.what());
  }
}

// Clears first, so a refused key or a failed read shows an empty list and not the previous
// employee's. True means there are rows; false does not tell an empty list from a failed read.
bool TfraAplicarIncidencias::OpenDataIncidenciasPorEmpleado(int aClaveEmpleado) {
  gcIncidenciasEmpleado->ClearRows();
  // The select below has no scope condition and relies on this test: the key must equal empleado_,
  // which TraeEmpleado sets only for an employee inside the scope.
  if (empleado_ == 0 || empleado_ != aClaveEmpleado) return false;
  SqlCommand q;
  q << "Select I.FechaIncidencia, I.Incidencia, I.ClaveIncidencia, I.Folio, CI.DescripcionIncidenciaCorta, "
       "CI.DescripcionIncidencia, " << kTipoTexto << kColores
    << "From Incidencias I Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = I.ClaveIncidencia "
       "Where I.ClaveEmpleado = :ClaveEmpleado Order By I.FechaIncidencia";
  q.Bind("ClaveEmpleado", aClaveEmpleado);
  std::vector<employees::DbRow> rows;
  Lectura(state_, kModulo, "Error al leer la tabla", [&] { rows = q.Rows(state_.Session()); });
  LlenaGrid(*gcIncidenciasEmpleado, rows);
  return !rows.empty();
}

// Builds the rows anew, so ticks and the Status texts of an earlier run are gone after each
// reload.
bool TfraAplicarIncidencias::OpenDataEmpleados() {
  SqlCommand q;
  // The leading 0 and '' hold the places of the tick and Status columns, which no table supplies.
  // Where 1 = 1 gives the select a condition to start from, so those of the filter can be appended
  // whether there are many or none.
  q << "Select 0, '', E.ClaveEmpleado, E.RFC, E.CURP, E.SeguroSocial, E.Referencia, E.Nombre, E.ApellidoPaterno, "
       "E.ApellidoMaterno, Case E.Status When 0 Then 'Alta' When 1 Then 'Baja Temporal' When 2 Then 'Baja' End, "
       "Case E.TipoRelacion When 0 Then 'Sindicalizado' When 1 Then 'Confianza' Else 'Externo' End, E.FechaAlta, "
       "E.FechaDeContratacion, E.ClaveDepartamento, D.DescripcionDepartamento, E.ClavePuesto, P.DescripcionPuesto, "
       "E.ClaveSucursal, S.DescripcionSucursal, E.ClavePlan, PM.DescripcionPlan From Empleados E "
       "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
       "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
       "Left Join PlanAsistenciaMaestro PM On PM.ClavePlan = E.ClavePlan Where 1 = 1";
  AgregaFiltroEmpleados(q, Filter, employees::OperatorScope::Of(state_));
  q << " Order By E.ClaveEmpleado";
  std::vector<employees::DbRow> rows;
  const bool ok = Lectura(state_, kModulo, "Error al leer la tabla", [&] { rows = q.Rows(state_.Session()); });
  // The 0 of the select is replaced by a real bool, because the cell click reads it with
  // std::get<bool> and CorreBloque passes over rows whose first cell holds another type.
  for (employees::DbRow& r : rows) r[0] = false;
  LlenaGrid(*gcEmpleados, rows);
  return ok && !rows.empty();
}

bool TfraAplicarIncidencias::OpenDataIncidencias(const DateTime& FechaINI, const DateTime& FechaFIN) {
  SqlCommand q;
  // Coalesce is needed because joining a null part with || would make the whole name null.
  // Empleados is joined without Left since the scope conditions rest on E, so an incidence with no
  // employee row drops out.
  q << "Select E.ClaveEmpleado, Trim(Coalesce(E.Nombre, '')) || ' ' || Trim(Coalesce(E.ApellidoPaterno, '')) || ' ' || "
       "Trim(Coalesce(E.ApellidoMaterno, '')), "
       "I.FechaIncidencia, I.Incidencia, I.ClaveIncidencia, I.Folio, CI.DescripcionIncidenciaCorta, "
       "CI.DescripcionIncidencia, " << kTipoTexto
    << ", E.ClavePlan, PM.DescripcionPlan, E.ClaveDepartamento, D.DescripcionDepartamento, E.ClavePuesto, "
       "P.DescripcionPuesto, E.ClaveSucursal, S.DescripcionSucursal" << kColores
    << "From Incidencias I Join Empleados E On E.ClaveEmpleado = I.ClaveEmpleado "
       "Left Join CatalogoIncidencias CI On CI.ClaveIncidencia = I.ClaveIncidencia "
       "Left Join PlanAsistenciaMaestro PM On PM.ClavePlan = E.ClavePlan "
       "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
       "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
       "Where I.FechaIncidencia Between :FechaINI and :FechaFIN";
  // Between includes both days. Only the date parts are bound: a start of 10:00 would otherwise
  // leave out incidences stored at 00:00 of that first day.
  q.Bind("FechaINI", FechaINI.DatePart().ToTm()).Bind("FechaFIN", FechaFIN.DatePart().ToTm());
  employees::AddEmployeeScope(q, employees::OperatorScope::Of(state_), "E");
  q << " Order By E.ClaveEmpleado, I.FechaIncidencia";
  std::vector<employees::DbRow> rows;
  const bool ok = Lectura(state_, kModulo, "Error al leer la tabla", [&] { rows = q.Rows(state_.Session()); });
  LlenaGrid(*gcIncidencias, rows);
  return ok && !rows.empty();
}

void TfraAplicarIncidencias::btnAplicarClick() { Corre(true); }
void TfraAplicarIncidencias::btnSuprimirClick() { Corre(false); }

// Shared by both buttons: gathers the form into one Corrida and lets the active page decide whom
// it runs for. A key of 0 stops it before anything is added to the memo.
void TfraAplicarIncidencias::Corre(bool aplicar) {
  const int clave = panel->Clave();
  if (clave == 0) {
    InfoBox("Seleccione una incidencia");
    return;
  }
  // In day mode the end date is hidden and may hold another value: with start 5 and a hidden end
  // of 9, only day 5 must be run.
  if (cbModo->ItemIndex() == 0) dtFechaFIN->SetDate(dtFechaINI->Date());
  Corrida c;
  c.aplicar = aplicar;
  c.plantilla.ClaveIncidencia = clave;
  c.plantilla.Incidencia = cbIncidencia->Text();
  c.plantilla.LoginAplico = state_.gLogin;
  nomina->Llena(c.plantilla);
  // Folio is set after Llena, so the text of edFolio is what the run carries.
  c.plantilla.Folio = edFolio->Text();
  c.desde = FromUiDate(dtFechaINI->Date());
  c.hasta = FromUiDate(dtFechaFIN->Date());
  SetMainStatus("");
  // Lowered before each run, set by CorreIndividual or CorreBloque from the failures and refusals,
  // and read below once they return.
  bActivarResultados = false;
  // The heading is added to the text already there, so the memo keeps the results of earlier runs.
  std::string texto = mmResultados->Text();
  texto += "\nResultados del proceso:\nFecha y Hora: " + Now().Format("dd/MM/yyyy HH:mm:ss") + "\n\n";
  mmResultados->SetText(texto);
  if (pcEmpleados->ActivePage() == tsPorEmpleado) CorreIndividual(c);
  else if (pcEmpleados->ActivePage() == tsPorBloque) CorreBloque(c);
  // Comes last because CorreBloque activates its own page near its end; failures and refusals must
  // still bring the results to the front.
  if (bActivarResultados) pcEmpleados->SetActivePage(*tsResultados);
}

namespace {
// Gathers the text first and sets the memo once, however many lines there are; each line ends in a
// newline, so the next heading starts on its own line.
void Anota(ui::Memo& memo, const std::vector<std::string>& lineas) {
  std::string texto = memo.Text();
  for (const std::string& l : lineas) texto += l + "\n";
  memo.SetText(texto);
}
}  // namespace

// Runs for the employee in empleado_, not for whatever has been typed in edClaveEmpleado since
// without pressing Enter.
void TfraAplicarIncidencias::CorreIndividual(Corrida& c) {
  if (empleado_ == 0) {
    InfoBox("Seleccione un Empleado");
    return;
  }
  c.empleados = {empleado_};
  ui::WaitCursor wait;
  SetMainStatus(c.aplicar ? "Aplicando incidencias..." : "Suprimiendo incidencias...");
  btnAplicar->SetEnabled(false);
  const ResultadoCorrida r = CorreIncidencias(state_, c);
  Anota(*mmResultados, r.lineas);
  bActivarResultados = r.fallos || r.rechazos;
  const std::string clave = std::to_string(c.plantilla.ClaveIncidencia), emp = std::to_string(empleado_);
  // Makes one log entry for each result line that begins with "Se ", so 3 such lines give 3
  // entries with the same text. This ties the log to the wording CorreIncidencias returns: if that
  // opening changes, the entries stop.
  for (const std::string& l : r.lineas)
    if (l.starts_with("Se "))
      state_.RegBitacora(6, (c.aplicar ? "Incidencia: " : "Suprimió Incidencia: ") + clave + " al Empleado: " + emp);
  SetMainStatus("Proceso concluido");
  // Read again so the list shows what the run stored or removed.
  OpenDataIncidenciasPorEmpleado(empleado_);
  btnAplicar->SetEnabled(true);
}

// Collects the ticked rows, runs once for all of them and writes each outcome back to its row.
// filas and c.empleados grow together, so index i stands for the same employee in both.
void TfraAplicarIncidencias::CorreBloque(Corrida& c) {
  const int colStatus = gcEmpleados->ColumnIndex("Status"), colClave = gcEmpleados->ColumnIndex("ClaveEmpleado");
  std::vector<int> filas;
  // get_if comes first because std::get would throw on a cell that holds no bool; such a row
  // counts as not ticked.
  for (int row = 0; row < gcEmpleados->RowCount(); ++row)
    if (std::get_if<bool>(&gcEmpleados->Cell(row, 0)) && std::get<bool>(gcEmpleados->Cell(row, 0))) {
      filas.push_back(row);
      c.empleados.push_back(static_cast<int>(ui::ValueToInt(gcEmpleados->Cell(row, colClave))));
    }
  c.bloque = true;
  ui::WaitCursor wait;
  SetMainStatus(c.aplicar ? "Aplicando incidencias..." : "Suprimiendo incidencias...");
  btnAplicar->SetEnabled(false);
  // With nothing ticked no run is made and nothing is logged. This exit must enable the button
  // itself, as it leaves before the line at the end that does so.
  if (filas.empty()) {
    SetMainStatus("Proceso concluido. No hay empleados seleccionados");
    btnAplicar->SetEnabled(true);
    return;
  }
  const ResultadoCorrida r = CorreIncidencias(state_, c);
  Anota(*mmResultados, r.lineas);
  bActivarResultados = r.fallos || r.rechazos;
  // The row numbers still hold because the grid is not reloaded during the run. An employee
  // missing from estado keeps the Status text already in the row.
  for (std::size_t i = 0; i < filas.size(); ++i)
    if (auto it = r.estado.find(c.empleados[i]); it != r.estado.end()) gcEmpleados->SetCell(filas[i], colStatus, it->second);
  SetMainStatus("Proceso concluido");
  // Loads the Incidencias page with the run's own dates, whatever its date edits say.
  OpenDataIncidencias(c.desde, c.hasta);
  pcEmpleados->SetActivePage(*tsPorBloque);
  // The run is recorded once rows were ticked, whether or not it changed a day.
  state_.RegBitacora(6, (c.aplicar ? "Incidencia: " : "Suprimió Incidencia: ") +
                            std::to_string(c.plantilla.ClaveIncidencia) + " Empleados Varios");
  btnAplicar->SetEnabled(true);
}

// The window hands its key to TraeIncidencia through ptr_Frame, and does so only when Opcion is
// exactly this text. ShowModal returns once the window is closed, so f can be freed at the end of
// the method.
void TfraAplicarIncidencias::btnIncidenciasClick() {
  auto f = std::make_unique<TfrmFiltrarPorIncidencia>(state_);
  f->Opcion = "AplicarIncidencias";
  f->ptr_Frame = this;
  f->ShowModal();
}

// The text names this module to the picker and the form goes along as its opener; the employee and
// location pickers below are opened with the same text.
void TfraAplicarIncidencias::btnSeleccionarIncidenciaClick() {
  employees::OpenPicker(employees::NewCataloguePicker(state_, "TfrmSeleccionarIncidencias"), "AplicarIncidencias",
                        *this, btnSeleccionarIncidencia);
}

void TfraAplicarIncidencias::btnFiltrarPorEmpleadoClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "AplicarIncidencias", *this);
}

void TfraAplicarIncidencias::btnSeleccionarEmpleadoClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarEmpleados>(state_), "AplicarIncidencias", *this,
                        btnSeleccionarEmpleado);
}

// The picker starts from the filter now in force. The employee list is read again once OpenPicker
// returns, without asking whether the filter changed, so ticks made before are lost.
void TfraAplicarIncidencias::btnFiltrarUbicacionClick() {
  auto picker = std::make_unique<employees::TfrmFiltrarEmpleados>(state_);
  picker->Fill(Filter, true);
  employees::OpenPicker(std::move(picker), "AplicarIncidencias", *this);
  if (state_.ConnectDB()) OpenDataEmpleados();
}

}  // namespace marvek
