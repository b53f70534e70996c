/*
 * Builds the export page and runs it around one preview held in memory: a calculation fills
 * faltas_ or horas_ and then the grid, and the export buttons write from those vectors, not from
 * the grid. The export combo selects which calculation or export runs, while forma_ records the
 * shape the preview really has. Each calculation begins by emptying both vectors, so a failed read
 * leaves nothing to export. The constructor creates the controls, sets the initial items, wires
 * the events and calls FormCreate last, because that step also touches the import controls.
 */
#include "NOI.h"

#include <soci/soci.h>

#include "ArchivoExportado.h"
#include "Bitacora.h"
#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "NumerosRegionales.h"

namespace marvek::payroll {
namespace {

constexpr int kConceptoNOI = 64;

ui::NumberEdit* NumeroConTitulo(ui::Control& parent, const std::string& name, const std::string& caption, double value) {
  parent.Add<ui::Label>("lbl" + name, caption);
  ui::NumberEdit* edit = parent.Add<ui::NumberEdit>(name, value);
  edit->SetWidth(60);
  return edit;
}

ui::Column Columna(const std::string& name, const std::string& caption, ui::ColumnKind kind = ui::ColumnKind::Text,
                   int width = 80) {
  ui::Column c;
  c.name = name;
  c.caption = caption;
  c.kind = kind;
  c.width = width;
  return c;
}

// A day without hours becomes an empty cell, which keeps it distinct from a day with a calculated
// 0.
ui::Value Horas(const std::optional<double>& horas) { return horas ? ui::Value(*horas) : ui::Value(); }

}  // namespace

TfraNOI::TfraNOI(MainState& state) : VentanaNomina(state, "TfraNOI", "NOI", "btnFiltrarPorEmpleado") {
  SetCaption("NOI");
  tsExportarIncidencias = PaginaExportacion("tsExportarIncidencias", "Exportar Incidencias");
  ui::Panel* periodo = tsExportarIncidencias->Add<ui::Panel>("pnlPeriodo", ui::Layout::Row);
  dtFechaINI = FechaConTitulo(*periodo, "dtFechaINI", "Del");
  dtFechaFIN = FechaConTitulo(*periodo, "dtFechaFIN", "al");
  btnFiltarPeriodos = periodo->Add<ui::Button>("btnFiltarPeriodos", "...");
  btnFiltarPeriodos->SetHint("Seleccionar Periodo");
  periodo->Add<ui::Label>("lblTipoExportacion", "Exportar:");
  cbTipoExportacion = periodo->Add<ui::ComboBox>("cbTipoExportacion", std::vector<std::string>{"Faltas", "Horas Extra"});
  periodo->Add<ui::Label>("lblVersionNOI", "Versión:");
  cbVersionNOI = periodo->Add<ui::ComboBox>("cbVersionNOI", std::vector<std::string>{"NOI 10", "NOI 9"});
  ui::Panel* opciones = tsExportarIncidencias->Add<ui::Panel>("pnlOpciones", ui::Layout::Row);
  edAusentismo = NumeroConTitulo(*opciones, "edAusentismo", "Clave Ausentismo por default:", 2);
  cbReferencia = opciones->Add<ui::CheckBox>("cbReferencia", "Usar referencia");
  edDiasPorSemana = NumeroConTitulo(*opciones, "edDiasPorSemana", "Días por semana:", 3);
  edHorasPorDia = NumeroConTitulo(*opciones, "edHorasPorDia", "Horas por día:", 3);
  rgRedondeo = opciones->Add<ui::RadioGroup>("rgRedondeo", "Redondeo Horas Extras",
                                             std::vector<std::string>{"Horas completas", "Medias horas", "Parte fraccionaria"});
  ui::Panel* botones = tsExportarIncidencias->Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnCalcular = botones->Add<ui::Button>("btnCalcular", "Calcular");
  btnCalcular->SetHint("Calcula las incidencias para preparar la exportación");
  btnExportaXLS = botones->Add<ui::Button>("btnExportaXLS", "Excel");
  btnExportaXLS->SetHint("Genera el archivo xls");
  btnExportaTXT = botones->Add<ui::Button>("btnExportaTXT", "TXT");
  btnExportaTXT->SetHint("Genera el archivo TXT");
  gcGridCalcula = tsExportarIncidencias->Add<ui::Grid>("gcGridCalcula");
  gcGridCalcula->SetStretch(true);
  gcGridCalcula->SetSortable(false);
  // Must run before FormCreate, which uses the connection boxes, lblStatus and pbProgreso created
  // here.
  CreaImportaciones();

  // Initial items chosen before the change events are wired: creation calculates nothing.
  cbTipoExportacion->SetItemIndex(0);
  cbVersionNOI->SetItemIndex(0);
  rgRedondeo->SetItemIndex(0);
  btnCalcular->OnClick = [this] { btnCalcularClick(); };
  cbTipoExportacion->OnChange = [this] { cbTipoExportacionChange(); };
  // Shares the handler of the export combo, so choosing another version also recalculates the
  // preview.
  cbVersionNOI->OnChange = [this] { cbTipoExportacionChange(); };
  btnFiltarPeriodos->OnClick = [this] { btnFiltarPeriodosClick(); };
  btnExportaXLS->OnClick = [this] { btnExportaXLSClick(); };
  btnExportaTXT->OnClick = [this] { btnExportaTXTClick(); };
  FormCreate();
}

TfraNOI::~TfraNOI() = default;

// Leaves the window with today as both ends of the period and an empty grid in the absences shape,
// which agrees with item 0 chosen in the export combo. Nothing is calculated until the user asks
// for it or changes a choice.
void TfraNOI::FormCreate() {
  const ui::Date hoy = ToUiDate(Today());
  dtFechaINI->SetDate(hoy);
  dtFechaFIN->SetDate(hoy);
  lblConexion->SetCaption("");
  lblStatus->SetCaption("");
  pbProgreso->SetVisible(false);
  LeeConfiguracion();
  IniciaNomina();
  InitGridFaltas();
}

// Only item 1 means NOI 9; item 0 and an empty selection (-1) both give NOI 10, so the order of
// the combo's items matters here.
VersionNOI TfraNOI::Version() const { return cbVersionNOI->ItemIndex() == 1 ? VersionNOI::NOI9 : VersionNOI::NOI10; }

// Gathers the overtime settings from the controls at the moment of the call; CalculaHorasExtra and
// both export handlers use it. The last field is true for "Horas completas" and also when no
// rounding is selected (-1).
EncabezadoHorasExtra TfraNOI::Encabezado() const {
  return {FromUiDate(dtFechaINI->Date()), static_cast<int>(edDiasPorSemana->IntValue()),
          static_cast<int>(edHorasPorDia->IntValue()), rgRedondeo->ItemIndex() <= 0};
}

void TfraNOI::btnCalcularClick() {
  if (ExportaFaltas())
    CalculaFaltas();
  else
    CalculaHorasExtra();
}

void TfraNOI::cbTipoExportacionChange() { btnCalcularClick(); }

void TfraNOI::btnFiltarPeriodosClick() {
  // If no period is chosen, the dates are not recalculated and the current preview stays available
  // for export.
  if (EligePeriodo(*dtFechaINI, *dtFechaFIN)) btnCalcularClick();
}

// Switches the preview to absences. Both vectors are emptied together with the grid so that rows
// of the other shape cannot remain behind the new columns. The order of the columns is a contract
// with CalculaFaltas, which fills its rows by position.
void TfraNOI::InitGridFaltas() {
  forma_ = Forma::Faltas;
  faltas_.clear();
  horas_.clear();
  gcGridCalcula->Clear();
  const ui::ColumnKind n = ui::ColumnKind::Number, d = ui::ColumnKind::Date;
  for (const ui::Column& c : {Columna("Referencia", "Clave Trabajador", ui::ColumnKind::Text, 100),
                              Columna("TipoFalta", "Tipo falta", n), Columna("PorCientFalta", "% falta", n),
                              Columna("PagaEmpresa", "Pagado por empresa"),
                              Columna("PorCienEmpresa", "% pagado por emp.", n),
                              Columna("CertificadoIMSS", "Certificado IMSS"),
                              Columna("PorCienIMSS", "% pagado por IMSS", n), Columna("FechaINI", "Fecha inicio", d),
                              Columna("FechaFIN", "Fecha fin", d), Columna("Nombre", "Nombre"),
                              Columna("ClaveIncapacidad", "ClaveIncapacidad", n)})
    gcGridCalcula->AddColumn(c);
}

void TfraNOI::InitGridTiempoExtra() {
  forma_ = Forma::HorasExtra;
  faltas_.clear();
  horas_.clear();
  gcGridCalcula->Clear();
  const ui::ColumnKind n = ui::ColumnKind::Number;
  gcGridCalcula->AddColumn(Columna("Referencia", "Clave Trabajador", ui::ColumnKind::Text, 100));
  gcGridCalcula->AddColumn(Columna("Semana", "Semana", ui::ColumnKind::Date));
  gcGridCalcula->AddColumn(Columna("DiasPorSemana", "Días por semana", n));
  gcGridCalcula->AddColumn(Columna("HorasPorDia", "Horas por día", n));
  // CalculaHorasExtra appends the elements of f.horas by position between HorasPorDia and Nombre,
  // so their number and order must match these seven columns, Sunday first.
  for (const char* dia : {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"})
    gcGridCalcula->AddColumn(Columna(dia, dia, n));
  gcGridCalcula->AddColumn(Columna("Nombre", "Nombre"));
}

// Resets the preview before reading, so after an exception faltas_ is still empty: the error goes
// to RegistraError, the grid is shown without rows and HayFilas refuses an export. The employee
// filter and period come from Filtro, the default absence key and the use of the reference from
// the page's controls.
void TfraNOI::CalculaFaltas() {
  ui::WaitCursor wait;
  InitGridFaltas();
  try {
    const OpcionesFaltas o{static_cast<int>(edAusentismo->IntValue()), cbReferencia->Checked()};
    faltas_ = payroll::CalculaFaltas(LeeDiasNomina(state_, Filtro(*dtFechaINI, *dtFechaFIN)), Today(), o);
  } catch (const std::exception& e) {
    RegistraError("Calcula Faltas NOI", "Error al leer la tabla", e.what());
  }
  std::vector<std::vector<ui::Value>> rows;
  for (const FilaFalta& f : faltas_)
    rows.push_back({f.referencia, static_cast<long long>(f.tipoFalta), f.porCientFalta, f.pagaEmpresa, f.porCienEmpresa,
                    f.certificadoIMSS, f.porCienIMSS, ToUiDate(f.fechaINI), ToUiDate(f.fechaFIN), f.nombre,
                    static_cast<long long>(f.claveIncapacidad)});
  gcGridCalcula->SetRows(std::move(rows));
  if (!faltas_.empty()) gcGridCalcula->FitColumns();
}

// Follows the same path as CalculaFaltas, with an exception leaving horas_ empty. The start of the
// period goes into the options as semana, next to the days per week and hours per day.
void TfraNOI::CalculaHorasExtra() {
  ui::WaitCursor wait;
  InitGridTiempoExtra();
  try {
    OpcionesHorasExtra o;
    const EncabezadoHorasExtra e = Encabezado();
    o.semana = e.semana;
    o.diasPorSemana = e.diasPorSemana;
    o.horasPorDia = e.horasPorDia;
    // The selected index is cast directly, so the items of rgRedondeo must keep the order of the
    // values of Redondeo. No selection (-1) is raised to 0, the same choice Encabezado makes.
    o.redondeo = static_cast<Redondeo>(std::max(0, rgRedondeo->ItemIndex()));
    o.usarReferencia = cbReferencia->Checked();
    horas_ = payroll::CalculaHorasExtra(LeeDiasNomina(state_, Filtro(*dtFechaINI, *dtFechaFIN)), o);
  } catch (const std::exception& e) {
    RegistraError("Calcula Tiempo Extra NOI", "Error al leer la tabla", e.what());
  }
  std::vector<std::vector<ui::Value>> rows;
  for (const FilaHorasExtra& f : horas_) {
    // The row starts with four fixed cells, then takes one cell per element of f.horas and ends
    // with the name, in the column order set by InitGridTiempoExtra.
    std::vector<ui::Value> row = {f.referencia, ToUiDate(f.semana), static_cast<long long>(f.diasPorSemana),
                                  static_cast<long long>(f.horasPorDia)};
    for (const auto& h : f.horas) row.push_back(Horas(h));
    row.push_back(f.nombre);
    rows.push_back(std::move(row));
  }
  gcGridCalcula->SetRows(std::move(rows));
  if (!horas_.empty()) gcGridCalcula->FitColumns();
}

// Requires the preview to have the shape selected in the combo as well as rows. With "Horas Extra"
// selected and forma_ still Faltas the answer is false, even if faltas_ holds rows.
bool TfraNOI::HayFilas() const {
  return ExportaFaltas() ? forma_ == Forma::Faltas && !faltas_.empty() : forma_ == Forma::HorasExtra && !horas_.empty();
}

// Common path of the four exports: refuses an empty preview, lets GuardaArchivo obtain the path
// and call escribe with it, then records the event. The path is copied to escrito only after
// escribe returns, so an exception while writing leaves it empty. With libro true the finished
// file is opened; otherwise its path is shown.
void TfraNOI::Exporta(const char* nombre, const std::vector<ui::FileFilter>& filtros, const char* referencia,
                      bool libro, const std::function<void(const std::string& path)>& escribe) {
  if (!HayFilas()) return InfoBox("No hay registros por exportar");
  std::string escrito;
  const bool ok = reports::GuardaArchivo({nombre, filtros, "Exportar NOI", false, false}, [&](const std::string& path) {
    escribe(path);
    escrito = path;
  });
  // A file that could not be written has been reported by the save and leaves no audit event.
  if (!ok) return;
  state_.RegBitacora(kConceptoNOI, referencia);
  if (libro)
    ui::OpenDocument(escrito);
  else
    InfoBox("Se generó el Archivo de datos:\n\r" + escrito);
}

void TfraNOI::btnExportaXLSClick() {
  const VersionNOI version = Version();
  if (ExportaFaltas()) {
    // The lambda captures locals by reference, which holds because Exporta runs it before
    // returning and does not store it.
    Exporta("Faltas.xls", reports::FiltroExcel(), "Exportó Faltas", true, [&](const std::string& path) {
      xls::Workbook book;
      LibroFaltas(book, faltas_, version);
      book.Save(path);
    });
  } else {
    const EncabezadoHorasExtra e = Encabezado();
    Exporta("HorasExtras.xls", reports::FiltroExcel(), "Exportó Horas Extras", true, [&](const std::string& path) {
      xls::Workbook book;
      LibroHorasExtra(book, horas_, version, e);
      book.Save(path);
    });
  }
}

void TfraNOI::btnExportaTXTClick() {
  const std::vector<ui::FileFilter> filtro = {{"TXT ", {"*.txt"}}};
  // Read once per export, so that all lines of the file are given the same decimal separator.
  const char separador = SeparadorDecimal();
  if (ExportaFaltas()) {
    Exporta("FaltasMarvek.txt", filtro, "Exportó Faltas TXT", false, [&](const std::string& path) {
      reports::EscribeLineas(LineasFaltas(faltas_, separador), path);
    });
  } else {
    const EncabezadoHorasExtra e = Encabezado();
    Exporta("HorasExtrasMarvek.txt", filtro, "Exportó Horas Extras TXT", false, [&](const std::string& path) {
      reports::EscribeLineas(LineasHorasExtra(horas_, e, separador), path);
    });
  }
}

}  // namespace marvek::payroll
