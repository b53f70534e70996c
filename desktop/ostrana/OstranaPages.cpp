// The task pages of TfrmMainOstrana: their grids and queries, the selection
// boxes, the look-ups the pickers call back, the assignment runs and the log.
#include <soci/soci.h>

#include <set>

#include "Bitacora.h"
#include "Clock.h"
#include "OstranaPickers.h"
#include "Settings.h"
#include "QueryGrid.h"
#include "TfrmMainOstrana.h"
#include "Text.h"
#include "QuietClose.h"

namespace marvek::push::manager {
namespace {

constexpr const char* kQuestionTitle = "Marvek Server";
constexpr const char* kServerTitle = "Servidor ADMS";

// The rights of the main program's terminal pages that each code needs.
int RightOf(int code) {
  // Codes without a case of their own, such as TareaLeerUsuarios, TareaEnrolar and the two for
  // sending and deleting users, need right 43.
  switch (code) {
    case TareaLeerChecadas:
    case TareaLeerFotos: return 44;
    case TareaPropagarZH: return 45;
    case TareaPropagarGrupos: return 46;
    default: return 43;
  }
}

const std::vector<GridColumn> kTerminalColumns = {
    {"Estacion", "Estación"}, {"Descripcion", "Descripción"}, {"IP", "IP "}, {"Modelo", "Modelo "}, {"Serial", "Serial "}};
// Listed in the order in which kUsersSql selects them; a change to one needs the same change in
// the other.
const std::vector<GridColumn> kUserColumns = {
    {"ID", "Clave"}, {"Nombre", "Nombre "}, {"ClaveDepartamento", "Clave Departamento"}, {"Departamento", "Departamento"}};
// The condition on E.Status also drops users without an employee row, because the outer join gives
// them a null Status and null = 0 is not true.
const char* const kUsersSql =
    "Select U.ID, U.Nombre, U.ClaveDepartamento, DescripcionDepartamento as \"Departamento\"{extra} From "
    "UsuariosTerminal U Left Outer Join Empleados E ON (U.ID = E.ClaveEmpleado) Left Join Departamentos D ON "
    "(U.ClaveDepartamento = D.ClaveDepartamento) Where E.Status = 0 Order By E.ClaveEmpleado ";
// "not like" is not true for a null IP either, so a terminal without an address is left out
// together with the USB ones.
const char* const kTerminalsSql =
    "Select Estacion, Descripcion, IP, Modelo, Serial From Terminales Where ADMS = 1 and IP not like '%USB%' "
    "Order By Estacion";

// The 7 is the length of the mark "{extra}". A text put in its place must begin with a comma, as
// ", MultiBioVersion" does; an empty one leaves the four basic columns.
std::string UsersSql(const std::string& extra) {
  std::string sql = kUsersSql;
  sql.replace(sql.find("{extra}"), 7, extra);
  return sql;
}

// The HH:MM-HH:MM block of day d (0 = Sunday) of a time-zone string, by the database's substring.
std::string DayColumnSql(int d) {
  // Each day takes eight characters, and SQL counts them from 1. For Monday, d = 1, the parts
  // start at 9, 11, 13 and 15, so "08001700" in that place becomes 08:00-17:00.
  auto part = [d](int from) { return "substring(ZH from " + std::to_string(8 * d + from) + " for 2)"; };
  return part(1) + " || ':' || " + part(3) + " || '-' || " + part(5) + " || ':' || " + part(7);
}

DateTime FromEdits(const ui::Date& d, const ui::Time& t) {
  return DateTime::FromParts(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

ui::Date ToDate(const DateTime& t) { return {t.Year(), t.Month(), t.Day()}; }

}  // namespace

// Gives a page its tick box and grid, and wires both. The grid is returned and the box comes back
// through the reference, so the caller's member is filled before the handlers can run. The state
// of the box also has to match the ticked argument that LoadGrid later gets for this grid.
ui::Grid* TfrmMainOstrana::SelectableGrid(ui::Control& parent, const std::string& name, ui::CheckBox*& box,
                                          bool ticked) {
  box = parent.Add<ui::CheckBox>("chkSel" + name, "Sel");
  box->SetChecked(ticked);
  ui::Grid* grid = parent.Add<ui::Grid>("grd" + name);
  grid->SetStretch(true);
  // Only clicks in column 0, the tick column, change anything. A negative row stands for no data
  // row: it is turned into row 0 when the grid has rows, and stays -1 when it is empty.
  grid->OnCellClick = [grid](int row, int column) {
    if (column == 0) FlipTick(*grid, row >= 0 ? row : (grid->RowCount() > 0 ? 0 : -1));
  };
  // The handler captures this copy of the pointer, so it does not depend on the member that box
  // refers to.
  ui::CheckBox* check = box;
  box->OnClick = [grid, check] {
    // Pending events are handled first, and the box is read after that, so the rows follow its
    // state at that moment.
    ui::ProcessMessages();
    TickAll(*grid, check->Checked());
  };
  return grid;
}

// The two handlers are connected last because FormActivate and ReloadShownPage use grids and date
// boxes of all these pages, which must exist by then.
void TfrmMainOstrana::BuildTaskPages() {
  BuildReadPages();
  BuildPropagationPages();
  BuildEnrollPage();
  BuildLogPage();
  OnActivate = [this] { FormActivate(); };
  pgcPrincipal->OnChange = [this] { ReloadShownPage(); };
}

void TfrmMainOstrana::BuildReadPages() {
  tsLecturaRegistros = pgcPrincipal->AddPage("tsLecturaRegistros", "Lectura de Registros");
  ui::Panel* bar = tsLecturaRegistros->Add<ui::Panel>("pnlLectura", ui::Layout::Row);
  bar->Add<ui::Label>("lblTipo", "Tipo: ");
  cbTipo = bar->Add<ui::ComboBox>("cbTipo", std::vector<std::string>{"Rango", "Nuevos", "Todos"});
  // The position in the list serves as the kind itself, here, in OnChange and in CurrentRange. The
  // entries therefore have to keep the order of the Kind values.
  cbTipo->SetItemIndex(KindRango);
  bar->Add<ui::Label>("lblDel", "Del  ");
  dtDel = bar->Add<ui::DateEdit>("dtDel");
  tmDel = bar->Add<ui::TimeEdit>("tmDel");
  bar->Add<ui::Label>("lblAl", "al ");
  dtAl = bar->Add<ui::DateEdit>("dtAl");
  tmAl = bar->Add<ui::TimeEdit>("tmAl");
  btnRefrescarTerminales = bar->Add<ui::Button>("btnRefrescarTerminales", "Refrescar");
  btnChecadas = bar->Add<ui::Button>("btnChecadas", "Checadas");
  btnFotos = bar->Add<ui::Button>("btnFotos", "Fotos");
  grdTerminales = SelectableGrid(*tsLecturaRegistros, "Terminales", chkSelTerminales, false);
  // LoadPushTerminals finds the status column by the name "TareaADMS", so renaming it here means
  // renaming it there. The columns follow the order of that method's select.
  DefineColumns(*grdTerminales, true,
                {{"Estacion", "Estación"}, {"Descripcion", "Descripción"}, {"TareaADMS", "Status"},
                 {"UltimaTarea", "Último Evento"}, {"TareaFechaINI", "Fecha Inicial"}, {"TareaFechaFIN", "Fecha Final"},
                 {"IP", "IP "}, {"Port", "Puerto"}, {"Modelo", "Modelo "}, {"Serial", "Serial "},
                 {"Pushver", "Versión ADMS"}});
  // The dates matter to the operator for a range alone, so they are hidden for the other kinds;
  // CurrentRange still passes their values on. The casts give the list one common type, which the
  // loop over different controls needs.
  cbTipo->OnChange = [this] {
    const bool range = cbTipo->ItemIndex() == KindRango;
    for (ui::Control* c : {static_cast<ui::Control*>(dtDel), static_cast<ui::Control*>(tmDel),
                           static_cast<ui::Control*>(dtAl), static_cast<ui::Control*>(tmAl)})
      c->SetVisible(range);
  };
  // Reload and not LoadGrids, because it also clears the mark of a failed connection and so tries
  // to connect again.
  btnRefrescarTerminales->OnClick = [this] { Reload(); };
  btnChecadas->OnClick = [this] { btnChecadasClick(); };
  btnFotos->OnClick = [this] { btnFotosClick(); };

  tsLeerUsuarios = pgcPrincipal->AddPage("tsLeerUsuarios", "Leer datos de Usuarios");
  ui::Panel* chosen = tsLeerUsuarios->Add<ui::Panel>("pnlEstacion", ui::Layout::Row);
  btnSeleccionarEstacion = chosen->Add<ui::Button>("btnSeleccionarEstacion", "...");
  btnSeleccionarEstacion->SetHint("Guardar");
  lblEstacion = chosen->Add<ui::Label>("lblEstacion");
  lblDescripcion = chosen->Add<ui::Label>("lblDescripcion");
  lblModelo = chosen->Add<ui::Label>("lblModelo");
  lblSerial = chosen->Add<ui::Label>("lblSerial");
  ui::Panel* ids = tsLeerUsuarios->Add<ui::Panel>("pnlRango", ui::Layout::Row);
  ids->Add<ui::Label>("lblIdDel", "Generar rango del  ");
  edIdDel = ids->Add<ui::NumberEdit>("edIdDel", 1);
  ids->Add<ui::Label>("lblIdAl", "al");
  edIdAl = ids->Add<ui::NumberEdit>("edIdAl", 100);
  // 2147483647 is the largest 32-bit int, so an id typed here still fits the int that the other
  // ids use. Without decimals the edit holds whole numbers.
  for (ui::NumberEdit* e : {edIdDel, edIdAl}) {
    e->SetDecimals(0);
    e->SetRange(1, 2147483647);
  }
  btnGenerarRango = ids->Add<ui::Button>("btnGenerarRango");
  btnGenerarRango->SetHint("Generar Rango");
  btnAgregarIDs = ids->Add<ui::Button>("btnAgregarIDs");
  btnAgregarIDs->SetHint("Agrega IDs seleccionados a la lista");
  btnRefrescarUsuariosTerminal = ids->Add<ui::Button>("btnRefrescarUsuariosTerminal", "Refrescar");
  btnIniciarLectura = ids->Add<ui::Button>("btnIniciarLectura", "Iniciar lectura");
  btnIniciarLectura->SetHint("Inicia Lectura de los ID de la Lista");
  memIDs = tsLeerUsuarios->Add<ui::Memo>("memIDs");
  // Users start ticked and terminals unticked: the operator has to choose where a run goes, but by
  // default it takes every user listed.
  grdUsuariosTerminal = SelectableGrid(*tsLeerUsuarios, "UsuariosTerminal", chkSelUsuariosTerminal, true);
  DefineColumns(*grdUsuariosTerminal, true, kUserColumns);
  btnSeleccionarEstacion->OnClick = [this] {
    // Without a connection the picker gets a null session. It is a local object, kept alive by
    // ShowModal until the operator closes it, and it reports the choice through TraeEstacion.
    TfrmSeleccionarEstacionesADMS picker(ConnectDB() ? &state_.Session() : nullptr,
                                         [this](int estacion) { TraeEstacion(estacion); });
    picker.PlaceBelow(*btnSeleccionarEstacion);
    picker.ShowModal();
  };
  btnGenerarRango->OnClick = [this] { btnGenerarRangoClick(); };
  btnAgregarIDs->OnClick = [this] { btnAgregarIDsClick(); };
  btnRefrescarUsuariosTerminal->OnClick = [this] { Reload(); };
  btnIniciarLectura->OnClick = [this] { btnIniciarLecturaClick(); };
}

// Builds the three propagation pages from one table, since each has a grid of terminals, a grid of
// items and a tick box for each. The buttons come after the loop because they need the pages it
// creates.
void TfrmMainOstrana::BuildPropagationPages() {
  // The reference members are bound to the form's own pointers, so assigning p.page or p.items in
  // the loop fills the form's fields.
  struct PageParts {
    ui::TabSheet*& page;
    const char* name;
    const char* caption;
    ui::CheckBox*& terminalBox;
    ui::Grid*& terminals;
    ui::CheckBox*& itemBox;
    ui::Grid*& items;
    std::vector<GridColumn> itemColumns;
  };
  std::vector<GridColumn> zhColumns = {{"ClaveZH", "Clave Zona Horaria"}, {"DescripcionZH", "Descripción"}};
  // Sunday comes first, to match the seven columns that LoadGrids builds with DayColumnSql for d =
  // 0 to 6.
  for (const char* day : {"Domingo ", "Lunes ", "Martes ", "Miercoles ", "Jueves ", "Viernes ", "Sabado "})
    zhColumns.push_back({day, day});
  zhColumns.push_back({"ZH", "ZH"});
  std::vector<GridColumn> userColumns = kUserColumns;
  userColumns.push_back({"MultiBioVersion", "MultiBioVersion"});
  PageParts pages[] = {
      {tsPropagarUsuarios, "Propagar", "Propagar Usuarios", chkSelTerminalesPropagar, grdTerminalesPropagar,
       chkSelUsuariosPropagar, grdUsuariosPropagar, userColumns},
      {tsZonasHorarias, "ZH", "Zonas Horarias", chkSelTerminalesZH, grdTerminalesZH, chkSelZH, grdZH, zhColumns},
      {tsGrupos, "Grupos", "Grupos de Zonas Horarias", chkSelTerminalesGrupos, grdTerminalesGrupos, chkSelGrupos,
       grdGrupos,
       {{"ClaveGrupo", "Clave Grupo"}, {"DescripcionGrupo", "Descripción"}, {"ClaveZH1", "Zona Horaria 1"},
        {"ClaveZH2", "Zona Horaria 2"}, {"ClaveZH3", "Zona Horaria 3"}}},
  };
  for (PageParts& p : pages) {
    // The short name forms the control names: "ZH" gives the page tsZH, the grids grdTerminalesZH
    // and grdItemsZH, and the boxes chkSelTerminalesZH and chkSelItemsZH.
    p.page = pgcPrincipal->AddPage(std::string("ts") + p.name, p.caption);
    p.terminals = SelectableGrid(*p.page, std::string("Terminales") + p.name, p.terminalBox, false);
    std::vector<GridColumn> terminalColumns = kTerminalColumns;
    // True for the users page alone. Its five additional columns match the longer select that
    // LoadGrids runs for that grid; the other two pages use kTerminalsSql.
    if (p.terminals == grdTerminalesPropagar)
      for (const char* c : {"MultiBioDataSupport", "MultiBioPhotoSupport", "MultiBioVersion", "MaxMultiBioPhotoCount",
                            "MaxMultiBioDataCount"})
        terminalColumns.push_back({c, c});
    DefineColumns(*p.terminals, true, terminalColumns);
    p.items = SelectableGrid(*p.page, std::string("Items") + p.name, p.itemBox, true);
    DefineColumns(*p.items, true, p.itemColumns);
  }
  btnEnviarUsuarios = tsPropagarUsuarios->Add<ui::Button>("btnEnviarUsuarios", "Enviar");
  btnSuprimirUsuarios = tsPropagarUsuarios->Add<ui::Button>("btnSuprimirUsuarios", "Suprimir");
  btnPropagarZH = tsZonasHorarias->Add<ui::Button>("btnPropagarZH", "Propagar");
  btnPropagarGrupos = tsGrupos->Add<ui::Button>("btnPropagarGrupos", "Propagar");
  // Sending and deleting share the page's two grids; the code is what makes btnPropagarClick ask a
  // different question and queue a different task.
  btnEnviarUsuarios->OnClick = [this] { btnPropagarClick(TareaPropagarUsuarios); };
  btnSuprimirUsuarios->OnClick = [this] { btnPropagarClick(TareaSuprimirUsuarios); };
  btnPropagarZH->OnClick = [this] { btnPropagarClick(TareaPropagarZH); };
  btnPropagarGrupos->OnClick = [this] { btnPropagarClick(TareaPropagarGrupos); };
}

void TfrmMainOstrana::BuildEnrollPage() {
  tsEnroll = pgcPrincipal->AddPage("tsEnroll", "Enroll");
  ui::Panel* chosen = tsEnroll->Add<ui::Panel>("pnlEstacionEnroll", ui::Layout::Row);
  btnEstacionEnroll = chosen->Add<ui::Button>("btnEstacionEnroll", "...");
  lblEstacionEnroll = chosen->Add<ui::Label>("lblEstacionEnroll");
  lblDescripcionEnroll = chosen->Add<ui::Label>("lblDescripcionEnroll");
  lblModeloEnroll = chosen->Add<ui::Label>("lblModeloEnroll");
  lblSerialEnroll = chosen->Add<ui::Label>("lblSerialEnroll");
  ui::Panel* employee = tsEnroll->Add<ui::Panel>("pnlEmpleado", ui::Layout::Row);
  edClaveEmpleado = employee->Add<ui::NumberEdit>("edClaveEmpleado", 0);
  edClaveEmpleado->SetDecimals(0);
  btnSeleccionarEmpleado = employee->Add<ui::Button>("btnSeleccionarEmpleado");
  btnSeleccionarEmpleado->SetHint("Seleccionar Empleado");
  lblClaveEmpleado = employee->Add<ui::Label>("lblClaveEmpleado");
  lblNombreEmpleado = employee->Add<ui::Label>("lblNombreEmpleado");
  ui::Panel* kind = tsEnroll->Add<ui::Panel>("pnlTipoEnroll", ui::Layout::Row);
  kind->Add<ui::Label>("lblTipoEnroll", "Tipo  ");
  cbTipoEnroll = kind->Add<ui::ComboBox>("cbTipoEnroll", std::vector<std::string>{"Huella", "Rostro", "Tarjeta"});
  // The position is passed on to the queue as the kind of enrolment: 0 Huella, 1 Rostro, 2
  // Tarjeta. The handler below also relies on 0 being the fingerprint.
  cbTipoEnroll->SetItemIndex(0);
  lblDedo = kind->Add<ui::Label>("lblDedo", "Dedo  ");
  cbDedo = kind->Add<ui::ComboBox>(
      "cbDedo", std::vector<std::string>{"Pulgar Derecho", "Indice Derecho", "Medio Derecho", "Anular Derecho",
                                         "Meñique Derecho", "Pulgar Izquierdo", "Indice Izquierdo", "Medio Izquierdo",
                                         "Anular Izquierdo", "Meñique Izquierdo"});
  // The right index finger is offered first. The position goes to the queue as the finger number,
  // so 0 is the right thumb and 5 the left thumb, and the order of the list must stay.
  cbDedo->SetItemIndex(1);
  ui::Panel* buttons = tsEnroll->Add<ui::Panel>("pnlBotonesEnroll", ui::Layout::Row);
  btnIniciarEnroll = buttons->Add<ui::Button>("btnIniciarEnroll", "Iniciar Enroll");
  btnLeerEnrolado = buttons->Add<ui::Button>("btnLeerEnrolado", "Leer datos del Empleado Enrolado");
  // Setting the first entry above needs no call of this handler, since the finger controls are
  // left shown and that entry is the fingerprint.
  cbTipoEnroll->OnChange = [this] {
    const bool finger = cbTipoEnroll->ItemIndex() == 0;
    lblDedo->SetVisible(finger);
    cbDedo->SetVisible(finger);
  };
  btnEstacionEnroll->OnClick = [this] {
    // Same picker as on the reading page, but the choice fills this page's labels, so each page
    // keeps a terminal of its own.
    TfrmSeleccionarEstacionesADMS picker(ConnectDB() ? &state_.Session() : nullptr,
                                         [this](int estacion) { TraeEstacionEnroll(estacion); });
    picker.PlaceBelow(*btnEstacionEnroll);
    picker.ShowModal();
  };
  btnSeleccionarEmpleado->OnClick = [this] {
    TfrmSeleccionarEmpleadosADMS picker(ConnectDB() ? &state_.Session() : nullptr,
                                        [this](int clave) { TraeEmpleado(clave); });
    picker.PlaceBelow(*btnSeleccionarEmpleado);
    picker.ShowModal();
  };
  // A typed key counts once it has been looked up: the enrolment buttons read lblClaveEmpleado,
  // not this edit box.
  edClaveEmpleado->OnEnterKey = [this] { TraeEmpleado(static_cast<int>(edClaveEmpleado->Value())); };
  btnIniciarEnroll->OnClick = [this] { btnIniciarEnrollClick(); };
  btnLeerEnrolado->OnClick = [this] { btnLeerEnroladoClick(); };
}

void TfrmMainOstrana::BuildLogPage() {
  tsLogs = pgcPrincipal->AddPage("tsLogs", "Logs");
  ui::Panel* bar = tsLogs->Add<ui::Panel>("pnlLogs", ui::Layout::Row);
  bar->Add<ui::Label>("lblLogDel", "Del  ");
  dtLogDel = bar->Add<ui::DateEdit>("dtLogDel");
  bar->Add<ui::Label>("lblLogAl", "al ");
  dtLogAl = bar->Add<ui::DateEdit>("dtLogAl");
  btnRefrescarLogs = bar->Add<ui::Button>("btnRefrescarLogs", "Refrescar");
  grdLogs = tsLogs->Add<ui::Grid>("grdLogs");
  grdLogs->SetStretch(true);
  DefineColumns(*grdLogs, false,
                {{"NumLog", "Núm."}, {"Fecha", "Fecha"}, {"Estacion", "Estación"},
                 {"DescripcionTerminal", "Descripción Estación"}, {"TipoLog", "Tipo Log"},
                 {"Descripcion", "Descripción"}, {"Serial", "Serial "}, {"FromIP", "IP"},
                 {"PushVersion", "Versión ADMS"}});
  btnRefrescarLogs->OnClick = [this] {
    // Without a connection Reload connects and, on success, fills the log itself through
    // FormActivate, so the method returns here and does not load it twice.
    if (!state_.Connected()) return Reload();
    OpenDataLogs();
  };
  const ui::Date today = ToDate(Today());
  for (ui::DateEdit* d : {dtDel, dtAl, dtLogDel, dtLogAl}) d->SetDate(today);
  // The end of the range is the last second of the day, so that punches made during the end date
  // are included.
  tmAl->SetTime({23, 59, 59});
}

// The ticked argument counts for the first load alone, when the grid has no rows. Later loads tick
// by key: with 3 and 7 ticked, a reload that brings 3, 5, 7 and 9 ticks 3 and 7, and the new rows
// arrive unticked. Column 0 must be the tick and column 1 an integer key.
void TfrmMainOstrana::LoadGrid(ui::Grid& grid, const std::string& sql, bool ticked, const char* module,
                               const char* loadError, const char* callerError) {
  // Reloading keeps what the operator ticked, by the rows' keys.
  const bool first = grid.RowCount() == 0;
  // Has to be taken before LoadRows replaces the rows, or the operator's choice would be lost.
  const std::vector<int> keys = TickedKeys(grid);
  try {
    LoadRows(grid, state_.Session(), sql, first && ticked);
    if (!first) {
      const std::set<int> kept(keys.begin(), keys.end());
      for (int r = 0; r < grid.RowCount(); ++r)
        grid.SetCell(r, 0, kept.count(static_cast<int>(ui::ValueToInt(grid.Cell(r, 1)))) > 0);
    }
  } catch (const std::exception& e) {
    // No half-loaded rows remain. As the grid is now empty, the next load counts as a first one
    // and uses the default ticks again.
    grid.ClearRows();
    // Two entries are written: this one with the text of the exception, the next with the message
    // of the calling page.
    RegistraError(module, loadError, e.what());
    EscribeBitacora(BitacoraEvento({module, callerError}));
  }
}

void TfrmMainOstrana::FormActivate() {
  // Closing the failure box activates the window again: after a failed
  // connection only a refresh button tries again, or the boxes never end.
  if (connectionFailed_) return;
  if (!ConnectDB()) {
    connectionFailed_ = true;
    return;
  }
  // The user's data is fetched at the first successful activation only, while the grids and the
  // log are loaded again at each one. That is why LoadGrid has to preserve the ticks.
  if (!activated_) state_.TraeUsuario(state_.gLogin);
  activated_ = true;
  LoadGrids();
  OpenDataLogs();
}

// Clears the mark that makes FormActivate return at once, so this is the way to try again after a
// failed connection.
void TfrmMainOstrana::Reload() {
  connectionFailed_ = false;
  FormActivate();
}

void TfrmMainOstrana::LoadPushTerminals() {
  if (!state_.Connected()) return;
  LoadGrid(*grdTerminales,
           "Select Estacion, Descripcion, cast(TareaADMS as integer), UltimaTarea, TareaFechaINI, TareaFechaFIN, IP, "
           "Port, Modelo, Serial, Pushver From Terminales Where ADMS = 1 Order By Estacion",
           false, "Lectura de Registros ADMS", "Error al leer la tabla", "Error al abrir la tabla de Terminales");
  // The status column shows the words of each task code, as wide as they need.
  const int status = grdTerminales->ColumnIndex("TareaADMS");
  // The cells hold numeric codes just after a load, so this conversion may run once per load; a
  // second pass would read the words as numbers. After a failed load the grid is empty and the
  // loop does nothing.
  for (int r = 0; r < grdTerminales->RowCount(); ++r)
    grdTerminales->SetCell(r, status,
                           TaskStatusText(static_cast<int>(ui::ValueToInt(grdTerminales->Cell(r, status)))));
  grdTerminales->FitColumn(status);
}

// Changing pages does not connect: both loads return at once when there is no connection.
void TfrmMainOstrana::ReloadShownPage() {
  // The pages that show what the push server changes follow it.
  if (pgcPrincipal->ActivePage() == tsLecturaRegistros) LoadPushTerminals();
  if (pgcPrincipal->ActivePage() == tsLogs) OpenDataLogs();
}

// Fills the grids of all task pages, whichever page is shown; the log is loaded apart by
// OpenDataLogs. Each grid fails by itself, since LoadGrid catches the error, logs it and lets the
// next one load.
void TfrmMainOstrana::LoadGrids() {
  if (!state_.Connected()) return;
  LoadPushTerminals();
  LoadGrid(*grdUsuariosTerminal, UsersSql(""), true, "Servidor ADMS", "Error al leer la tabla Usuarios",
           "Error al abrir la tabla de UsuariosTerminal");
  LoadGrid(*grdTerminalesPropagar,
           "Select Estacion, Descripcion, IP, Modelo, Serial, MultiBioDataSupport, MultiBioPhotoSupport, "
           "MultiBioVersion, MaxMultiBioPhotoCount, MaxMultiBioDataCount From Terminales Where ADMS = 1 and IP not like "
           "'%USB%' "
           "Order By Estacion",
           false, "Servidor ADMS", "Error al leer la tabla Terminales", "Error al abrir la tabla de Terminales");
  // Same users as on the reading page plus MultiBioVersion, in a grid with ticks of its own.
  LoadGrid(*grdUsuariosPropagar, UsersSql(", MultiBioVersion"), true, "Servidor ADMS",
           "Error al leer la tabla Usuarios", "Error al abrir la tabla de Usuarios");
  // Both pages list the same terminals, but each grid keeps its own ticks, so a choice for the
  // time zones does not carry over to the groups.
  for (ui::Grid* g : {grdTerminalesZH, grdTerminalesGrupos})
    LoadGrid(*g, kTerminalsSql, false, "Servidor ADMS", "Error al leer la tabla Terminales",
             "Error al abrir la tabla de Terminales");
  std::string zh = "Select ClaveZH, DescripcionZH";
  // Adds the seven day columns from Sunday to Saturday; the whole string follows as the last
  // column, in the order BuildPropagationPages defines.
  for (int d = 0; d < 7; ++d) zh += ", " + DayColumnSql(d);
  zh += ", ZH From ZonasHorarias Order By ClaveZH";
  LoadGrid(*grdZH, zh, true, "Servidor ADMS", "Error al leer la tabla Zonas Horarias",
           "Error al abrir la tabla de Zonas Horarias");
  LoadGrid(*grdGrupos, "Select ClaveGrupo, DescripcionGrupo, ClaveZH1, ClaveZH2, ClaveZH3 From Grupos", true,
           "Servidor ADMS", "Error al leer la tabla de Grupos de Zonas Horarias",
           "Error al abrir la tabla de Grujpos de Zonas Horarias");
}

void TfrmMainOstrana::OpenDataLogs() {
  if (!state_.Connected()) return;
  // Both days are widened to their limits, so equal dates still cover that one day up to
  // 23:59:59.999. The limits travel as text and the query casts them to timestamps.
  const ui::Date a = dtLogDel->Date(), b = dtLogAl->Date();
  const QueryParams params = {
      {"FechaINI", DateTime::FromParts(a.year, a.month, a.day, 0, 0, 0, 1).Format("yyyy-MM-dd HH:mm:ss.zzz")},
      {"FechaFIN", DateTime::FromParts(b.year, b.month, b.day, 23, 59, 59, 999).Format("yyyy-MM-dd HH:mm:ss.zzz")}};
  try {
    // The outer join keeps log rows whose serial number belongs to no registered terminal; their
    // station and description are null.
    LoadRows(*grdLogs, state_.Session(),
             "Select L.NumLog, L.Fecha, TE.Estacion, TE.Descripcion as DescripcionTerminal, L.TipoLog, L.Descripcion, "
             "L.Serial, L.FromIP, L.PushVersion From LogAdms L Left Outer Join Terminales TE ON (L.Serial = TE.Serial) "
             "Where L.Fecha Between cast(:FechaINI as timestamp) and cast(:FechaFIN as timestamp) "
             "Order By L.NumLog desc",
             false, params);
  } catch (const std::exception& e) {
    grdLogs->ClearRows();
    RegistraError("Bitácora ADMS", "Error al leer la tabla", e.what());
    EscribeBitacora(BitacoraEvento({"Lectura de Logs ADMS", "Error al abrir la tabla de LogADMS"}));
  }
  // New rows are heard: a changed count sounds once, an unchanged reload is silent.
  if (grdLogs->RowCount() == rowLogs_) return;
  // The number of rows is compared, not their content: going from 40 to 41 sounds, while 40 other
  // rows do not. Choosing other dates or a failed load, which empties the grid, can change the
  // number as well.
  rowLogs_ = grdLogs->RowCount();
  ui::Beep();
}

// Shared by the reading and enrolment pages, which pass their own four labels. The labels are
// where the choice is kept: Chosen later reads the station and serial number back from them.
void TfrmMainOstrana::FillTerminalLabels(int estacion, ui::Label& est, ui::Label& desc, ui::Label& modelo,
                                         ui::Label& serial) {
  // Station 0 means nothing was chosen, and the labels keep what they showed before.
  if (estacion == 0) {
    ui::MessageInformation("Seleccione una Estación", "Marvek");
    return;
  }
  // Emptied before the look-up, so that a lost connection, an unknown station or an error leaves
  // no terminal chosen instead of the former one.
  for (ui::Label* l : {&est, &desc, &modelo, &serial}) l->SetCaption("");
  if (!ConnectDB()) return;
  try {
    std::string d, m, s;
    // Without an indicator SOCI throws when it fetches a null into a string; with one, a null
    // column simply becomes an empty caption.
    soci::indicator i1 = soci::i_ok, i2 = soci::i_ok, i3 = soci::i_ok;
    soci::statement st = (state_.Session().prepare << "Select Descripcion, Modelo, Serial From Terminales Where "
                                                       "Estacion = :Estacion",
                          soci::use(estacion, "Estacion"), soci::into(d, i1), soci::into(m, i2), soci::into(s, i3));
    // Declared after the statement, so it is destroyed before it on every way out of the block,
    // exceptions included.
    const QuietStatement closeOnLoss(state_.Session(), st);
    // execute(true) fetches the first row and gives false when there is none.
    if (!st.execute(true)) {
      ui::MessageInformation("La Estación " + std::to_string(estacion) + " no ha sido registrada", "Marvek");
      return;
    }
    // The station is shown only after its row was found, so a caption other than empty stands for
    // a terminal that was in the table.
    est.SetCaption(std::to_string(estacion));
    desc.SetCaption(i1 == soci::i_ok ? d : "");
    modelo.SetCaption(i2 == soci::i_ok ? m : "");
    serial.SetCaption(i3 == soci::i_ok ? s : "");
  } catch (const std::exception& e) {
    RegistraError("Servidor ADMS", "Error al leer la tabla Terminales", e.what());
    ui::MessageError("Error al leer la tabla de Terminales", kServerTitle);
  }
}

void TfrmMainOstrana::TraeEstacion(int estacion) {
  FillTerminalLabels(estacion, *lblEstacion, *lblDescripcion, *lblModelo, *lblSerial);
}

void TfrmMainOstrana::TraeEstacionEnroll(int estacion) {
  FillTerminalLabels(estacion, *lblEstacionEnroll, *lblDescripcionEnroll, *lblModeloEnroll, *lblSerialEnroll);
}

// Called by the picker and by the Enter key of the edit box. As with the terminals, the labels are
// emptied before the look-up, so the enrolment buttons find no employee if it fails.
void TfrmMainOstrana::TraeEmpleado(int clave) {
  if (clave == 0) {
    ui::MessageInformation("Seleccione un Empleado", "Marvek");
    return;
  }
  lblClaveEmpleado->SetCaption("");
  lblNombreEmpleado->SetCaption("");
  if (!ConnectDB()) return;
  try {
    std::string nombre;
    soci::indicator ind = soci::i_ok;
    // In SQL, joining with a null gives null, so an employee lacking one of the three parts has a
    // null name. The label is then empty, yet the key is shown and the employee counts as chosen.
    soci::statement st = (state_.Session().prepare
                              << "Select Nombre || ' ' || ApellidoPaterno || ' ' || ApellidoMaterno From Empleados "
                                 "Where ClaveEmpleado = :ClaveEmpleado",
                          soci::use(clave, "ClaveEmpleado"), soci::into(nombre, ind));
    const QuietStatement closeOnLoss(state_.Session(), st);
    if (!st.execute(true)) {
      // The edit box goes back to 0 so that it does not keep showing a key that has no employee.
      edClaveEmpleado->SetValue(0);
      ui::MessageInformation("El EDmpleado " + std::to_string(clave) + " no ha sido registrado", "Marvek");
      return;
    }
    edClaveEmpleado->SetValue(clave);
    lblClaveEmpleado->SetCaption(std::to_string(clave));
    lblNombreEmpleado->SetCaption(ind == soci::i_ok ? nombre : "");
  } catch (const std::exception& e) {
    RegistraError("Servidor ADMS", "Error al leer la tabla Empleados", e.what());
    ui::MessageError("Error al leer la tabla de Empleados", kServerTitle);
  }
}

// Callers must get true from here before they use state_.Session() for a TaskQueue, since this is
// also the step that connects. A failed connection gives false with no message about rights.
bool TfrmMainOstrana::MayRun(int code) {
  if (!ConnectDB()) return false;
  // The main program shows its terminal pages only to operators without a scope and with the right.
  if (state_.HasScope() || !state_.TraeMarvek(RightOf(code))) {
    ui::MessageInformation("No tiene permiso para asignar esta tarea", kServerTitle);
    return false;
  }
  return true;
}

void TfrmMainOstrana::WarnIfStopped() {
  // A task waits in its terminal's slot until the server hands it over, so it is written all the same.
  if (!bActivo) ui::MessageInformation("¡Para aplicar la tarea active el servidor!", kServerTitle);
}

// Collects the kind, the dates and the id range from the reading pages whatever the code is, and
// adds the present time. A caller that needs other values has to set those controls first, as
// btnLeerEnroladoClick does.
TaskRange TfrmMainOstrana::CurrentRange(int code) const {
  return MakeTaskRange(code, cbTipo->ItemIndex(), FromEdits(dtDel->Date(), tmDel->Time()),
                       FromEdits(dtAl->Date(), tmAl->Time()), edIdDel->Value(), edIdAl->Value(), Now());
}

// Success is shown in the status line alone, while a failure also opens an error box. The number
// of rows plays no part here; callers that report it put it into the text.
void TfrmMainOstrana::ShowRun(const RunResult& result, const std::string& done) {
  if (result.written) {
    Status(done);
    return;
  }
  Status("Error al asignar las tareas, consulte la bitácora");
  ui::MessageError("Error al asignar las tareas, consulte la bitácora", kServerTitle);
}

// An empty caption gives station 0, which the callers treat as no terminal chosen.
QueueTerminal TfrmMainOstrana::Chosen(const ui::Label& estacion, const ui::Label& serial) const {
  return {ToIntDef(estacion.Caption(), 0), serial.Caption()};
}

// The station is read from column 1, right after the tick, and the serial number by column name,
// so each grid passed in needs a column called "Serial".
std::vector<QueueTerminal> TfrmMainOstrana::TickedTerminals(const ui::Grid& grid) const {
  std::vector<QueueTerminal> out;
  const int serial = grid.ColumnIndex("Serial");
  for (int r : TickedRows(grid))
    out.push_back({static_cast<int>(ui::ValueToInt(grid.Cell(r, 1))), ui::ValueText(grid.Cell(r, serial))});
  return out;
}

// Column 1 holds the key in the grids with ticks. LoadGrid uses this to remember the ticks, and
// the runs use it to collect stations, users, zones or groups.
std::vector<int> TfrmMainOstrana::TickedKeys(const ui::Grid& grid) const {
  std::vector<int> out;
  for (int r : TickedRows(grid)) out.push_back(static_cast<int>(ui::ValueToInt(grid.Cell(r, 1))));
  return out;
}

// Rights come first, so an operator who may not run the task does not see the warning about the
// stopped server. The range is taken from the controls when the tasks are assigned.
void TfrmMainOstrana::RunReadRecords(int code) {
  if (!MayRun(code)) return;
  WarnIfStopped();
  std::vector<int> estaciones = TickedKeys(*grdTerminales);
  for (int e : estaciones) Status("Asignando Tarea a la estación " + std::to_string(e) + "...");
  const RunResult r = TaskQueue(state_.Session()).AssignTasks(code, estaciones, CurrentRange(code));
  ShowRun(r, "Verifique Logs");
  // After a failure the page stays as it is, with the terminals still ticked for another try.
  // Otherwise the grid is reloaded to show the new task of each terminal before the log page
  // opens.
  if (!r.written) return;
  LoadPushTerminals();
  pgcPrincipal->SetActivePage(*tsLogs);
}

void TfrmMainOstrana::btnGenerarRangoClick() {
  // The counter is wider than int on purpose: with an end of 2147483647, an int would overflow at
  // the last step and the loop could not end properly.
  const long long first = static_cast<long long>(edIdDel->Value()), last = static_cast<long long>(edIdAl->Value());
  std::string lines;
  for (long long id = first; id <= last; ++id) lines += std::to_string(id) + "\n";
  memIDs->SetText(lines);
}

void TfrmMainOstrana::btnAgregarIDsClick() {
  Status("Generando lista...");
  std::string lines = memIDs->Text();
  // A list typed by hand may lack its last line end; without this step, 12 followed by 15 would
  // become 1215.
  if (!lines.empty() && lines.back() != '\n') lines += "\n";
  // Ids are added to the list and not compared with it, so one that is already there appears twice
  // in the memo.
  for (int id : TickedKeys(*grdUsuariosTerminal)) lines += std::to_string(id) + "\n";
  memIDs->SetText(lines);
}

void TfrmMainOstrana::btnIniciarLecturaClick() {
  const QueueTerminal terminal = Chosen(*lblEstacion, *lblSerial);
  // The terminal is checked before the rights, so a missing choice is reported without connecting
  // to the database.
  if (terminal.estacion == 0) {
    ui::MessageInformation("Seleccione un Estación", kServerTitle);
    return;
  }
  if (!MayRun(TareaLeerUsuarios)) return;
  WarnIfStopped();
  const RunResult r =
      TaskQueue(state_.Session()).ReadUsers(terminal, IdsOfList(memIDs->Text()), CurrentRange(TareaLeerUsuarios));
  // The text is built before ShowRun knows whether the run was written; it appears only if it was.
  ShowRun(r, "Proceso concluido. Se asignaron una tarea para " + std::to_string(r.rows) + " usurios.");
}

void TfrmMainOstrana::btnLeerEnroladoClick() {
  const QueueTerminal terminal = Chosen(*lblEstacionEnroll, *lblSerialEnroll);
  // Taken from the label that TraeEmpleado fills, so the key belongs to an employee that was
  // found; an empty label gives 0.
  const int clave = ToIntDef(lblClaveEmpleado->Caption(), 0);
  if (terminal.estacion == 0) return ui::MessageInformation("Seleccione un Estación", kServerTitle);
  if (clave == 0) return ui::MessageInformation("Seleccione un Empleado", kServerTitle);
  if (!MayRun(TareaLeerUsuarios)) return;
  // CurrentRange reads these two boxes of the reading page, so they must be set before it is
  // called. For employee 25 the range becomes 25 to 25, and it stays there afterwards.
  edIdDel->SetValue(clave);
  edIdAl->SetValue(clave);
  ShowRun(TaskQueue(state_.Session()).ReadEnrolled(terminal, clave, CurrentRange(TareaLeerUsuarios)),
          "Proceso concluido.");
}

// Terminal and employee come from the labels of this page and are checked one after the other, so
// the operator gets one message at a time. Nothing is queued until both are there and the rights
// allow it.
void TfrmMainOstrana::btnIniciarEnrollClick() {
  const QueueTerminal terminal = Chosen(*lblEstacionEnroll, *lblSerialEnroll);
  const int clave = ToIntDef(lblClaveEmpleado->Caption(), 0);
  if (terminal.estacion == 0) return ui::MessageInformation("Seleccione un Estación", kServerTitle);
  if (clave == 0) return ui::MessageInformation("Seleccione un Empleado", kServerTitle);
  if (!MayRun(TareaEnrolar)) return;
  WarnIfStopped();
  ShowRun(TaskQueue(state_.Session())
              .Enroll(terminal, clave, cbDedo->ItemIndex(), cbTipoEnroll->ItemIndex(), CurrentRange(TareaEnrolar)),
          "Proceso concluido.");
}

// Serves the four buttons of the propagation pages. The code first selects the texts and the two
// grids, then the same checks, question and status apply to all, and at the end it decides which
// method of the queue is called.
void TfrmMainOstrana::btnPropagarClick(int code) {
  struct RunTexts {
    const char* question;
    const char* noItems;
    const char* noneTicked;
    ui::Grid* terminals;
    ui::Grid* items;
  };
  // The last branch takes any code not named before it; among the four codes the buttons pass,
  // that is TareaPropagarGrupos.
  const RunTexts run =
      code == TareaPropagarUsuarios
          ? RunTexts{"¡ Los datos de marvek de los empleados y las terminales seleccionadas serán sustituidas !\r\n"
                    "¿Desea continuar?",
                    "No hay usuarios en la DB", "Seleccione al menos un usuario", grdTerminalesPropagar,
                    grdUsuariosPropagar}
      : code == TareaSuprimirUsuarios
          ? RunTexts{"¡ Los empleados seleccionados serán Suprimidos de las terminales seleccionadas !\r\n"
                    "¿Desea continuar?",
                    "No hay usuarios en la DB", "Seleccione al menos un usuario", grdTerminalesPropagar,
                    grdUsuariosPropagar}
      : code == TareaPropagarZH
          ? RunTexts{"¡ Los datos de marvek de las Zonas Horarias en las terminales seleccionadas serán sustituidas "
                    "!\r\n¿Desea continuar?",
                    "No hay Zonas Horarias en la DB", "Seleccione al menos una Zona Horaria", grdTerminalesZH, grdZH}
          : RunTexts{"¡ Los datos de marvek de los Grupos de Zonas Horarias en las terminales seleccionadas serán "
                    "sustituidas !\r\n¿Desea continuar?",
                    "No hay Grupos de Zonas Horarias en la DB", "Seleccione al menos un Grupo de Zonas Horarias",
                    grdTerminalesGrupos, grdGrupos};
  // Everything that can stop the run is checked before the operator is asked.
  if (run.items->RowCount() == 0) return ui::MessageInformation(run.noItems, kServerTitle);
  if (run.terminals->RowCount() == 0) return ui::MessageInformation("No hay terminales en la DB", kServerTitle);
  // Counts the ticked rows and not the rows listed, since a full grid without a tick gives the
  // queue nothing to do.
  if (TickedRows(*run.terminals).empty())
    return ui::MessageInformation("Seleccione al menos una terminal", kServerTitle);
  if (TickedRows(*run.items).empty()) return ui::MessageInformation(run.noneTicked, kServerTitle);
  // Has to precede the queue below, which needs the connected session.
  if (!MayRun(code)) return;
  // Any answer but Yes ends the run before a task is generated.
  if (ui::AskYesNo(run.question, kQuestionTitle, ui::Answer::No) != ui::Answer::Yes) return;
  Status("Generando tareas...");
  TaskQueue queue(state_.Session());
  // Sending and deleting users go through PropagateUsers, zones and groups through PropagateItems.
  // Both get the code, so the queue can tell the two tasks of each method apart.
  const RunResult r = code == TareaPropagarUsuarios || code == TareaSuprimirUsuarios
                          ? queue.PropagateUsers(code, TickedTerminals(*run.terminals), TickedKeys(*run.items),
                                                 CurrentRange(code))
                          : queue.PropagateItems(code, TickedTerminals(*run.terminals), TickedKeys(*run.items),
                                                 CurrentRange(code));
  // The number of rows comes from the queue's result and not from the ticks counted here.
  ShowRun(r, "Proceso concluido. Se asignaron " + std::to_string(r.rows) + " tareas.");
}

}  // namespace marvek::push::manager
