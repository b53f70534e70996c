/*
 * Loads one query into a Resultado, shows it in a grid and hands the same rows to the print
 * designs. The constructor only builds the controls; Inicia, called by the derived class, asks its
 * virtual methods for columns and designs and makes the first load. Later loads go through Recarga
 * to OpenDataRegistros, which puts the query together from the member's part and the common
 * filter, replaces resultado_ and fills the grid in the same row order. That shared order lets a
 * grid row number serve as an index into resultado_, both for keeping the focus and for finding a
 * record.
 */
#include "ReportFrame.h"

#include <chrono>
#include <cstdio>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Bitacora.h"
#include "BotonesExporta.h"
#include "Clock.h"
#include "Text.h"
#include "DisenadorReporte.h"
#include "DesignSource.h"
#include "DesignerSession.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "FiltrarPorPeriodo.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ReportDesign.h"
#include "ReportError.h"
#include "ReportStore.h"
#include "Scope.h"
#include "Tools.h"
#include "ToolkitGridExport.h"
#include "VistaPreviaReporte.h"

namespace marvek::reports {
namespace {

const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
// Monday comes first, as TextoDiaSemana looks up DayOfTheWeek() - 1.
const char* const kDias[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};

}  // namespace

// A null, or a type not tested here, becomes an empty report value.
report::Value ReportValue(const ui::Value& v) {
  if (std::holds_alternative<long long>(v)) return report::Value(std::get<long long>(v));
  if (std::holds_alternative<double>(v)) return report::Value(std::get<double>(v));
  if (std::holds_alternative<std::string>(v)) return report::Value(std::get<std::string>(v));
  if (std::holds_alternative<ui::Moment>(v)) return report::Value(MomentoDe(v));
  return {};
}

// "1,234.50": thousands separated, two decimals.
std::string ConMiles(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  const std::size_t sign = s[0] == '-' ? 1 : 0;
  // Works leftwards from the point, so the positions still to visit do not shift. "-1234567.50"
  // has its point at 8: commas go in at 5 and then at 2, giving "-1,234,567.50", and i = 2 ends
  // the loop. The sign offset keeps "-123.00" from becoming "-,123.00".
  for (std::size_t i = s.find('.'); i > sign + 3; i -= 3) s.insert(i - 3, ",");
  return s;
}

ui::Value Mostrado(const ui::Value& v, Vista vista) {
  // A null stays an empty cell; converted, it would show as a 0 or as a date that is not in the
  // data.
  if (std::holds_alternative<std::monostate>(v)) return v;
  switch (vista) {
    case Vista::Calendario: return TextoCalendario(MomentoDe(v));
    case Vista::DiaSemana: return TextoDiaSemana(MomentoDe(v));
    case Vista::Hora: {
      const DateTime t = MomentoDe(v);
      return ui::Time{t.Hour(), t.Minute(), t.Second()};
    }
    case Vista::Numero: return ui::ValueToInt(v);
    case Vista::Fecha: return MomentoDe(v).Format("dd/MM/yyyy");
    case Vista::Decimal: return ConMiles(ui::ValueToDouble(v));
    case Vista::Texto: break;
  }
  return v;
}

ui::ColumnKind KindOf(Vista vista) {
  switch (vista) {
    case Vista::Numero: return ui::ColumnKind::Number;
    case Vista::Hora: return ui::ColumnKind::Time;
    // The calendar, weekday, date and decimal views reach the grid as strings already formatted by
    // Mostrado, so their columns must be text. A new view needs a matching case in both functions.
    default: return ui::ColumnKind::Text;
  }
}

DateTime MomentoDe(const ui::Value& value) {
  // A value that is not a Moment gives a default DateTime, so callers that must tell a null apart
  // test for it first, as Mostrado does.
  const auto* m = std::get_if<ui::Moment>(&value);
  if (!m) return {};
  // A time of day alone comes without a valid date: it stands on the zero date.
  if (auto full = DateTime::TryFromParts(m->date.year, m->date.month, m->date.day, m->time.hour, m->time.minute,
                                         m->time.second))
    return *full;
  return DateTime::FromParts(1899, 12, 30, m->time.hour, m->time.minute, m->time.second);
}

// 2 March 2026 gives "02/mar/2026 lun ", with the closing space that TextoDiaSemana adds.
std::string TextoCalendario(const DateTime& day) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%s/%04d ", day.Day(), kMeses[day.Month() - 1], day.Year());
  return text + TextoDiaSemana(day);
}

std::string TextoDiaSemana(const DateTime& day) { return std::string(kDias[day.DayOfTheWeek() - 1]) + " "; }

void AgregaColumnas(ui::Grid& grid, const std::vector<ColumnaGrid>& columnas) {
  for (const ColumnaGrid& c : columnas) {
    ui::Column column;
    // Keeps column names unique: a second column over "Fecha", added when the grid already holds
    // three columns, is named "Fecha3". LlenaGrid goes by position and by campo, so the changed
    // name does not affect the data.
    column.name = grid.ColumnIndex(c.campo) < 0 ? c.campo : c.campo + std::to_string(grid.ColumnCount());
    column.caption = c.caption;
    column.visible = c.visible;
    column.kind = KindOf(c.vista);
    if (c.vista == Vista::Numero || c.vista == Vista::Decimal) column.alignment = ui::Alignment::Right;
    // Set after the numeric alignment, so a centred number column ends up centred and not at the
    // right.
    if (c.centrado) column.alignment = ui::Alignment::Centre;
    grid.AddColumn(column);
  }
}

void LlenaGrid(ui::Grid& grid, const std::vector<ColumnaGrid>& columnas, const Resultado& resultado) {
  std::vector<int> indices;
  // Columns are looked up by name once per fill, not once per row. A column the result lacks gets
  // -1 and its cells stay empty.
  for (const ColumnaGrid& c : columnas) indices.push_back(resultado.Indice(c.campo));
  std::vector<int> banderas;
  // Both a column without a flag and a flag the result lacks give -1, and then the cell is never
  // blanked.
  for (const ColumnaGrid& c : columnas) banderas.push_back(c.bandera.empty() ? -1 : resultado.Indice(c.bandera));
  for (const employees::DbRow& fila : resultado.filas) {
    std::vector<ui::Value> cells;
    cells.reserve(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
      // Only the exact text "N" blanks the cell; a null or other flag value lets it show.
      const bool enBlanco = banderas[i] >= 0 && ui::ValueText(fila[banderas[i]]) == "N";
      cells.push_back(indices[i] < 0 || enBlanco ? ui::Value{} : Mostrado(fila[indices[i]], columnas[i].vista));
    }
    grid.AddRow(std::move(cells));
  }
}

// The comparison ignores case, and the first of two columns with the same name wins.
int Resultado::Indice(const std::string& columna) const {
  for (std::size_t i = 0; i < columnas.size(); ++i)
    if (EqualsNoCase(columnas[i], columna)) return static_cast<int>(i);
  return -1;
}

const ui::Value& Resultado::Valor(std::size_t fila, const std::string& columna) const {
  // Static because the method returns a reference, which must outlive the call. An absent column
  // gives this empty value before the row is looked at; with a present column, a row out of range
  // throws from at().
  static const ui::Value empty;
  const int i = Indice(columna);
  return i < 0 ? empty : filas.at(fila).at(static_cast<std::size_t>(i));
}

// The member's virtual methods cannot be reached while the base is being constructed, so columns,
// designs and the first load wait for Inicia.
TReportFrame::TReportFrame(MainState& state, std::string windowClass, std::string opcion, std::string moduleWord)
    : ui::Form(std::move(windowClass)), state_(state), opcion_(std::move(opcion)), moduleWord_(std::move(moduleWord)) {
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnRefresh = top->Add<ui::Button>("btnRefresh");
  btnRefresh->SetHint("Actualizar");
  btnFiltrarPorEmpleado = top->Add<ui::Button>("btnFiltrarPorEmpleado");
  btnFiltrarPorEmpleado->SetHint("Filtrar por Empleado");
  btnFiltrarUbicacion = top->Add<ui::Button>("btnFiltrarUbicacion");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  btnFiltarPeriodos = top->Add<ui::Button>("btnFiltarPeriodos");
  btnFiltarPeriodos->SetHint("Filtrar por periodo");
  lblPeriodo = top->Add<ui::Label>("lblPeriodo", " ");
  cbTipoPeriodo = top->Add<ui::ComboBox>(
      "cbTipoPeriodo", std::vector<std::string>{"Semanal", "Quincenal", "Mensual", "Catorcenal", "Especial"});
  cbTipoPeriodo->SetItemIndex(0);
  // Hidden but still in use: its text completes the period caption, and the period picker receives
  // a pointer to it.
  cbTipoPeriodo->SetVisible(false);
  top->Add<ui::Label>("lblDel", "Del");
  dtFechaINI = top->Add<ui::DateEdit>("dtFechaINI");
  top->Add<ui::Label>("lblAl", "al");
  dtFechaFIN = top->Add<ui::DateEdit>("dtFechaFIN");
  // The options take a second line: on one line with the filters the frame
  // is wider than a 1,024-pixel screen.
  auto* options = Add<ui::Panel>("pnlOpciones", ui::Layout::Row);
  cbIncluirFoto = options->Add<ui::CheckBox>("cbIncluirFoto", "¿Incluir Foto?");
  options->Add<ui::Label>("lblSort", "Ordenar por:");
  cbSort = options->Add<ui::ComboBox>("cbSort", std::vector<std::string>{"Clave Empleado",
                                                                        "Nombre + Apellido Paterno + Apellido Materno",
                                                                        "Apellido Paterno + Apellido Materno + Nombre"});
  cbSort->SetItemIndex(0);
  cbOdenarPorDepartamento = options->Add<ui::CheckBox>("cbOdenarPorDepartamento", "más departamento");
  gcAsistencia = Add<ui::GroupedGrid>("gcAsistencia");
  gcAsistencia->SetStretch(true);
  // Grid row n must stay resultado_.filas[n]; sorting in the grid would make ClaveFocalizada read
  // the key of another record.
  gcAsistencia->SetSortable(false);
  auto* bottom = Add<ui::Panel>("pnlBottom", ui::Layout::Row);
  const BotonesExporta exporta = AgregaBotonesExporta(*bottom);
  btnExportaExcel = exporta.excel;
  btnExportaXML = exporta.xml;
  btnExportaTXT = exporta.txt;
  btnExportaHTML = exporta.html;
  btnImprimir = bottom->Add<ui::Button>("btnImprimir", "Imprimir");
  PopupMenuImprimir = Add<ui::Menu>("PopupMenuImprimir");
  btnImprimir->SetDropDown(PopupMenuImprimir);

  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  Action1 = ui::AddButtonKeys(*this, "Action1", "F5", *btnRefresh);
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnFiltarPeriodos->OnClick = [this] { btnFiltarPeriodosClick(); };
  btnExportaExcel->OnClick = [this] { btnExportaExcelClick(); };
  btnExportaXML->OnClick = [this] { btnExportaXMLClick(); };
  btnExportaTXT->OnClick = [this] { btnExportaTXTClick(); };
  btnExportaHTML->OnClick = [this] { btnExportaHTMLClick(); };
  cbIncluirFoto->OnChange = [this] { cbIncluirFotoClick(); };
}

// The columns are kept in columnasGrid_ because LlenaGrid matches cells to grid columns by
// position, so grid and list must come from the same call. FormCreate runs last, as its load needs
// the columns in place.
void TReportFrame::Inicia() {
  columnasGrid_ = ColumnasGrid();
  AgregaColumnas(*gcAsistencia, columnasGrid_);
  plantillas_ = PlantillasPropias();
  // One design needs no group: its four items stand in the menu itself.
  const bool sinGrupos = plantillas_.size() == 1;
  for (std::size_t i = 0; i < plantillas_.size(); ++i) {
    // Numbers the item names by group, "mnuImprimir1", "mnuImprimir2"; with a single design they
    // carry no number.
    const std::string suffix = sinGrupos ? std::string() : std::to_string(i + 1);
    ui::MenuItem* group =
        sinGrupos ? PopupMenuImprimir : PopupMenuImprimir->AddItem("mnuGrupo" + suffix, plantillas_[i].caption);
    const auto bind = [&](const std::string& name, const std::string& caption, void (TReportFrame::*action)(const Plantilla&)) {
      // The handler keeps the index and looks the design up when clicked, so plantillas_ must keep
      // its size and order once the menu is built.
      group->AddItem(name + suffix, caption)->OnClick = [this, i, action] { (this->*action)(plantillas_[i]); };
    };
    bind("mnuImprimir", "Imprimir", &TReportFrame::Imprimir);
    bind("mnuDisenar", "Diseñar", &TReportFrame::Disenar);
    bind("mnuOriginal", "Original", &TReportFrame::Original);
    bind("mnuArchivo", "Archivo", &TReportFrame::Archivo);
  }
  AgregaEspeciales(*PopupMenuImprimir);
  FormCreate();
  // Connected after FormCreate, so the dates set during the first load do not reach the handler
  // that clears the period caption. Both edits share that handler.
  dtFechaINI->OnChange = [this] { dtFechaINIChange(); };
  dtFechaFIN->OnChange = [this] { dtFechaINIChange(); };
}

// Sets today as both dates first; they stay when the connection fails or no period is found.
// StatusPeriodo likewise keeps its 1 then.
void TReportFrame::FormCreate() {
  const DateTime today = Today();
  dtFechaINI->SetDate(ToUiDate(today));
  dtFechaFIN->SetDate(ToUiDate(today));
  fClaveEmpleado = 0;
  Filter = employees::EmployeeFilter{};
  StatusPeriodo = 1;
  if (!state_.ConnectDB()) return;
  // Must come before the load: it moves the date edits to the current period, and
  // OpenDataRegistros tests NumPeriodo.
  NumPeriodo = TraePeriodo();
  OpenDataRegistros(FromUiDate(dtFechaINI->Date()), FromUiDate(dtFechaFIN->Date()));
  lblPeriodo->SetCaption("Período: " + std::to_string(NumPeriodo) + " " + cbTipoPeriodo->Text());
}

// Returns 0 when no period is found or the read fails before the last assignment; for a member
// that requires a period, 0 stops the load.
int TReportFrame::TraePeriodo() {
  int numero = 0;
  Lectura(state_, "Control de Asistencia", "Error al leer la tabla Periodos", [&] {
    employees::SqlCommand command(
        "Select NumPeriodo,FechaINI,FechaFIN,Status From Periodos Where :Fecha >= FechaINI and :FechaHasta <=FechaFin and "
        "TipoPeriodo = 0 ");
    command.Bind("Fecha", Now().ToTm()).Bind("FechaHasta", Now().ToTm());
    const auto rows = command.Rows(state_.Session());
    if (rows.empty()) return;
    // Cells are read by position, so these indexes follow the select list: 0 number, 1 first day,
    // 2 last day, 3 status. Only the first row counts.
    dtFechaINI->SetDate(ToUiDate(MomentoDe(rows[0][1])));
    dtFechaFIN->SetDate(ToUiDate(MomentoDe(rows[0][2])));
    StatusPeriodo = static_cast<int>(ui::ValueToInt(rows[0][3]));
    numero = static_cast<int>(ui::ValueToInt(rows[0][0]));
  });
  return numero;
}

FiltroReporte TReportFrame::Filtro(const DateTime& fechaINI, const DateTime& fechaFIN) const {
  FiltroReporte f;
  // The time of day is dropped, as the range is meant in calendar days.
  f.fechaINI = fechaINI.DatePart();
  f.fechaFIN = fechaFIN.DatePart();
  f.fClaveEmpleado = fClaveEmpleado;
  f.filtro = Filter;
  // Taken anew for each load from the main state, not kept with the filter.
  f.scope = employees::OperatorScope::Of(state_);
  // The item index is cast straight to Orden, so the items of cbSort must stay in the order of the
  // enum. No selection, -1, counts as 0, Clave.
  f.orden = static_cast<Orden>(std::max(0, cbSort->ItemIndex()));
  f.porDepartamento = cbOdenarPorDepartamento->Checked();
  f.columnaFecha = ColumnaFecha();
  return f;
}

void TReportFrame::SinOpcionesDeOrden() {
  cbIncluirFoto->SetVisible(false);
  cbSort->SetVisible(false);
  cbOdenarPorDepartamento->SetVisible(false);
  if (ui::Control* label = Find("lblSort")) label->SetVisible(false);
  // Nothing is left on the options line: it takes no room.
  Get<ui::Panel>("pnlOpciones").SetVisible(false);
}

ui::Panel& TReportFrame::LineaDeOpciones() {
  auto& options = Get<ui::Panel>("pnlOpciones");
  // Shows the panel again for a member that called SinOpcionesDeOrden first; the options hidden
  // there stay hidden.
  options.SetVisible(true);
  return options;
}

std::string TReportFrame::OrdenPropio(const FiltroReporte& filtro) const {
  return OrdenComun(filtro.orden, filtro.porDepartamento);
}

// Returns true only when rows were loaded; an empty result and a failed read both give false.
bool TReportFrame::OpenDataRegistros(const DateTime& fechaINI, const DateTime& fechaFIN) {
  // Leaves before anything is cleared, so the grid and resultado_ remain as they were.
  if (RequierePeriodo() && NumPeriodo == 0) return false;
  ui::WaitCursor wait;
  const auto start = std::chrono::steady_clock::now();
  // Key and row number are taken before ClearRows and before resultado_ is replaced, since the key
  // is read from the old rows through the grid's focused row.
  const std::vector<ui::Value> focused = ClaveFocalizada();
  const int filaAnterior = gcAsistencia->FocusedRow();
  gcAsistencia->ClearRows();
  const FiltroReporte filtro = Filtro(fechaINI, fechaFIN);
  // Read into a local, so a read that fails halfway never leaves part of its rows in resultado_.
  Resultado leido;
  const bool ok = Lectura(state_, moduleWord_, "Error al leer la tabla", [&] {
    employees::SqlCommand command;
    // The calls append to one statement, so their order is the order of the SQL: select and FROM,
    // the Where with the common filter, the member's own "and ..." conditions, then the order. The
    // member's FROM part must therefore bring no Where of its own.
    SelectYFrom(command, filtro.orden, leido.columnas);
    AgregaFiltroComun(command, filtro);
    CondicionesPropias(command);
    command << OrdenPropio(filtro);
    leido.filas = command.Rows(state_.Session());
    // Skipped for an empty result, so an override can count on at least one row.
    if (!leido.filas.empty()) CompletaResultado(leido);
  });
  if (!ok || leido.filas.empty()) {
    // Drops the earlier rows, so that the designs do not print data the grid no longer shows, but
    // keeps the column names already given.
    resultado_ = Resultado{leido.columnas, {}};
    return false;
  }
  resultado_ = std::move(leido);
  LlenaGrid(*gcAsistencia, columnasGrid_, resultado_);
  // Runs before the focus is restored, so Refocaliza works on the grid as the member leaves it.
  TrasCargar();
  Refocaliza(focused, filaAnterior);
  if (!EscribeEstado()) return true;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char elapsed[32];
  // %g keeps six significant digits: 1.2345678 is written as "1.23457".
  std::snprintf(elapsed, sizeof elapsed, "%g", seconds);
  SetMainStatus(std::to_string(resultado_.filas.size()) + " reg en " + elapsed + " seg");
  return true;
}

std::vector<ui::Value> TReportFrame::ClaveFocalizada() const {
  const int row = gcAsistencia->FocusedRow();
  // The negative test comes first because -1 cast to size_t would be a huge number. An empty key
  // tells Refocaliza to go by row number alone.
  if (row < 0 || static_cast<std::size_t>(row) >= resultado_.filas.size()) return {};
  std::vector<ui::Value> key;
  for (const std::string& c : ClaveDeRegistro()) key.push_back(resultado_.Valor(row, c));
  return key;
}

void TReportFrame::Refocaliza(const std::vector<ui::Value>& clave, int filaAnterior) {
  // The same record as before the reload; where it is gone, the same row number.
  if (!clave.empty()) {
    const std::vector<std::string> columnas = ClaveDeRegistro();
    for (std::size_t r = 0; r < resultado_.filas.size(); ++r) {
      bool same = true;
      // Compares the key columns in the order ClaveFocalizada stored them and stops at the first
      // difference. If several rows share the key, the first gets the focus.
      for (std::size_t k = 0; k < columnas.size() && same; ++k) same = resultado_.Valor(r, columnas[k]) == clave[k];
      if (same) {
        gcAsistencia->SetFocusedRow(static_cast<int>(r));
        return;
      }
    }
  }
  const int last = gcAsistencia->RowCount() - 1;
  // Row 12 before and 5 rows now gives row 4; no focus before, -1, gives row 0. std::clamp needs
  // last to be at least 0, which holds because OpenDataRegistros returns earlier on an empty
  // result.
  gcAsistencia->SetFocusedRow(std::clamp(filaAnterior, 0, last));
}

void TReportFrame::Recarga() {
  if (!state_.ConnectDB()) return;
  OpenDataRegistros(FromUiDate(dtFechaINI->Date()), FromUiDate(dtFechaFIN->Date()));
}

void TReportFrame::btnRefreshClick() { Recarga(); }

void TReportFrame::btnFiltrarPorEmpleadoClick() {
  // Clears the name, plan and location fields left by an earlier search; the key range and the
  // status are not touched.
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), opcion_, *this,
                        btnFiltrarPorEmpleado);
  Recarga();
}

void TReportFrame::btnFiltrarUbicacionClick() {
  employees::FiltrarEmpleados(state_, opcion_, *this, btnFiltrarUbicacion);
  Recarga();
}

void TReportFrame::btnFiltarPeriodosClick() {
  auto picker = std::make_unique<TfrmFiltrarPorPeriodo>(state_);
  // Carries pointers to the window's own controls and to NumPeriodo, so what the picker writes
  // through them is in place when the reload reads it.
  PeriodoDestino destino{dtFechaINI, dtFechaFIN, lblPeriodo, cbTipoPeriodo, &NumPeriodo};
  picker->Opcion = opcion_;
  picker->ptr_Frame = &destino;
  picker->cbTipoPeriodo->SetItemIndex(0);
  picker->seYear->SetValue(Today().Year());
  picker->gFecha = FromUiDate(dtFechaINI->Date());
  picker->ShowModal();
  // The picker is declared before destino and would outlive it at the end of the scope; released
  // here, it never holds a pointer to a destroyed destino.
  picker.reset();
  Recarga();
}

// Edited dates need not match the named period, so its caption goes. NumPeriodo keeps its value,
// and a load with the new dates still passes the period check.
void TReportFrame::dtFechaINIChange() { lblPeriodo->SetCaption(""); }

void TReportFrame::cbIncluirFotoClick() {
  // Warns when the box is ticked, not when it is cleared.
  if (!cbIncluirFoto->Checked()) return;
  ui::MessageWarning(
      "Incluir la foto del empleado en este reporte\n\rpodrá afectar el rendimiento del sistema y agotar la "
      "memoria.\n\r\n\rSi requiere emitir el reporte con foto, eliga periodos cortos,\n\rfiltre por departamento o "
      "por rango de empleados",
      kTituloMarvek);
}

void TReportFrame::btnExportaExcelClick() { ExportaGridExcel(*gcAsistencia, TituloExportacion()); }
void TReportFrame::btnExportaXMLClick() { ExportaGridXML(*gcAsistencia, TituloExportacion()); }
void TReportFrame::btnExportaTXTClick() { ExportaGridTXT(*gcAsistencia, TituloExportacion()); }
void TReportFrame::btnExportaHTMLClick() { ExportaGridHTML(*gcAsistencia, TituloExportacion()); }

void TReportFrame::btnImprimirClick() { ui::PopupMenuBelow(*PopupMenuImprimir, *btnImprimir); }

report::DataSet DataSetDe(const Resultado& resultado, const std::string& nombre) {
  report::DataSet rows(nombre, resultado.columnas);
  // Stays -1 when there is no "Foto" column, and then no cell is treated as a picture.
  const int foto = resultado.Indice("Foto");
  for (const employees::DbRow& fila : resultado.filas) {
    std::vector<report::Value> values;
    values.reserve(fila.size());
    for (const ui::Value& v : fila)
      values.push_back(static_cast<int>(values.size()) == foto && std::holds_alternative<std::string>(v)
                           ? report::Value(report::Bytes{std::get<std::string>(v)})
                           : ReportValue(v));
    rows.AddRow(std::move(values));
  }
  return rows;
}

report::ReportData TReportFrame::DatosReporte() const {
  report::ReportData data;
  // The dataset and variable names are what the stored designs refer to, so renaming one here
  // breaks its fields there.
  data.Add(DataSetDe(resultado_, "frxDBDataset"));
  data.SetVariable("Empresa", state_.gRazonSocial);
  data.SetVariable("Version", TraeVersion());
  data.SetVariable("FechaINI", FromUiDate(dtFechaINI->Date()));
  data.SetVariable("FechaFIN", FromUiDate(dtFechaFIN->Date()));
  return data;
}

// Printing and designing build the report data anew on each call, from the rows of the last load;
// the other two actions take only the design and need no data.
void TReportFrame::Imprimir(const Plantilla& plantilla) { ImprimePlantilla(state_, plantilla, DatosReporte(), moduleWord_); }
void TReportFrame::Disenar(const Plantilla& plantilla) { DisenaPlantilla(state_, plantilla, DatosReporte(), moduleWord_); }
void TReportFrame::Original(const Plantilla& plantilla) { PlantillaOriginal(state_, plantilla); }
void TReportFrame::Archivo(const Plantilla& plantilla) { PlantillaDeArchivo(state_, plantilla); }

}  // namespace marvek::reports
