/*
 * Drives the attendance control grid: it lists the days of a date range, opens dialogs from
 * buttons in a row, and saves the authorised extra time edited in a cell. The dates, NumPeriodo,
 * fClaveEmpleado and Filter hold the current query; the filter buttons change them and then go
 * through btnRefreshClick to OpenDataRegistros, which replaces the rows with what LeeControl
 * returns. Grid cells are found by column name, so the row handlers depend on the names
 * CreaColumnasControl gives. An edit of extra time skips that reload and writes to Asistencia
 * through UpdateTiempoExtra.
 */
#include "ControlAsistencia.h"

#include <soci/soci.h>

#include <chrono>
#include <cstdio>

#include "AlcanceChecadas.h"
#include "AjusteDia.h"
#include "BotonesExportar.h"
#include "ChecadasPorEmpleado.h"
#include "Clock.h"
#include "ControlAsistenciaDatos.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PeriodosTabla.h"
#include "Text.h"

namespace marvek {

namespace {

// Drops the seconds and counts a cell without a time as 0; 02:30 gives 150.
int Minutos(const ui::Value& v) {
  const ui::Time* t = std::get_if<ui::Time>(&v);
  return t ? t->hour * 60 + t->minute : 0;
}

// Expects six numbers with commas, three for each of two colours, as in 255,255,0,0,0,0; empty
// text or another count gives nothing, and the cell's style is then left alone.
std::optional<employees::RowColours> ColoresDe(const ui::Value& v) {
  const std::string* text = std::get_if<std::string>(&v);
  if (!text || text->empty()) return std::nullopt;
  const std::vector<std::string> p = Split(*text, ',');
  if (p.size() != 6) return std::nullopt;
  auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(std::atoi(p[i].c_str())); };
  return employees::RowColours{{b(0), b(1), b(2)}, {b(3), b(4), b(5)}};
}

}  // namespace

TfraControlAsistencia::TfraControlAsistencia(MainState& state) : ui::Form("TfraControlAsistencia"), state_(state) {
  SetCaption("Control de Asistencia");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  dtFechaINI = top->Add<ui::DateEdit>("dtFechaINI");
  top->Add<ui::Label>("lblAl", "al");
  dtFechaFIN = top->Add<ui::DateEdit>("dtFechaFIN");
  btnFiltarPeriodos = top->Add<ui::Button>("btnFiltarPeriodos", "Períodos");
  lblPeriodo = top->Add<ui::Label>("lblPeriodo");
  cbTipoPeriodo = top->Add<ui::ComboBox>("cbTipoPeriodo", TiposPeriodo());
  cbTipoPeriodo->SetVisible(false);
  btnFiltrarPorEmpleado = top->Add<ui::Button>("btnFiltrarPorEmpleado", "Filtrar por Empleado");
  btnFiltrarUbicacion = top->Add<ui::Button>("btnFiltrarUbicacion", "Filtrar por ubicación");
  btnRefresh = top->Add<ui::Button>("btnRefresh", "Actualizar");
  gcRegistros = Add<ui::Grid>("gcRegistros");
  gcRegistros->SetStretch(true);
  gcRegistros->SetSortable(false);
  CreaColumnasControl(*gcRegistros);
  AgregaExportaciones(*this, "pnlExporta", *gcRegistros, "Marvek Control de Asistencia");
  // Copies the control pointers and the address of NumPeriodo, so it comes after the controls are
  // made and is valid only while this form lives.
  destino_ = {dtFechaINI, dtFechaFIN, lblPeriodo, cbTipoPeriodo, &NumPeriodo};

  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  actRefresh = ui::AddButtonKeys(*this, "actRefresh", "F5", *btnRefresh);
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnFiltarPeriodos->OnClick = [this] { btnFiltarPeriodosClick(); };
  gcRegistros->OnCellButtonClick = [this](int row, int column) { BotonDeFila(row, column); };
  gcRegistros->OnCellEdited = [this](int row, int column) { TiempoExtraEditado(row, column); };
  gcRegistros->OnCustomDrawCell = [this](int row, int column, ui::CellStyle& style) {
    const std::string& name = gcRegistros->ColumnAt(column).name;
    // The last letter of the column name is the slot: DescripcionIncidenciaCortaX takes its
    // colours from ColoresX in the same row.
    if (!name.starts_with("DescripcionIncidenciaCorta")) return;
    const int colores = gcRegistros->ColumnIndex("Colores" + name.substr(name.size() - 1));
    if (auto c = ColoresDe(gcRegistros->Cell(row, colores))) {
      style.back = c->back;
      style.font = c->font;
    }
  };
  FormCreate();
}

void TfraControlAsistencia::FormCreate() {
  const ui::Date hoy = ToUiDate(Today());
  dtFechaINI->SetDate(hoy);
  dtFechaFIN->SetDate(hoy);
  cbTipoPeriodo->SetItemIndex(0);
  fClaveEmpleado = 0;
  Filter = {};
  xRecNo = 0;
  // A changed date may no longer match the period shown, so the label is emptied. TraePeriodo
  // below sets the dates too, which is why the caption is written after it.
  dtFechaINI->OnChange = [this] { lblPeriodo->SetCaption(""); };
  dtFechaFIN->OnChange = [this] { lblPeriodo->SetCaption(""); };
  if (!state_.ConnectDB()) return;
  NumPeriodo = TraePeriodo();
  OpenDataRegistros(FromUiDate(dtFechaINI->Date()), FromUiDate(dtFechaFIN->Date()));
  lblPeriodo->SetCaption("Período: " + std::to_string(NumPeriodo) + " " + cbTipoPeriodo->Text());
}

// Puts the range of a type 0 period that covers today into the date boxes and returns its number;
// when there is none it returns 0 and both boxes keep their dates.
int TfraControlAsistencia::TraePeriodo() {
  int num = 0;
  std::tm ini{}, fin{};
  Lectura(state_, "Control de Asistencia", "Error al leer la tabla Periodos", [&] {
    std::tm hoy = Today().ToTm();
    soci::indicator ind = soci::i_null;
    state_.Session() << "Select First 1 NumPeriodo, FechaINI, FechaFIN From Periodos Where TipoPeriodo = 0 "
                        "and FechaINI <= :Hoy and FechaFIN >= :Hoy2",
        soci::use(hoy, "Hoy"), soci::use(hoy, "Hoy2"), soci::into(num, ind), soci::into(ini), soci::into(fin);
    if (ind == soci::i_null) num = 0;
  });
  if (num != 0) {
    dtFechaINI->SetDate(ToUiDate(DateTime::FromTm(ini)));
    dtFechaFIN->SetDate(ToUiDate(DateTime::FromTm(fin)));
  }
  return num;
}

bool TfraControlAsistencia::OpenDataRegistros(const DateTime& FechaINI, const DateTime& FechaFIN) {
  // With no period number nothing is read, and rows already in the grid stay.
  if (NumPeriodo == 0) return false;
  ui::WaitCursor wait;
  const auto start = std::chrono::steady_clock::now();
  // Remembers the focused row counted from 1 so the reload can return to it: index 9 is kept as
  // 10, and if only 4 rows come back, min(10, 4) - 1 puts the focus on index 3, the last one.
  xRecNo = gcRegistros->RowCount() > 0 ? std::max(0, gcRegistros->FocusedRow()) + 1 : 1;
  ConsultaControl c;
  c.fClaveEmpleado = fClaveEmpleado;
  c.filtro = Filter;
  c.scope = employees::OperatorScope::Of(state_);
  c.desde = FechaINI;
  c.hasta = FechaFIN;
  c.hoy = Today();
  std::vector<std::vector<ui::Value>> rows;
  if (!Lectura(state_, "Consultar Registros", "Error al leer la tabla", [&] { rows = LeeControl(state_.Session(), c); })) {
    // Empties the grid so that rows of an earlier query are not taken for the new range.
    gcRegistros->SetRows({});
    return false;
  }
  const std::size_t count = rows.size();
  gcRegistros->SetRows(std::move(rows));
  if (count == 0) return false;
  gcRegistros->SetFocusedRow(std::min<int>(xRecNo, static_cast<int>(count)) - 1);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  SetMainStatus(std::to_string(count) + " reg en " + text + " seg");
  return true;
}

void TfraControlAsistencia::btnRefreshClick() {
  if (state_.ConnectDB()) OpenDataRegistros(FromUiDate(dtFechaINI->Date()), FromUiDate(dtFechaFIN->Date()));
}

// The employee filter and the location filter exclude each other, so the fields of Filter are
// emptied before the picker opens, whether or not somebody is then picked.
void TfraControlAsistencia::btnFiltrarPorEmpleadoClick() {
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "ControlAsistencia", *this);
  btnRefreshClick();
}

// The mirror case: the employee key is dropped, while the current Filter is handed to the picker
// through Fill.
void TfraControlAsistencia::btnFiltrarUbicacionClick() {
  fClaveEmpleado = 0;
  auto picker = std::make_unique<employees::TfrmFiltrarEmpleados>(state_);
  picker->Fill(Filter, true);
  employees::OpenPicker(std::move(picker), "ControlAsistencia", *this);
  btnRefreshClick();
}

void TfraControlAsistencia::btnFiltarPeriodosClick() {
  auto picker = std::make_unique<TfrmFiltrarPorPeriodo>(state_);
  picker->Opcion = "ControlAsistencia";
  picker->ptr_Frame = &destino_;
  picker->gFecha = FromUiDate(dtFechaINI->Date());
  picker->cbTipoPeriodo->SetItemIndex(0);
  picker->seYear->SetValue(Today().Year());
  picker->ShowModal();
  btnRefreshClick();
}

// Tells the button columns apart by name. The slot letter is cut from the end of the name and
// later used to build the names of the other columns of that slot.
void TfraControlAsistencia::BotonDeFila(int row, int column) {
  const std::string& name = gcRegistros->ColumnAt(column).name;
  if (name == "Reg") return ChecadasDeFila(row);
  if (name == "Ajuste") return AjusteDeFila(row);
  if (name.starts_with("DescripcionIncidenciaCorta")) IncidenciaDeFila(row, name.substr(name.size() - 1));
}

void TfraControlAsistencia::ChecadasDeFila(int row) {
  auto cell = [&](const char* name) -> const ui::Value& { return gcRegistros->Cell(row, gcRegistros->ColumnIndex(name)); };
  const ui::Date* fecha = std::get_if<ui::Date>(&gcRegistros->Cell(row, ColumnaControl("Fecha")));
  if (!fecha) return;
  auto w = std::make_unique<TfrmChecadasPorEmpleado>(state_);
  w->lblClaveEmpleado->SetCaption(std::to_string(ui::ValueToInt(cell("ClaveEmpleado"))));
  w->lblNombre->SetCaption("  " + ui::ValueText(cell("Nombre")));
  w->dtFechaINI->SetDate(*fecha);
  DateTime fin = FromUiDate(*fecha);
  // A night shift: the exit lies on the next morning.
  const ui::Time* entrada = std::get_if<ui::Time>(&cell("Entrada"));
  const ui::Time* salida = std::get_if<ui::Time>(&cell("Salida"));
  // An entry at 22:00 and an exit at 06:00 give 6 < 22, so punches of the next day are listed too;
  // this needs S in both status cells.
  if (ui::ValueText(cell("StatusEntrada")) == "S" && ui::ValueText(cell("StatusSalida")) == "S" && entrada &&
      salida && salida->hour < entrada->hour)
    fin = fin.AddDays(1);
  w->dtFechaFIN->SetDate(ToUiDate(fin));
  w->ShowModal();
}

void TfraControlAsistencia::AjusteDeFila(int row) {
  auto cell = [&](const char* name) -> const ui::Value& { return gcRegistros->Cell(row, gcRegistros->ColumnIndex(name)); };
  const ui::Date* fecha = std::get_if<ui::Date>(&cell("Fecha"));
  if (!fecha) return;
  MuestraAjusteDia(state_, {.sOrigenAjuste = "Control de Asistencia: ",
                         .ClaveConcepto = 9,
                         .ClaveEmpleado = static_cast<int>(ui::ValueToInt(cell("ClaveEmpleado"))),
                         .Nombre = ui::ValueText(cell("Nombre")),
                         .Fecha = FromUiDate(*fecha)});
  btnRefreshClick();
}

void TfraControlAsistencia::IncidenciaDeFila(int row, const std::string& letra) {
  auto cell = [&](const std::string& name) -> const ui::Value& { return gcRegistros->Cell(row, gcRegistros->ColumnIndex(name)); };
  const ui::Date* fecha = std::get_if<ui::Date>(&cell("Fecha"));
  if (!fecha) return;
  // EscribeSlot writes to the focused row, so the row of the button must have the focus before the
  // dialog receives this form.
  gcRegistros->SetFocusedRow(row);
  auto d = std::make_unique<TfrmAplicaIncidencia>(state_);
  d->Opcion = "ControlAsistencia";
  d->ptr_Frame = this;
  d->ClaveEmpleado = static_cast<int>(ui::ValueToInt(cell("ClaveEmpleado")));
  d->Incidencia = letra;
  d->Fecha = FromUiDate(*fecha);
  const std::string corta = Trim(ui::ValueText(cell("Corta" + letra)));
  // Only a slot that already has a short text is loaded into the dialog; for an empty one the call
  // is skipped.
  if (!corta.empty()) d->TraeIncidencia(0, corta, 2);
  d->ShowModal();
  d.reset();
  btnRefreshClick();
}

// Changes the grid alone, not the database, and the next successful reload replaces what it wrote.
// The button column gets the short text in capitals, while Corta keeps it as given, since
// IncidenciaDeFila reads that one back.
void TfraControlAsistencia::EscribeSlot(const std::string& letra, int clave, const std::string& corta,
                                        const std::string& descripcion) {
  const int row = gcRegistros->FocusedRow();
  if (row < 0) return;
  gcRegistros->SetCell(row, ColumnaControl("DescripcionIncidenciaCorta" + letra), ToUpperAscii(corta));
  gcRegistros->SetCell(row, ColumnaControl("Corta" + letra), corta);
  gcRegistros->SetCell(row, ColumnaControl("DescripcionIncidencia" + letra), descripcion);
  gcRegistros->SetCell(row, ColumnaControl("ClaveIncidencia" + letra), static_cast<long long>(clave));
}

// Keeps the authorised time within TiempoExtra. With 01:30 there and 02:00 typed, 120 is cut to
// 90, the cell is set to 01:30 and 90 is saved.
void TfraControlAsistencia::TiempoExtraEditado(int row, int column) {
  if (column != ColumnaControl("TiempoExtraAutorizado")) return;
  const int te = Minutos(gcRegistros->Cell(row, ColumnaControl("TiempoExtra")));
  // With no extra time the cell goes back to 00:00 and nothing is saved.
  if (te == 0) {
    gcRegistros->SetCell(row, column, ui::Time{});
    return;
  }
  int ta = Minutos(gcRegistros->Cell(row, column));
  if (ta > te) {
    ta = te;
    gcRegistros->SetCell(row, column, ui::Time{te / 60, te % 60, 0});
  }
  UpdateTiempoExtra(static_cast<int>(ui::ValueToInt(gcRegistros->Cell(row, ColumnaControl("NumAsistencia")))), ta);
}

// The grid gives only NumAsistencia, so the employee is read from that row first and must pass
// EmpleadoEnAlcance before anything is written. A row that is not found leaves the key at 0 for
// that check.
bool TfraControlAsistencia::UpdateTiempoExtra(int NumAsistencia, int TiempoExtra) {
  int clave = 0;
  if (!Lectura(state_, "Control de Asistencia", "Error al leer la tabla Asistencia", [&] {
        state_.Session() << "Select ClaveEmpleado From Asistencia Where NumAsistencia = :NumAsistencia",
            soci::use(NumAsistencia, "NumAsistencia"), soci::into(clave);
      }))
    return false;
  if (!EmpleadoEnAlcance(state_, clave, "Control de Asistencia")) return false;
  const bool ok = EnTransaccion(state_.Session(), "Control de Asistencia", "Error actualizar el Tiempo Extra Autorizado",
                                [&] {
                                  state_.Session() << "Update Asistencia Set TiempoExtraAutorizado = :Minutos "
                                                      "Where NumAsistencia = :NumAsistencia",
                                      soci::use(TiempoExtra, "Minutos"), soci::use(NumAsistencia, "NumAsistencia");
                                });
  if (ok) state_.RegBitacora(10, "");
  else ErrorBox("Error actualizar el Tiempo Extra Autorizado");
  return ok;
}

}  // namespace marvek
