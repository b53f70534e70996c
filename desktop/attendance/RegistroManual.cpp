/*
 * Window that adds attendance punches by hand: one punch or a whole day for one employee, one
 * moment for several ticked employees, or the contents of a terminal, HIKVISION or CSV file.
 * Punches are stored through CalculaAsistencia. For a single employee TraePlan must run before
 * OpenDataChecadas, because it sets the schedule type and hours that decide which days are listed.
 * The file tabs share one path: ArchivoValido checks the chosen name, a reader turns the file into
 * a LecturaArchivo, and Importa registers it and reports the outcome.
 */
#include "RegistroManual.h"

#include <filesystem>
#include <fstream>

#include "AjusteDiaTabla.h"
#include "AlcanceChecadas.h"
#include "AppPath.h"
#include "Bitacora.h"
#include "CalculaAsistencia.h"
#include "Clock.h"
#include "CreateSchema.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "HorariosTabla.h"
#include "ImportaChecadas.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "Settings.h"
#include "SqlCommand.h"
#include "Text.h"
#include "ui/Dialogs.h"

namespace marvek {
namespace {

// The concept number under which each audit entry of this window is recorded.
constexpr int kConceptoRegistroManual = 7;
const char* const kMeses[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Month() counts from 1 and kMeses from 0, hence the subtraction: month 3 reads kMeses[2],
// "Marzo".
std::string DiaTexto(const DateTime& d) {
  return "Día " + d.Format("dd") + " de " + kMeses[d.Month() - 1] + " de " + d.Format("yyyy");
}

TRecordTerminal TerminalDe(const std::string& serial, const std::string& modelo, const std::string& ip) {
  TRecordTerminal t;
  t.Serial = serial;
  t.Modelo = modelo;
  t.IP = ip;
  return t;
}

// Callers that need a width or an editable column set it on the returned copy before adding it, as
// the "Sel" column does.
ui::Column Columna(const char* name, const char* caption, ui::ColumnKind kind = ui::ColumnKind::Text) {
  ui::Column c;
  c.name = name;
  c.caption = caption;
  c.kind = kind;
  return c;
}

// The order must match the Select list of OpenDataEmpleados, since its rows go into the grid by
// position. The query returns one more value, the status, which is moved in front of these.
const char* const kColumnasEmpleados[][2] = {
    {"ClaveEmpleado", "Clave Empleado"},   {"Nombre", "Nombre "},
    {"ApellidoPaterno", "Apellido Paterno"}, {"ApellidoMaterno", "Apellido Materno"},
    {"ClaveDepartamento", "Clave Departamento"}, {"DescripcionDepartamento", "Descripción Departamento"},
    {"ClavePuesto", "Clave Puesto"},       {"DescripcionPuesto", "Descripción Puesto"},
    {"ClaveSucursal", "Clave Sucursal"},   {"DescripcionSucursal", "Descripción Sucursal"},
    {"ClavePlan", "Clave Plan"},           {"DescripcionPlan", "Descripción Plan"}};
// Positions in gcEmpleados: tick 0, status 1, employee key 2. They depend on the order in which
// BuildControls adds the columns.
constexpr int kColSel = 0, kColClave = 2;

}  // namespace

TfraRegistroManual::TfraRegistroManual(MainState& state) : ui::Form("TfraRegistroManual"), state_(state) {
  SetCaption("Registro Manual");
  SetDefaultCloseAction(ui::CloseAction::Free);
  // BuildControls comes first because BuildArchivos adds its controls to the tabs created there.
  // Nuevo needs both done, as it writes to labels from each of them.
  BuildControls();
  BuildArchivos();
  const Settings settings;
  if (settings.Exists()) {
    // Marca chooses between the two terminal file tabs: 0 shows the HIKVISION one, any other
    // value, including the default 2, shows "Por Archivo". Without a settings file neither tab is
    // touched here.
    Marca = settings.GetInt("Marvek", "Marca", 2);
    tsPorArchivoHV->SetVisible(Marca == 0);
    tsPorArchivo->SetVisible(Marca != 0);
  }
  state_.ConnectDB();
  Nuevo();
  pcRegistro->SetActivePageIndex(0);
  // Has to follow the Marca choice, which could otherwise make the tab visible again for an
  // operator with a scope.
  if (state_.HasScope()) tsPorArchivo->SetVisible(false);
}

void TfraRegistroManual::BuildControls() {
  pcRegistro = Add<ui::PageControl>("pcRegistro");
  pcRegistro->SetStretch(true);
  tsPorDia = pcRegistro->AddPage("tsPorDia", "Por Día");
  tsPorRango = pcRegistro->AddPage("tsPorRango", "Por Rango");
  tsPorArchivo = pcRegistro->AddPage("tsPorArchivo", "Por Archivo");
  tsPorArchivoHV = pcRegistro->AddPage("tsPorArchivoHV", "Por Archivo HIKVISION");
  tsCSV = pcRegistro->AddPage("tsCSV", "Archivo CSV");
  tsMensajes = pcRegistro->AddPage("tsMensajes", "Mensajes");

  auto* empleado = tsPorDia->Add<ui::Panel>("pnlEmpleado", ui::Layout::Row);
  empleado->Add<ui::Label>("lblClave", "Clave Empleado ");
  edClaveEmpleado = empleado->Add<ui::NumberEdit>("edClaveEmpleado");
  btnSeleccionarEmpleado = empleado->Add<ui::Button>("btnSeleccionarEmpleado", "Seleccionar Empleado");
  btnFiltrarPorEmpleado = empleado->Add<ui::Button>("btnFiltrarPorEmpleado", "Filtrar por Empleado");
  lblClaveEmpleado = empleado->Add<ui::Label>("lblClaveEmpleado");
  lblNombre = empleado->Add<ui::Label>("lblNombre");
  auto* dia = tsPorDia->Add<ui::Panel>("pnlDia", ui::Layout::Row);
  lblFecha = dia->Add<ui::Label>("lblFecha");
  lblTipo = dia->Add<ui::Label>("lblTipo");
  lblPlan = dia->Add<ui::Label>("lblPlan");
  gbHorario = tsPorDia->Add<ui::GroupBox>("gbHorario", "Horario", ui::Layout::Row);
  gbRegistro = tsPorDia->Add<ui::GroupBox>("gbRegistro", "Registro", ui::Layout::Row);
  // The four slots stand for entry, exit, meal start and meal end, in the order of the arrays in
  // TraePlan.
  for (int s = 0; s < 4; ++s) {
    lblHorario[s] = gbHorario->Add<ui::Label>("lblHorario" + std::to_string(s));
    lblRegistro[s] = gbRegistro->Add<ui::Label>("lblRegistro" + std::to_string(s));
  }
  auto* generar = tsPorDia->Add<ui::GroupBox>("gbRegistrosPorGenerar", "Registros por Generar", ui::Layout::Row);
  dtFecha = generar->Add<ui::DateEdit>("dtFecha");
  dtHora = generar->Add<ui::TimeEdit>("dtHora");
  cbGenerarAsistencia = generar->Add<ui::CheckBox>("cbGenerarAsistencia", "Generar asistencia del día");
  btnAplicar = generar->Add<ui::Button>("btnAplicar", "Aplicar");
  cxChecadas = tsPorDia->Add<ui::Grid>("cxChecadas");
  cxChecadas->AddColumn(Columna("Fecha", "Fecha ", ui::ColumnKind::Date));
  cxChecadas->AddColumn(Columna("Hora", "Hora", ui::ColumnKind::Time));
  cxChecadas->AddColumn(Columna("DescripcionTipoChecada", "Tipo Checada"));
  cxChecadas->AddColumn(Columna("NumChecada", "Núm. Checada", ui::ColumnKind::Number));
  cxChecadas->AddColumn(Columna("Status", "Status"));

  auto* rango = tsPorRango->Add<ui::Panel>("pnlRango", ui::Layout::Row);
  btnFiltrar = rango->Add<ui::Button>("btnFiltrar", "Filtrar");
  btnRefresh = rango->Add<ui::Button>("btnRefresh", "Refrescar");
  cxSel = rango->Add<ui::CheckBox>("cxSel", "Sel");
  dtFechaRango = rango->Add<ui::DateEdit>("dtFechaRango");
  dtHoraRango = rango->Add<ui::TimeEdit>("dtHoraRango");
  btnGeneraRegistros = rango->Add<ui::Button>("btnGeneraRegistros", "Genera los registros");
  gcEmpleados = tsPorRango->Add<ui::Grid>("gcEmpleados");
  // The tick, the status and then the employee columns must be added in this order, because
  // kColSel and kColClave address the cells by number.
  ui::Column sel = Columna("Sel", "Sel", ui::ColumnKind::Tick);
  sel.editable = true;
  sel.width = 40;
  gcEmpleados->AddColumn(sel);
  ui::Column status = Columna("columnStatus", "Status");
  status.width = 60;
  gcEmpleados->AddColumn(status);
  for (const auto& c : kColumnasEmpleados) gcEmpleados->AddColumn(Columna(c[0], c[1]));
  cxChecadasRango = tsPorRango->Add<ui::Grid>("cxChecadasRango");
  cxChecadasRango->AddColumn(Columna("Fecha", "Fecha ", ui::ColumnKind::Date));
  cxChecadasRango->AddColumn(Columna("Hora", "Hora", ui::ColumnKind::Time));
  cxChecadasRango->AddColumn(Columna("DescripcionTipoChecada", "Tipo Checada"));
  cxChecadasRango->AddColumn(Columna("ID", "Clave Empleado", ui::ColumnKind::Number));
  cxChecadasRango->AddColumn(Columna("Nombre", "Nombre"));
  cxChecadasRango->AddColumn(Columna("NumChecada", "Núm. Checada", ui::ColumnKind::Number));
  mmMensajes = tsMensajes->Add<ui::Memo>("mmMensajes");
  mmMensajes->SetReadOnly(true);

  grupoEmpleado = {edClaveEmpleado, btnSeleccionarEmpleado, lblClaveEmpleado, lblNombre};
  grupoEmpleado.OnLookup([this](int clave) { return TraeEmpleado(clave); });
  btnSeleccionarEmpleado->OnClick = [this] { btnSeleccionarEmpleadoClick(); };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  dtFecha->OnChange = [this] {
    TraePlan();
    OpenDataChecadas();
  };
  btnAplicar->OnClick = [this] { btnAplicarClick(); };
  btnFiltrar->OnClick = [this] { btnFiltrarClick(); };
  btnRefresh->OnClick = [this] {
    if (state_.ConnectDB()) OpenDataEmpleados();
  };
  // Copies the box to the tick of each row, overwriting individual choices. Seleccionados reads
  // those cells, not this box.
  cxSel->OnChange = [this] {
    for (int r = 0; r < gcEmpleados->RowCount(); ++r) gcEmpleados->SetCell(r, kColSel, cxSel->Checked());
  };
  dtFechaRango->OnChange = [this] { OpenDataChecadasRango(); };
  btnGeneraRegistros->OnClick = [this] { btnGeneraRegistrosClick(); };
}

void TfraRegistroManual::BuildArchivos() {
  // Describes one file tab. The labels are given as addresses of the members because they do not
  // exist yet when the table is built; the loop creates them and stores the pointers through these
  // fields.
  struct Pestana {
    ui::TabSheet* tab;
    const char* nombre;
    ui::Label** archivo;
    ui::Label** status;
    // Picks the file filter, and makes SeleccionaArchivo show the chosen file in cxGridCSV.
    bool csv;
    std::function<void()> lee;
  };
  const Pestana pestanas[] = {
      {tsPorArchivo, "Checadas", &lblArchivoChecadas, &lblStatusChecadas, false, [this] { LeeArchivoChecadas(); }},
      {tsPorArchivoHV, "ChecadasHV", &lblArchivoChecadasHV, &lblStatusChecadasHV, true, [this] { LeeArchivoHV(); }},
      {tsCSV, "ChecadasCSV", &lblArchivoChecadasCSV, &lblStatusChecadasCSV, true, [this] { LeeArchivoCSV(); }},
  };
  for (const Pestana& p : pestanas) {
    auto* fila = p.tab->Add<ui::Panel>(std::string("pnl") + p.nombre, ui::Layout::Row);
    auto* elegir = fila->Add<ui::Button>(std::string("btnSeleccionar") + p.nombre, "Seleccionar Archivo");
    auto* leer = fila->Add<ui::Button>(std::string("btnLeer") + p.nombre, "Leer registros del archivo");
    *p.archivo = fila->Add<ui::Label>(std::string("lblArchivo") + p.nombre);
    *p.status = p.tab->Add<ui::Label>(std::string("lblStatus") + p.nombre);
    // The click handlers run long after this method has returned, when the local table is gone.
    // The label pointer and the flag are therefore copied and captured by value, never through p.
    ui::Label* label = *p.archivo;
    const bool csv = p.csv;
    elegir->OnClick = [this, label, csv] { SeleccionaArchivo(*label, csv); };
    leer->OnClick = p.lee;
  }
  cxGridHV = tsPorArchivoHV->Add<ui::Grid>("cxGridHV");
  cxGridHV->AddColumn(Columna("ClaveEmpleado", "Clave Empleado", ui::ColumnKind::Number));
  cxGridHV->AddColumn(Columna("NombreTerminal", "Nombre Terminal"));
  cxGridHV->AddColumn(Columna("FechaHora", "Fecha y Hora"));
  auto* formato = tsCSV->Add<ui::Panel>("pnlFormatoCSV", ui::Layout::Row);
  cbFormatoCVS = formato->Add<ui::ComboBox>("cbFormatoCVS", std::vector<std::string>{"Dahua", "Hikvision"});
  formato->Add<ui::Label>("lblColumnaID", "Columna ID ");
  edColumnaID = formato->Add<ui::NumberEdit>("edColumnaID", 4);
  edColumnaID->SetRange(1, 1000);
  formato->Add<ui::Label>("lblColumnaFecha", "Columna Fecha ");
  edColumnaFecha = formato->Add<ui::NumberEdit>("edColumnaFecha", 1);
  edColumnaFecha->SetRange(1, 1000);
  lblFormatoFecha = formato->Add<ui::Label>("lblFormatoFecha", "yyyy-mm-dd hh:mm:ss");
  cxGridCSV = tsCSV->Add<ui::Grid>("cxGridCSV");
  // The index is set before OnChange is attached, so the first selection cannot run the handler.
  // The edits already start with the Dahua columns, 4 for the ID and 1 for the date.
  cbFormatoCVS->SetItemIndex(0);
  cbFormatoCVS->OnChange = [this] { cbFormatoCVSChange(); };
}

// Returns the window to "no employee chosen". Emptying lblClaveEmpleado before the dates are set
// makes ClaveEmpleado() return 0, so TraePlan and OpenDataChecadas leave early should the date
// change reach them. The employee list of the range tab keeps its rows and ticks.
void TfraRegistroManual::Nuevo() {
  for (ui::Label* l : {lblClaveEmpleado, lblNombre, lblTipo, lblPlan, lblArchivoChecadas, lblArchivoChecadasHV,
                       lblArchivoChecadasCSV})
    l->SetCaption("");
  for (int s = 0; s < 4; ++s) {
    lblHorario[s]->SetCaption("");
    lblRegistro[s]->SetCaption("");
  }
  const DateTime now = Now();
  lblFecha->SetCaption(DiaTexto(now));
  dtFecha->SetDate(ToUiDate(now));
  dtFechaRango->SetDate(ToUiDate(now));
  dtHora->SetTime(ToUiTime(now));
  dtHoraRango->SetTime(ToUiTime(now));
  Filter = {};
  mmMensajes->SetText("");
  Entrada = Salida = EntradaComida = SalidaComida = now;
  lTipo = 0;
  edClaveEmpleado->SetValue(0);
  cxChecadas->ClearRows();
}

// The label, not the edit box, holds the current employee: TraeEmpleado fills it only after the
// key was accepted, so a number merely typed does not count. An empty label gives 0, which means
// none.
int TfraRegistroManual::ClaveEmpleado() const { return ToIntDef(lblClaveEmpleado->Caption(), 0); }

// Adds only the hour and the minute to midnight of the chosen day, so the seconds are zero.
// Applying 14:35 twice gives the same instant, 14:35:00, which the ExisteChecada test can then
// recognise.
DateTime TfraRegistroManual::Momento(const ui::DateEdit& fecha, const ui::TimeEdit& hora) const {
  const ui::Time t = hora.Time();
  return FromUiDate(fecha.Date()).DatePart().AddHours(t.hour).AddMinutes(t.minute);
}

// Makes a key the current employee and returns true only when it was read and accepted. The
// rejection and the name are collected in locals first, so a failed read leaves the window as it
// was.
bool TfraRegistroManual::TraeEmpleado(int AClaveEmpleado) {
  if (!state_.ConnectDB()) return false;
  std::optional<std::string> rechazo;
  std::string nombre;
  const bool leido = Lectura(state_, "Consultar Registros", "Error al leer la tabla", [&] {
    AlcanceChecadas alcance(state_.Session(), employees::OperatorScope::Of(state_));
    rechazo = alcance.Rechazo(AClaveEmpleado);
    employees::SqlCommand q(
        "Select Nombre, ApellidoPaterno, ApellidoMaterno From Empleados Where ClaveEmpleado = :ClaveEmpleado");
    q.Bind("ClaveEmpleado", AClaveEmpleado);
    for (const auto& r : q.Rows(state_.Session()))
      nombre = Trim(ui::ValueText(r[0]) + " " + ui::ValueText(r[1]) + " " + ui::ValueText(r[2]));
  });
  if (!leido) return false;
  // rfind with position 0 can match only at the start, so it is a prefix test. The wording that
  // Rechazo returns thus decides whether the window is reset; changing that text changes the
  // behaviour here.
  if (rechazo) {
    InfoBox(*rechazo);
    // Outside the scope the window starts over; an unknown key changes nothing.
    if (rechazo->rfind("Usted", 0) == 0) Nuevo();
    return false;
  }
  edClaveEmpleado->SetValue(AClaveEmpleado);
  // Must be set before the two calls below, since both take the employee from this label through
  // ClaveEmpleado().
  lblClaveEmpleado->SetCaption(std::to_string(AClaveEmpleado));
  lblNombre->SetCaption(nombre);
  TraePlan();
  OpenDataChecadas();
  return true;
}

// Loads the schedule of the chosen day into the labels and into lTipo, Entrada, Salida,
// EntradaComida and SalidaComida, which OpenDataChecadas and btnAplicarClick use later. With no
// employee only the date caption is updated.
void TfraRegistroManual::TraePlan() {
  const DateTime dia = FromUiDate(dtFecha->Date()).DatePart();
  lblFecha->SetCaption("  " + DiaTexto(dia));
  const int clave = ClaveEmpleado();
  if (clave == 0) return;
  // Everything is hidden and emptied before the read, so the early returns further down cannot
  // leave the hours of the previous employee or day on screen.
  gbHorario->SetVisible(false);
  gbRegistro->SetVisible(false);
  lblTipo->SetCaption("");
  lblPlan->SetCaption("");
  for (int s = 0; s < 4; ++s) {
    lblHorario[s]->SetCaption("");
    lblRegistro[s]->SetCaption("");
  }
  std::vector<FilaAjuste> filas;
  int plan = 0;
  Lectura(state_, "Consultar Registros", "Error al leer la tabla", [&] {
    plan = LeePlanEmpleado(state_.Session(), clave);
    filas = LeeHorariosDia(state_.Session(), clave, plan, dia, false);
  });
  if (filas.empty()) {
    lblTipo->SetCaption("Sin Plan de Asistencia");
    lTipo = tipo_horario::kSinHorario;
    cbGenerarAsistencia->SetVisible(true);
    return;
  }
  const THorario& h = filas.front().h;
  lTipo = h.TipoInt;
  // A day can be generated only from a single schedule row. With two or more the box is also
  // unticked, because btnAplicarClick reads its state even while it is hidden.
  cbGenerarAsistencia->SetVisible(filas.size() < 2);
  if (filas.size() >= 2) cbGenerarAsistencia->SetChecked(false);
  const char* textos[] = {"  Horario Normal: ", "  Horario Abierto: ", "  Horario Control de Asistencia: ",
                          "  Horario Descanso: "};
  // lTipo indexes textos directly, so the test keeps it between 0 and 3. Any other type leaves the
  // caption empty, as set above.
  if (lTipo >= 0 && lTipo <= 3)
    lblTipo->SetCaption(textos[lTipo] + std::to_string(h.ClaveHorario) + " " + h.DescripcionHorario);
  lblPlan->SetCaption("  Plan: " + std::to_string(plan));
  // The other types leave the four hour members at their earlier values. Code that uses them must
  // therefore test lTipo for kNormal first, as OpenDataChecadas and btnAplicarClick do.
  if (lTipo != tipo_horario::kNormal) return;
  Entrada = dia.WithTimeOf(h.Entrada);
  // Puts a time on the next day when its hour is smaller than the entry hour. With entry at 22:00,
  // an exit at 06:00 falls on the following day because 6 < 22, while 23:00 stays on the same day.
  // Only hours are compared, not minutes.
  auto siguiente = [&](const DateTime& hora) {
    const DateTime t = dia.WithTimeOf(hora);
    return hora.Hour() < h.Entrada.Hour() ? t.AddDays(1) : t;
  };
  Salida = siguiente(h.Salida);
  EntradaComida = siguiente(h.EntradaComida);
  SalidaComida = siguiente(h.SalidaComida);
  // These three arrays run in parallel with each other and with the label arrays, so the order
  // must be the same in all of them.
  const DateTime* horas[] = {&Entrada, &Salida, &EntradaComida, &SalidaComida};
  const DateTime* registros[] = {&h.RegistroEntrada, &h.RegistroSalida, &h.RegistroEntradaComida,
                                 &h.RegistroSalidaComida};
  const char status[] = {h.StatusEntrada, h.StatusSalida, h.StatusEntradaComida, h.StatusSalidaComida};
  for (int s = 0; s < 4; ++s) {
    lblHorario[s]->SetCaption(HoraTexto(*horas[s]));
    // The recorded time is shown only for a slot marked as registered; the others keep the empty
    // caption set above.
    if (status[s] == kStatusRegistrado) lblRegistro[s]->SetCaption(HoraTexto(*registros[s]));
  }
  gbHorario->SetVisible(true);
  gbRegistro->SetVisible(true);
}

void TfraRegistroManual::OpenDataChecadas() {
  const int clave = ClaveEmpleado();
  if (clave == 0) return;
  const DateTime dia = FromUiDate(dtFecha->Date()).DatePart();
  // A night shift ends on the next calendar day, so that day's punches are read too. An entry at
  // 22:00 and an exit at 06:00 give 6 < 22, and both days are listed. The type is tested first
  // because the hours are current only for a normal schedule.
  const bool nocturno = lTipo == tipo_horario::kNormal && Salida.Hour() < Entrada.Hour();
  std::vector<ChecadaAjuste> lista;
  if (!Lectura(state_, "Consultar Registros", "Error al leer la tabla", [&] {
        lista = LeeChecadasDia(state_.Session(), clave, dia);
        if (nocturno)
          for (auto& c : LeeChecadasDia(state_.Session(), clave, dia.AddDays(1))) lista.push_back(c);
      }))
    Mensaje("Consultar Registros|Error al leer la tabla|Error: |");
  // Runs after a failed read as well, so punches of the previous employee or day do not stay in
  // the grid.
  cxChecadas->ClearRows();
  for (const ChecadaAjuste& c : lista)
    cxChecadas->AddRow({ToUiDate(c.Fecha), ToUiTime(c.Fecha), c.DescripcionTipoChecada,
                        static_cast<long long>(c.NumChecada), c.Status});
}

void TfraRegistroManual::btnAplicarClick() {
  // ClaveEmpleado() reads the label, so a key still pending in the edit box has to be settled
  // before the next line. A false result ends the click with nothing stored.
  if (!grupoEmpleado.ConfirmPending()) return;
  const int clave = ClaveEmpleado();
  const DateTime checada = Momento(*dtFecha, *dtHora);
  if (clave == 0) {
    // No employee chosen: nothing to register.
    InfoBox("Seleccione un empleado");
    return;
  }
  if (!state_.ConnectDB()) return;
  CalculaAsistencia engine(state_.Session());
  TRecordTerminal terminal = TerminalDe("Registro Manual", "Registro Manual", "Registro Manual");
  // The single punch is the general case. The whole day is generated only when the schedule is
  // normal and the box is ticked, since only then are there four hours to take.
  if (lTipo != tipo_horario::kNormal || !cbGenerarAsistencia->Checked()) {
    if (engine.ExisteChecada(clave, checada)) {
      InfoBox("Ya existe un registro igual");
      return;
    }
    // A punch the engine refused (logged there) stored nothing to audit.
    if (engine.RegistraChecada(clave, terminal, checada, origen::kManual))
      state_.RegBitacora(kConceptoRegistroManual, "Empleado: " + std::to_string(clave));
  } else {
    // Only the date of the chosen moment counts here; the time in dtHora is ignored and the hours
    // come from the schedule.
    const DateTime dia = checada.DatePart();
    const DateTime entrada = dia.WithTimeOf(Entrada);
    std::vector<DateTime> punches{entrada};
    // The stored members may already lie on the next day, so only their time is taken and the date
    // is worked out again from the entry. With entry 22:00, meal 02:00 to 03:00 and exit 06:00,
    // these three are earlier than 22:00 and move one day on. A time equal to the entry stays on
    // the same day.
    for (const DateTime* t : {&EntradaComida, &SalidaComida, &Salida}) {
      const DateTime p = dia.WithTimeOf(*t);
      punches.push_back(entrada > p ? p.AddDays(1) : p);
    }
    bool guardada = false;
    // RegistraChecada must stand to the left of ||. The other way round, the first stored punch
    // would make guardada true and short-circuiting would skip the remaining ones. Punches that
    // already exist are passed over, so a partly registered day is completed.
    for (const DateTime& p : punches)
      if (!engine.ExisteChecada(clave, p)) guardada = engine.RegistraChecada(clave, terminal, p, origen::kManual) || guardada;
    if (guardada) state_.RegBitacora(kConceptoRegistroManual, "Asistencia del Día: " + std::to_string(clave));
  }
  // Reloads in this order, so the recorded hours and the list include what was just stored.
  TraePlan();
  OpenDataChecadas();
}

void TfraRegistroManual::btnSeleccionarEmpleadoClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarEmpleados>(state_), "RegistroManual", *this,
                        btnSeleccionarEmpleado);
}

void TfraRegistroManual::btnFiltrarPorEmpleadoClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "RegistroManual", *this);
}

void TfraRegistroManual::btnFiltrarClick() {
  employees::FiltrarEmpleados(state_, "RegistroManual", *this, btnFiltrar);
  if (state_.ConnectDB()) OpenDataEmpleados();
}

bool TfraRegistroManual::OpenDataEmpleados() {
  // The Coalesce calls around the name parts matter: in SQL a null part makes the whole
  // concatenation null, and Like would then drop the employee. The left joins keep employees
  // without a department, position, branch or plan. E.Status is last so that it can be taken off
  // the end of the row.
  employees::SqlCommand q(
      "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.ClaveDepartamento, "
      "Coalesce(D.DescripcionDepartamento, 'Sin Departamento'), E.ClavePuesto, Coalesce(P.DescripcionPuesto, 'Sin "
      "Puesto'), E.ClaveSucursal, Coalesce(S.DescripcionSucursal, 'Sin Sucursal'), E.ClavePlan, "
      "Coalesce(M.DescripcionPlan, 'Sin Plan de Asistencia'), E.Status From Empleados E Left Join Departamentos D On "
      "D.ClaveDepartamento = E.ClaveDepartamento Left Join Puestos P On P.ClavePuesto = E.ClavePuesto Left Join "
      "Sucursales S On S.ClaveSucursal = E.ClaveSucursal Left Join PlanAsistenciaMaestro M On M.ClavePlan = "
      "E.ClavePlan Where (Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
      "Coalesce(E.ApellidoMaterno, '')) Like :Nombre And E.Status = :Status");
  // The pattern is a prefix of the full name: "Mar" becomes "Mar%". An empty filter gives "%",
  // which matches any name.
  q.Bind("Nombre", Trim(Filter.fNombre) + "%").Bind("Status", Filter.fStatus);
  // Adds its conditions to the open Where clause, so it has to come before the Order By text.
  AgregaRangoPlanYAlcance(q, Filter, employees::OperatorScope::Of(state_));
  q << " Order By E.ClaveEmpleado";
  std::vector<employees::DbRow> rows;
  if (!Lectura(state_, "Consultar Registros", "Error al leer la tabla", [&] { rows = q.Rows(state_.Session()); })) {
    Mensaje("Consultar Registros|Error al leer la tabla|Error: |");
    return false;
  }
  gcEmpleados->ClearRows();
  const char* status[] = {"Alta", "Baja Temporal", "Baja"};
  // Turns a query row into a grid row: the status code leaves the end and returns as text in
  // front, then the tick goes before it. A row (15, ..., 0) becomes (false, "Alta", 15, ...),
  // which puts the key at kColClave. A code outside 0 to 2 gives an empty text.
  for (auto& r : rows) {
    const long long s = ui::ValueToInt(r.back());
    r.pop_back();
    r.insert(r.begin(), ui::Value(std::string(s >= 0 && s <= 2 ? status[s] : "")));
    r.insert(r.begin(), ui::Value(false));
    gcEmpleados->AddRow(std::move(r));
  }
  return true;
}

std::vector<int> TfraRegistroManual::Seleccionados() const {
  std::vector<int> claves;
  // get_if checks the type first because std::get throws on a cell that holds something other than
  // a bool; such a cell counts as not ticked.
  for (int r = 0; r < gcEmpleados->RowCount(); ++r)
    if (std::get_if<bool>(&gcEmpleados->Cell(r, kColSel)) && std::get<bool>(gcEmpleados->Cell(r, kColSel)))
      claves.push_back(static_cast<int>(ui::ValueToInt(gcEmpleados->Cell(r, kColClave))));
  return claves;
}

void TfraRegistroManual::btnGeneraRegistrosClick() {
  // The moment is fixed before the loop, so changing the date or time while messages are processed
  // does not split the run between two instants.
  const DateTime checada = Momento(*dtFechaRango, *dtHoraRango);
  if (gcEmpleados->RowCount() == 0) {
    InfoBox("No hay usuarios en la DB", "Marvek Server");
    return;
  }
  if (!state_.ConnectDB()) return;
  ui::WaitCursor hourglass;
  // ProcessMessages in the loop lets clicks through, and a second click on this button would start
  // another run inside this one.
  btnGeneraRegistros->SetEnabled(false);
  CalculaAsistencia engine(state_.Session());
  AlcanceChecadas alcance(state_.Session(), employees::OperatorScope::Of(state_));
  const TRecordTerminal terminal = TerminalDe("Registro Manual", "Registro Manual", "Registro Manual");
  // The list of ticked keys is built once, before the first pass, so ticks changed during the run
  // have no effect on it.
  for (int clave : Seleccionados()) {
    ui::ProcessMessages();
    // The list is filtered by the scope; the key is checked again before the write.
    std::optional<std::string> rechazo;
    // A failed read and a rejection both skip this employee and go on with the next. After a
    // failed read rechazo is normally empty, so value_or supplies the text for the message.
    if (!Lectura(state_, "Consultar Registros", "Error al leer la tabla",
                 [&] { rechazo = alcance.Rechazo(clave); }) ||
        rechazo) {
      Mensaje(std::to_string(clave) + ": " + rechazo.value_or("Error al leer la tabla"));
      continue;
    }
    if (engine.ExisteChecada(clave, checada))
      SetMainStatus("Ya existe un registro igual");
    else
      engine.RegistraChecada(clave, terminal, checada, origen::kManual);
  }
  SetMainStatus("Fin del proceso");
  state_.RegBitacora(kConceptoRegistroManual, "Empleados Varios");
  btnGeneraRegistros->SetEnabled(true);
  OpenDataChecadasRango();
}

// Lists the punches of the range date, limited to the ticked employees. The left joins keep
// punches whose type or employee has no row of its own.
void TfraRegistroManual::OpenDataChecadasRango() {
  employees::SqlCommand q(
      "Select C.Fecha, T.DescripcionTipoChecada, C.ID, Coalesce(E.Nombre, '') || ' ' || "
      "Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, ''), C.NumChecada From Checadas C Left "
      "Join TipoChecada T On T.TipoChecada = C.TipoChecada Left Join Empleados E On E.ClaveEmpleado = C.ID Where "
      "Cast(C.Fecha as Date) = :Fecha");
  q.Bind("Fecha", FromUiDate(dtFechaRango->Date()).DatePart().ToTm());
  const std::vector<int> claves = Seleccionados();
  // Builds one numbered parameter for each key: two ticks give " And (C.ID = :ID0 Or C.ID =
  // :ID1)". The parentheses are needed because And binds tighter than Or; without them the date
  // would restrict only the first key. With no ticks no condition is added.
  for (std::size_t i = 0; i < claves.size(); ++i) {
    const std::string p = "ID" + std::to_string(i);
    q << (i == 0 ? " And (" : " Or ") << "C.ID = :" << p;
    q.Bind(p, claves[i]);
  }
  if (!claves.empty()) q << ")";
  q << " Order By C.Fecha";
  std::vector<employees::DbRow> rows;
  if (!Lectura(state_, "Consultar Registros por Rango", "Error al leer la tabla",
               [&] { rows = q.Rows(state_.Session()); }))
    Mensaje("Consultar Registros|Error al leer la tabla|Error: |");
  cxChecadasRango->ClearRows();
  for (const auto& r : rows) {
    // The timestamp is split into the date and time columns. If the value is not a Moment, both
    // cells stay empty and the rest of the row is still shown.
    const auto* m = std::get_if<ui::Moment>(&r[0]);
    cxChecadasRango->AddRow({m ? ui::Value(m->date) : ui::Value(), m ? ui::Value(m->time) : ui::Value(), r[1], r[2],
                             Trim(ui::ValueText(r[3])), r[4]});
  }
}

void TfraRegistroManual::cbFormatoCVSChange() {
  // Any index other than 1 counts as Dahua, even no selection. LeeArchivoCSV decides the same way,
  // so the preset columns and the reader agree. The presets can still be edited afterwards.
  const bool dahua = cbFormatoCVS->ItemIndex() != 1;
  edColumnaID->SetValue(dahua ? 4 : 1);
  edColumnaFecha->SetValue(dahua ? 1 : 4);
  lblFormatoFecha->SetCaption(dahua ? "yyyy-mm-dd hh:mm:ss" : "dd/mm/yyyy hh:mm");
}

void TfraRegistroManual::SeleccionaArchivo(ui::Label& label, bool csv) {
  // Emptied before the dialog opens, so cancelling leaves no file chosen and ArchivoValido will
  // ask for one.
  label.SetCaption("");
  ui::FileFilter filtro;
  filtro.description = csv ? "*.csv" : "Checadas.dat";
  filtro.patterns.push_back(csv ? "*.csv" : "*.dat");
  const auto path = ui::OpenFileDialog("Seleccionar Archivo", {filtro});
  if (!path) return;
  label.SetCaption(*path);
  if (!csv) return;
  // The CSV file is shown as it stands in the grid of the "Archivo CSV" tab.
  std::ifstream in(*path);
  // Clear rather than ClearRows, because the columns come from the first line of each file and
  // those of the last file must go too. A file without a first line leaves the grid empty.
  cxGridCSV->Clear();
  std::string linea;
  if (!std::getline(in, linea)) return;
  for (const std::string& c : CamposCsv(Trim(linea))) cxGridCSV->AddColumn(Columna(c.c_str(), c.c_str()));
  while (std::getline(in, linea)) {
    std::vector<ui::Value> fila;
    for (const std::string& c : CamposCsv(Trim(linea))) fila.emplace_back(c);
    cxGridCSV->AddRow(std::move(fila));
  }
}

// Returns the trimmed path, or nullopt after telling the user why, so callers simply leave.
// Existence is tested here, when the file is about to be read, because it may have gone since it
// was chosen.
std::optional<std::string> TfraRegistroManual::ArchivoValido(const ui::Label& label, bool csv) {
  const std::string path = Trim(label.Caption());
  if (path.empty()) {
    InfoBox("Seleccione un archivo válido");
    return std::nullopt;
  }
  if (csv && path.find("csv") == std::string::npos) {
    InfoBox("Esta opción solo acepta formato CSV");
    return std::nullopt;
  }
  if (!std::filesystem::exists(path)) {
    InfoBox("¡El archivo " + path + " no existe!");
    return std::nullopt;
  }
  return path;
}

// Common end of the three file imports: registers the records already read, then reports and
// audits the run. cierre supplies the wording that differs between the tabs, and gets the counts
// because they are known only after the registration.
void TfraRegistroManual::Importa(const std::string& path, const LecturaArchivo& lectura, TRecordTerminal terminal,
                                 bool estacionDelArchivo, ui::Label& status,
                                 const std::function<Cierre(int tomados, int ya)>& cierre) {
  if (!state_.ConnectDB()) return;
  for (const std::string& l : lectura.omitidos) Mensaje(l);
  ResultadoImportacion r;
  try {
    CalculaAsistencia engine(state_.Session());
    AlcanceChecadas alcance(state_.Session(), employees::OperatorScope::Of(state_));
    // The callback shows progress, such as "20 de 50", and processes messages so that the label is
    // repainted during a long import.
    r = RegistraImportados(engine, alcance, lectura.registros, terminal, estacionDelArchivo, [&](int hechos) {
      status.SetCaption(std::to_string(hechos) + " de " + std::to_string(lectura.registros.size()));
      ui::ProcessMessages();
    });
  } catch (const std::exception& e) {
    // The punches registered before stay; the run is reported as failed.
    RegistraError("Registro Manual", "Error al leer la tabla", schema::ErrorText(e));
    ErrorBox("No se terminó de leer el archivo " + path + ", consulte la bitácora");
    return;
  }
  for (const std::string& l : r.rechazos) Mensaje(l);
  // Called for a partial run too, since its audit text begins with fin.audit. It is not reached
  // when the import threw.
  const Cierre fin = cierre(r.tomados, r.yaEstaban);
  // Only a read that stopped or a rejected punch makes the run partial. With 90 punches registered
  // and 10 already there the normal closing text is used; a single rejection leads to the summary
  // below.
  if (!lectura.error && r.rechazos.empty()) {
    status.SetCaption(fin.status);
    state_.RegBitacora(kConceptoRegistroManual, fin.audit);
    return;
  }
  // Not all was read or taken: say how much was, and why the rest was not.
  std::string resumen = "Se leyeron " + std::to_string(lectura.lineas) + " registros del archivo " + path + ": " +
                        std::to_string(r.registrados) + " checadas registradas, " + std::to_string(r.yaEstaban) +
                        " ya estaban, " + std::to_string(r.rechazos.size()) + " rechazadas (vea Mensajes)";
  if (lectura.error) resumen += ". La lectura se detuvo: " + *lectura.error;
  status.SetCaption(resumen);
  Mensaje(resumen);
  // The punches it did store are an operator action like any other: recorded, with what was left out.
  state_.RegBitacora(kConceptoRegistroManual, fin.audit + ", parcial: " + std::to_string(r.registrados) +
                                                  " registradas, " + std::to_string(r.yaEstaban) + " ya estaban, " +
                                                  std::to_string(r.rechazos.size()) + " rechazadas");
  ErrorBox(resumen);
}

void TfraRegistroManual::LeeArchivoChecadas() {
  const auto path = ArchivoValido(*lblArchivoChecadas, false);
  if (!path) return;
  std::ifstream in(*path);
  const LecturaArchivo lectura = LeeArchivoTerminal(in);
  const int lineas = lectura.lineas;
  // The lambda captures locals by reference, which holds because Importa calls it before
  // returning. This is the one import that passes true for estacionDelArchivo.
  Importa(*path, lectura, TerminalDe("Lectura de Archivo", "Lectura de Archivo", "Lectura de Archivo"), true,
          *lblStatusChecadas, [&](int tomados, int) {
            return Cierre{"Se procesaron " + std::to_string(tomados) + " checadas de " + std::to_string(lineas) +
                              " registros",
                          "Por Archivo"};
          });
}

void TfraRegistroManual::LeeArchivoCSV() {
  const auto path = ArchivoValido(*lblArchivoChecadasCSV, true);
  if (!path) return;
  const FormatoCsv formato = cbFormatoCVS->ItemIndex() == 1 ? FormatoCsv::Hikvision : FormatoCsv::Dahua;
  Mensaje("Leyendo Archivo CSV: \t" + *path);
  std::ifstream in(*path);
  // The column numbers come from the edit boxes, not from the format, so a file with another
  // layout can be read after adjusting them.
  const LecturaArchivo lectura = LeeArchivoCsv(in, formato, static_cast<int>(edColumnaID->IntValue()),
                                               static_cast<int>(edColumnaFecha->IntValue()));
  // The records read are written to the messages before any is registered, so they remain listed
  // there even if the import fails.
  for (const RegistroImportado& r : lectura.registros)
    Mensaje("Procesando..." + r.Checada.Format("dd/MM/yyyy HH:mm:ss") + "\t" + std::to_string(r.ClaveEmpleado) +
            "\t" + NombreFormato(formato));
  TRecordTerminal terminal = TerminalDe("Lectura de Archivo", "Dahua", NombreFormato(formato));
  terminal.Verificacion = 1;
  Importa(*path, lectura, terminal, false, *lblStatusChecadasCSV, [&](int tomados, int) {
    Mensaje("Se proceso el Archivo CSV: \t" + *path);
    return Cierre{"Se procesaron " + std::to_string(tomados) + " checadas del archivo CSV " + *path,
                  "Por Archivo CSV"};
  });
}

void TfraRegistroManual::LeeArchivoHV() {
  const auto path = ArchivoValido(*lblArchivoChecadasHV, true);
  if (!path) return;
  cxGridHV->ClearRows();
  std::ifstream in(*path);
  LecturaArchivo lectura = LeeArchivoHikvision(in);
  const int lineas = lectura.lineas;
  // Only the records inside the scope are listed as accepted.
  {
    // This pass only fills the grid. Importa creates its own AlcanceChecadas and receives the full
    // lectura, so what gets registered does not depend on the rows listed here.
    std::optional<AlcanceChecadas> alcance;
    Lectura(state_, "Consultar Registros", "Error al leer la tabla", [&] {
      alcance.emplace(state_.Session(), employees::OperatorScope::Of(state_));
      for (const RegistroImportado& r : lectura.registros)
        if (!alcance->Rechazo(r.ClaveEmpleado))
          cxGridHV->AddRow({static_cast<long long>(r.ClaveEmpleado), r.Terminal, ToUiMoment(r.Checada)});
    });
  }
  const std::string serial = "Lectura de Archivo HIKVISION";
  Importa(*path, lectura, TerminalDe(serial, serial, serial), false, *lblStatusChecadasHV, [&](int tomados, int ya) {
    return Cierre{"Se procesaron " + std::to_string(tomados) + " checadas válidas de " + std::to_string(lineas) +
                      " registros en el Archivo. " + std::to_string(ya) + " ya estaban.",
                  "Por Archivo"};
  });
}

void TfraRegistroManual::Mensaje(const std::string& line) {
  // t refers to the memo's own text. The joined string is complete before SetText replaces that
  // text, so the reference is not used afterwards. The first line gets no leading line break.
  const std::string& t = mmMensajes->Text();
  mmMensajes->SetText(t.empty() ? line : t + "\n" + line);
}

}  // namespace marvek
