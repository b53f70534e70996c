/*
 * Builds the export page of the payroll window and runs its export in two steps. Calculating reads
 * the days of the range, turns them into movements under the chosen options and keeps them in
 * movimientos_, which also fills the grid. Generating formats that same vector and writes it to a
 * text file, so a calculation must come before it. Each new calculation drops the previous
 * movements first, and a failed or empty one leaves nothing to write.
 */
#include "ContPAQiNominas.h"

#include "ArchivoContPAQi.h"
#include "ArchivoExportado.h"
#include "Bitacora.h"
#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "NumerosRegionales.h"
#include "SqlCommand.h"

namespace marvek::payroll {
namespace {

constexpr int kConceptoINominas = 65;
// Limit on the rejected items listed in the message, so that a long list does not fill the screen;
// the rest are only counted.
constexpr std::size_t kRechazosMostrados = 10;

// A tick with the key field that goes with it, in one row.
ui::Edit* ClaveConCasilla(ui::Control& parent, ui::CheckBox*& box, const std::string& boxName,
                          const std::string& caption, const std::string& editName) {
  // The row is named after the edit, so edRetardos sits in pnledRetardos. The edit is the return
  // value and the tick comes back through box, which lets one call set both member pointers.
  ui::Panel* row = parent.Add<ui::Panel>("pnl" + editName, ui::Layout::Row);
  box = row->Add<ui::CheckBox>(boxName, caption);
  box->SetWidth(170);
  ui::Edit* edit = row->Add<ui::Edit>(editName);
  edit->SetWidth(160);
  return edit;
}

// Builds the message for data that cannot be exported. With 13 rejected items it lists the first
// ten and ends with "... y 3 más"; with exactly ten it lists them all and adds no closing line.
std::string Rechazo(const std::vector<std::string>& rechazos) {
  std::string text = "No se generó el archivo: hay datos que el programa de nómina no podría leer.";
  for (std::size_t i = 0; i < rechazos.size() && i < kRechazosMostrados; ++i) text += "\n" + rechazos[i];
  // The sizes are unsigned, so the subtraction is made only once the list is known to be longer
  // than the limit; otherwise it would wrap to a huge number.
  if (rechazos.size() > kRechazosMostrados)
    text += "\n... y " + std::to_string(rechazos.size() - kRechazosMostrados) + " más";
  return text;
}

}  // namespace

// Creates every export control first, then the import pages, then connects the handlers.
// FormCreate comes last because it writes to the controls through their member pointers, which are
// null until they have been created.
TfrmContPAQiNominas::TfrmContPAQiNominas(MainState& state)
    : VentanaNomina(state, "TfrmContPAQiNominas", "iNominas", "btnFiltrarEmpleado") {
  SetCaption("iNóminas");
  tsExportarIncidencias = PaginaExportacion("tsExportarIncidencias", "Exportar Incidencias");
  ui::Panel* periodo = tsExportarIncidencias->Add<ui::Panel>("pnlPeriodo", ui::Layout::Row);
  dtFechaINI = FechaConTitulo(*periodo, "dtFechaINI", "Período del");
  dtFechaFIN = FechaConTitulo(*periodo, "dtFechaFIN", "al");
  btnFiltarPeriodos = periodo->Add<ui::Button>("btnFiltarPeriodos", "...");
  btnFiltarPeriodos->SetHint("Seleccionar Periodo");
  periodo->Add<ui::Label>("lblTipoDeNomina", "Tipo Nómina");
  // GuardarIncidencias passes the chosen text itself, not its index, to the header of the file, so
  // these words are data as well as captions.
  cbTipoDeNomina = periodo->Add<ui::ComboBox>(
      "cbTipoDeNomina", std::vector<std::string>{"Semanal", "Decenal", "Quincenal", "Catorcenal"});
  periodo->Add<ui::Label>("lblPeriodo", "Período");
  edPeriodo = periodo->Add<ui::NumberEdit>("edPeriodo", 1);
  edPeriodo->SetWidth(60);

  ui::Panel* ajustes = tsExportarIncidencias->Add<ui::Panel>("pnlAjustes", ui::Layout::Row);
  ui::GroupBox* claves = ajustes->Add<ui::GroupBox>("gbClaves", "Claves");
  edAusentismo = ClaveConCasilla(*claves, cbExportarFaltasPorAusentismo, "cbExportarFaltasPorAusentismo",
                                 "Faltas por ausentismo", "edAusentismo");
  edRetardos = ClaveConCasilla(*claves, cbExportarRetardos, "cbExportarRetardos", "Retardos", "edRetardos");
  edDiasTrabajados =
      ClaveConCasilla(*claves, cbExportarDiasTrabajados, "cbExportarDiasTrabajados", "Días Trabajados", "edDiasTrabajados");
  edClaveTiempoExtraDoble = ClaveConCasilla(*claves, cbExportarHorasExtrasDobles, "cbExportarHorasExtrasDobles",
                                            "Horas extras dobles", "edClaveTiempoExtraDoble");
  edClaveTiempoExtraTriple = ClaveConCasilla(*claves, cbExportarHorasExtrasTriples, "cbExportarHorasExtrasTriples",
                                             "Horas extras triples", "edClaveTiempoExtraTriple");
  ui::Panel* triples = claves->Add<ui::Panel>("pnlHorasExtras", ui::Layout::Row);
  triples->Add<ui::Label>("lblDespuesDe", "Después de");
  edHorasExtras = triples->Add<ui::NumberEdit>("edHorasExtras", 9);
  edHorasExtras->SetWidth(60);
  triples->Add<ui::Label>("lblSonTriples", "horas extras en el periodo son triples");
  ui::GroupBox* formas = ajustes->Add<ui::GroupBox>("gbFormas", "Opciones");
  // The position of each choice is cast to and from Redondeo, so the order here must follow the
  // enumerator values.
  rgRedondeo = formas->Add<ui::RadioGroup>("rgRedondeo", "Redondeo",
                                           std::vector<std::string>{"Horas completas", "Medias horas", "Parte fraccionaria"});
  cbFraccionesDecimales = formas->Add<ui::CheckBox>("cbFraccionesDecimales", "Fracciones Decimales");
  cbRetardosHorasMinutos = formas->Add<ui::CheckBox>("cbRetardosHorasMinutos", "Retardos en Horas y Minutos");
  cbExportarIncidenciasVarias = formas->Add<ui::CheckBox>("cbExportarIncidenciasVarias", "Exportar incidencias varias");
  ui::Panel* vacaciones = formas->Add<ui::Panel>("pnlVacaciones", ui::Layout::Row);
  vacaciones->Add<ui::Label>("lblClaveVacaciones", "Clave Vacaciones");
  edClaveVacaciones = vacaciones->Add<ui::Edit>("edClaveVacaciones");
  cbReferencia = formas->Add<ui::CheckBox>("cbReferencia", "Usar Referencia como clave");

  ui::Panel* botones = tsExportarIncidencias->Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnCalcularIncidencias = botones->Add<ui::Button>("btnCalcularIncidencias", "Calcular");
  btnCalcularIncidencias->SetHint("Calcula las incidencias para preparar la exportación");
  btnGuardarIncidencias = botones->Add<ui::Button>("btnGuardarIncidencias", "Generar");
  btnGuardarIncidencias->SetHint("Genera el archivo de incidencias txt");
  lblArchivo = botones->Add<ui::Label>("lblArchivo");
  lblArchivo->SetStretch(true);
  gcIncidencias = tsExportarIncidencias->Add<ui::Grid>("gcIncidencias");
  gcIncidencias->SetStretch(true);
  gcIncidencias->SetSortable(false);
  // The order of these columns must match the order in which MuestraMovimientos pushes the values
  // of a row, since the grid is filled by position.
  for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
           {"ClaveEmpleado", "Clave Empleado"}, {"Nombre", "Nombre "}, {"Fecha", "Fecha "},
           {"ClaveIncidencia", "Clave Incidencia"}, {"Incidencia", "Incidencia "}, {"Valor", "Valor "},
           {"Referencia", "Referencia "}}) {
    ui::Column c;
    c.name = name;
    c.caption = caption;
    if (c.name == "ClaveEmpleado" || c.name == "Valor") c.kind = ui::ColumnKind::Number;
    // The comparison binds before the conditional: both text columns get 200 and the others 110.
    c.width = c.name == "Nombre" || c.name == "Incidencia" ? 200 : 110;
    gcIncidencias->AddColumn(c);
  }
  CreaImportaciones();

  btnFiltarPeriodos->OnClick = [this] { btnFiltarPeriodosClick(); };
  btnCalcularIncidencias->OnClick = [this] { btnCalcularIncidenciasClick(); };
  btnGuardarIncidencias->OnClick = [this] { GuardarIncidencias(); };
  // Each of these two handlers reacts to one direction only: clearing doubles clears triples, and
  // ticking triples ticks doubles. If one change sets off the other handler, that one finds
  // nothing to do and the chain ends.
  cbExportarHorasExtrasDobles->OnChange = [this] { cbExportarHorasExtrasDoblesClick(); };
  cbExportarHorasExtrasTriples->OnChange = [this] { cbExportarHorasExtrasTriplesClick(); };
  FormCreate();
}

TfrmContPAQiNominas::~TfrmContPAQiNominas() = default;

// Puts the page in its starting state. The initial options are those of a default
// OpcionesContPAQi, so a default is changed in that type and not here; Opciones reads the same
// controls back.
void TfrmContPAQiNominas::FormCreate() {
  const OpcionesContPAQi o;
  cbTipoDeNomina->SetItemIndex(0);
  cbExportarFaltasPorAusentismo->SetChecked(o.faltas);
  edAusentismo->SetText(o.claveAusentismo);
  cbExportarRetardos->SetChecked(o.retardos);
  edRetardos->SetText(o.claveRetardos);
  cbExportarDiasTrabajados->SetChecked(o.diasTrabajados);
  edDiasTrabajados->SetText(o.claveDiasTrabajados);
  cbExportarHorasExtrasDobles->SetChecked(o.dobles);
  edClaveTiempoExtraDoble->SetText(o.claveDoble);
  cbExportarHorasExtrasTriples->SetChecked(o.triples);
  edClaveTiempoExtraTriple->SetText(o.claveTriple);
  edHorasExtras->SetValue(o.horasDobles);
  // The enumerator value serves directly as the index of the radio choice; Opciones makes the
  // reverse cast.
  rgRedondeo->SetItemIndex(static_cast<int>(o.redondeo));
  cbFraccionesDecimales->SetChecked(o.fraccionesDecimales);
  cbRetardosHorasMinutos->SetChecked(o.retardosHorasMinutos);
  cbExportarIncidenciasVarias->SetChecked(o.incidenciasVarias);
  edClaveVacaciones->SetText(o.claveVacaciones);
  // Set by hand because this choice is not part of OpcionesContPAQi; it does not affect the
  // calculation and is read only when the file is generated.
  cbReferencia->SetChecked(true);
  lblConexion->SetCaption("Sin conexión");
  lblArchivo->SetCaption("");
  // Both ends start at today, so the first range covers a single day until the operator picks
  // another.
  const ui::Date hoy = ToUiDate(Today());
  dtFechaINI->SetDate(hoy);
  dtFechaFIN->SetDate(hoy);
  // With no movements held, GuardarIncidencias asks for a calculation instead of writing a file.
  movimientos_.clear();
  IniciaNomina();
}

// Keeps the rule that triple overtime is not exported without double: clearing doubles clears
// triples too. Ticking doubles leaves triples as they are.
void TfrmContPAQiNominas::cbExportarHorasExtrasDoblesClick() {
  if (!cbExportarHorasExtrasDobles->Checked()) cbExportarHorasExtrasTriples->SetChecked(false);
}

// The other half of the rule: ticking triples brings doubles along, while clearing triples leaves
// doubles ticked.
void TfrmContPAQiNominas::cbExportarHorasExtrasTriplesClick() {
  if (cbExportarHorasExtrasTriples->Checked()) cbExportarHorasExtrasDobles->SetChecked(true);
}

void TfrmContPAQiNominas::btnFiltarPeriodosClick() { EligePeriodo(*dtFechaINI, *dtFechaFIN); }

// Takes a copy of the controls, so that one calculation works with a single set of options from
// start to end. A field added to OpcionesContPAQi needs a line here and another in FormCreate, or
// it stays at its default.
OpcionesContPAQi TfrmContPAQiNominas::Opciones() const {
  OpcionesContPAQi o;
  o.faltas = cbExportarFaltasPorAusentismo->Checked();
  o.claveAusentismo = edAusentismo->Text();
  o.retardos = cbExportarRetardos->Checked();
  o.claveRetardos = edRetardos->Text();
  o.diasTrabajados = cbExportarDiasTrabajados->Checked();
  o.claveDiasTrabajados = edDiasTrabajados->Text();
  o.dobles = cbExportarHorasExtrasDobles->Checked();
  o.claveDoble = edClaveTiempoExtraDoble->Text();
  o.triples = cbExportarHorasExtrasTriples->Checked();
  o.claveTriple = edClaveTiempoExtraTriple->Text();
  o.horasDobles = static_cast<int>(edHorasExtras->IntValue());
  // A negative index, as when no choice is selected, becomes 0, so the cast yields the first kind
  // of rounding and not a value outside the choices.
  o.redondeo = static_cast<Redondeo>(std::max(0, rgRedondeo->ItemIndex()));
  o.fraccionesDecimales = cbFraccionesDecimales->Checked();
  o.retardosHorasMinutos = cbRetardosHorasMinutos->Checked();
  o.incidenciasVarias = cbExportarIncidenciasVarias->Checked();
  o.claveVacaciones = edClaveVacaciones->Text();
  return o;
}

// Finds the full description of an incidence by its short one, the text that serves as key in the
// movements. An unknown key gives an empty string, not an error. The query sets no order, so if
// several catalogue rows share the short text, whichever comes first is used.
std::string TfrmContPAQiNominas::TraeIncidencia(const std::string& clave) {
  employees::SqlCommand query(
      "Select DescripcionIncidencia From CatalogoIncidencias Where DescripcionIncidenciaCorta = :ClaveIncidencia");
  query.Bind("ClaveIncidencia", clave);
  const std::vector<employees::DbRow> rows = query.Rows(state_.Session());
  return rows.empty() ? std::string() : ui::ValueText(rows.front().front());
}

void TfrmContPAQiNominas::btnCalcularIncidenciasClick() {
  // Cleared before anything can fail, so an error or an empty range cannot leave the movements of
  // an earlier calculation ready to be exported as if they were the new ones.
  movimientos_.clear();
  gcIncidencias->ClearRows();
  ui::WaitCursor wait;
  const OpcionesContPAQi o = Opciones();
  try {
    const std::vector<DiaNomina> dias = LeeDiasNomina(state_, Filtro(*dtFechaINI, *dtFechaFIN));
    if (dias.empty()) return InfoBox("¡No hay registros que procesar!");
    // Worked on in a local vector: describing the movements runs database queries through
    // TraeIncidencia and may throw. The member receives the result only after both steps succeed,
    // so it never holds movements without their descriptions.
    std::vector<Movimiento> movimientos = CalculaMovimientos(dias, Today(), o);
    DescribeMovimientos(movimientos, o, [this](const std::string& clave) { return TraeIncidencia(clave); });
    movimientos_ = std::move(movimientos);
  } catch (const std::exception& e) {
    // The failure is logged as well as shown. The return skips MuestraMovimientos, so the grid
    // stays empty like movimientos_.
    RegistraError("Calcula Incidencias iNominas", "Error al leer la tabla", e.what());
    return ErrorBox(e.what());
  }
  MuestraMovimientos();
}

// Fills the grid from movimientos_, one row for each movement in the same order. The values follow
// the column order set in the constructor, and the date goes in as text already formatted.
void TfrmContPAQiNominas::MuestraMovimientos() {
  std::vector<std::vector<ui::Value>> rows;
  for (const Movimiento& m : movimientos_)
    rows.push_back({static_cast<long long>(m.claveEmpleado), m.nombre, m.fecha.Format("dd/MM/yyyy"), m.claveIncidencia,
                    m.incidencia, m.valor, m.referencia});
  gcIncidencias->SetRows(std::move(rows));
  // An empty table has no row 0 to focus.
  if (!movimientos_.empty()) gcIncidencias->SetFocusedRow(0);
}

// Writes the movements of the last calculation without recalculating them. A new date range
// therefore has no effect on the file until the operator calculates again.
void TfrmContPAQiNominas::GuardarIncidencias() {
  if (movimientos_.empty()) return InfoBox("Calcule primero las incidencias para preparar la exportación");
  EncabezadoContPAQi e;
  // Payroll type, period and use of the reference are read at this moment, so the operator can
  // change them and generate again without a new calculation.
  e.tipoNomina = cbTipoDeNomina->Text();
  e.periodo = static_cast<int>(edPeriodo->IntValue());
  e.usarReferencia = cbReferencia->Checked();
  e.retardosHorasMinutos = cbRetardosHorasMinutos->Checked();
  e.claveRetardos = edRetardos->Text();
  e.separador = SeparadorDecimal();
  const LineasContPAQi lineas = LineasMovimientos(movimientos_, e);
  // A single rejected item stops the whole export before a file name is asked for, so a partial
  // file is never produced.
  if (!lineas.rechazos.empty()) return ErrorBox(Rechazo(lineas.rechazos));
  std::string escrito;
  // The writing itself happens in the callback, which receives the path; escrito keeps that path
  // for the message and the label, since it is not known beforehand.
  const bool ok = reports::GuardaArchivo({NombreMovimientos(e.periodo), {{" ", {"*.txt"}}}, "Exportar iNominas", true, false},
                                         [&](const std::string& path) {
                                           reports::EscribeLineas(lineas.lineas, path);
                                           escrito = path;
                                         });
  // Without a file there is no entry in the log and the label keeps the path of the previous
  // export.
  if (!ok) return;
  state_.RegBitacora(kConceptoINominas, "Exportó Incidencias");
  InfoBox("Se generó el Archivo de datos:\n\r" + escrito);
  lblArchivo->SetCaption(escrito);
}

}  // namespace marvek::payroll
