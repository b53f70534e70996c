/*
 * Lets the operator load a filtered list of employees, tick some, and have their attendance
 * rebuilt one after another on the window's own thread. The filters feed OpenDataEmpleados, which
 * fills the grid; btnReprocesarClick walks that grid and hands each ticked key to
 * ReprocesoEmpleado. Messages are pumped during the run, so the progress bars move and a cancel
 * click can set bCancelar, which is looked at between employees. The schedule check on the second
 * page is separate and shares only the window and the connection.
 */
#include "Reproceso.h"

#include "AppPath.h"
#include "Bitacora.h"
#include "AlcanceChecadas.h"
#include "CalculaAsistencia.h"
#include "ChecaHorarios.h"
#include "Clock.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "ReprocesoPasos.h"
#include "Scope.h"
#include "SqlCommand.h"
#include "Text.h"
#include "ui/Dialogs.h"

namespace marvek {
namespace {

// The tick takes grid column 0, so column i of the employee query lands in grid column i + 1 and
// the key in column 1.
constexpr int kColSel = 0, kColClave = 1;
constexpr int kEventoReproceso = 71;

// The order must follow the Select list in OpenDataEmpleados, since the rows are filled by
// position and not by name.
const char* const kColumnas[][2] = {{"ClaveEmpleado", "Clave Empleado"},
                                    {"Nombre", "Nombre "},
                                    {"ApellidoPaterno", "Apellido Paterno"},
                                    {"ApellidoMaterno", "Apellido Materno"},
                                    {"ClaveDepartamento", "Clave Departamento"},
                                    {"DescripcionDepartamento", "Descripción Departamento"},
                                    {"ClavePuesto", "Clave Puesto"},
                                    {"DescripcionPuesto", "Descripción Puesto"},
                                    {"ClaveSucursal", "Clave Sucursal"},
                                    {"DescripcionSucursal", "Descripción Sucursal"},
                                    {"ClaveCentroDeCosto", "Clave Centro de Costo"},
                                    {"DescripcionCentroDeCosto", "Descripción Centro de Costo"},
                                    {"ClavePlan", "Clave Plan"},
                                    {"DescripcionPlan", "Descripción Plan"},
                                    {"RFC", "RFC "},
                                    {"CURP", "CURP "},
                                    {"Status", "Status "}};

}  // namespace

// Controls are built first, then their handlers are attached, and FormCreate comes last because it
// writes to the date boxes, labels and pages made here.
TfrmReproceso::TfrmReproceso(MainState& state) : ui::Form("TfrmReproceso"), state_(state) {
  SetCaption("Reproceso");
  SetDefaultCloseAction(ui::CloseAction::Free);
  pcReproceso = Add<ui::PageControl>("pcReproceso");
  pcReproceso->SetStretch(true);
  tsAsistencia = pcReproceso->AddPage("tsAsistencia", "Asistencia");
  tsHorarios = pcReproceso->AddPage("tsHorarios", "Horarios");
  auto* barra = tsAsistencia->Add<ui::Panel>("pnlBarra", ui::Layout::Row);
  btnReprocesar = barra->Add<ui::Button>("btnReprocesar", "Reprocesar");
  barra->Add<ui::Label>("lblDel", "Del  ");
  dtFechaINI = barra->Add<ui::DateEdit>("dtFechaINI");
  barra->Add<ui::Label>("lblAl", "al ");
  dtFechaFIN = barra->Add<ui::DateEdit>("dtFechaFIN");
  btnCancelar = barra->Add<ui::Button>("btnCancelar", "Cancelar");
  cbModificados = barra->Add<ui::CheckBox>("cbModificados",
                                           "Aplicar Horarios del Plan de Asistencia en Registros Ajustados");
  auto* filtros = tsAsistencia->Add<ui::Panel>("pnlFiltros", ui::Layout::Row);
  btnFiltrarUbicacion = filtros->Add<ui::Button>("btnFiltrarUbicacion", "Filtrar por ubicación");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  btnFiltrarEmpleado = filtros->Add<ui::Button>("btnFiltrarEmpleado", "Filtrar por Empleado");
  btnFiltrarEmpleado->SetHint("Filtrar por Empleado");
  btnRefresh = filtros->Add<ui::Button>("btnRefresh", "Refrescar");
  cxSel = filtros->Add<ui::CheckBox>("cxSel", "Sel");
  pcDatos = tsAsistencia->Add<ui::PageControl>("pcDatos");
  pcDatos->SetStretch(true);
  gcEmpleados = pcDatos->AddPage("tsEmpleados", "Empleados")->Add<ui::Grid>("gcEmpleados");
  ui::Column sel;
  sel.name = "SelColumn";
  sel.caption = "Sel";
  sel.kind = ui::ColumnKind::Tick;  // a click flips it, through the cell-click handler
  sel.alignment = ui::Alignment::Centre;
  sel.width = 60;
  gcEmpleados->AddColumn(sel);
  for (const auto& c : kColumnas) {
    ui::Column col;
    col.name = c[0];
    col.caption = c[1];
    gcEmpleados->AddColumn(col);
  }
  mmMensajes = pcDatos->AddPage("tsMensajes", "Mensajes")->Add<ui::Memo>("mmMensajes");
  mmMensajes->SetReadOnly(true);
  auto* estado = tsAsistencia->Add<ui::Panel>("pnlEstado", ui::Layout::Row);
  pnlStatus = estado->Add<ui::Label>("pnlStatus");
  pbEmpleados = estado->Add<ui::ProgressBar>("pbEmpleados");
  pbDias = estado->Add<ui::ProgressBar>("pbDias");
  auto* horarios = tsHorarios->Add<ui::Panel>("pnlHorarios", ui::Layout::Row);
  btnVerificarHorarios = horarios->Add<ui::Button>("btnVerificarHorarios", "Verificar Horarios");
  horarios->Add<ui::Label>("lblHorariosDel", "Del  ");
  dtHorariosINI = horarios->Add<ui::DateEdit>("dtHorariosINI");
  horarios->Add<ui::Label>("lblHorariosAl", "al ");
  dtHorariosFIN = horarios->Add<ui::DateEdit>("dtHorariosFIN");
  pnlStatusHorarios = tsHorarios->Add<ui::Label>("pnlStatusHorarios");

  btnReprocesar->OnClick = [this] { btnReprocesarClick(); };
  btnCancelar->OnClick = [this] { btnCancelarClick(); };
  btnFiltrarEmpleado->OnClick = [this] { btnFiltrarEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  cxSel->OnChange = [this] { cxSelClick(); };
  gcEmpleados->OnCellClick = [this](int row, int column) { gcEmpleadosDBTableViewCellClick(row, column); };
  btnVerificarHorarios->OnClick = [this] { btnVerificarHorariosClick(); };
  FormCreate();
}

// Puts the window in its starting state without reading employees: the grid stays empty until a
// filter or the refresh button fills it.
void TfrmReproceso::FormCreate() {
  fClaveEmpleado = 0;
  Filter = {};
  const ui::Date hoy = ToUiDate(Today());
  for (ui::DateEdit* d : {dtFechaINI, dtFechaFIN, dtHorariosINI, dtHorariosFIN}) d->SetDate(hoy);
  pnlStatus->SetCaption("");
  pnlStatusHorarios->SetCaption("");
  pcReproceso->SetActivePageIndex(0);
}

// The grid is cleared whether or not the read worked, so a failed read leaves it empty instead of
// showing rows of an earlier filter.
bool TfrmReproceso::OpenDataEmpleados() {
  // The left joins keep an employee whose department, post, branch, cost centre or plan has no
  // catalogue row; the description is then null.
  employees::SqlCommand q(
      "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.ClaveDepartamento, "
      "D.DescripcionDepartamento, E.ClavePuesto, P.DescripcionPuesto, E.ClaveSucursal, S.DescripcionSucursal, "
      "E.ClaveCentroDeCosto, C.DescripcionCentroDeCosto, E.ClavePlan, M.DescripcionPlan, E.RFC, E.CURP, E.Status "
      "From Empleados E Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento Left Join Puestos P "
      "On P.ClavePuesto = E.ClavePuesto Left Join CentrosDeCosto C On C.ClaveCentroDeCosto = E.ClaveCentroDeCosto "
      "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal Left Join PlanAsistenciaMaestro M On "
      "M.ClavePlan = E.ClavePlan Where E.Status = :Status");
  q.Bind("Status", Filter.fStatus);
  // The chosen filters and the operator's scope go in here, while the text still ends in its Where
  // clause; Order By has to follow them.
  AgregaFiltroEmpleados(q, fClaveEmpleado, Filter, employees::OperatorScope::Of(state_));
  q << " Order By E.ClaveEmpleado";
  std::vector<employees::DbRow> rows;
  const bool ok = Lectura(state_, "Reproceso Empleados", "Error al leer la tabla",
                          [&] { rows = q.Rows(state_.Session()); });
  gcEmpleados->ClearRows();
  for (auto& r : rows) {
    std::vector<ui::Value> fila;
    fila.reserve(r.size() + 1);
    // The value is built explicitly as a bool because the click handler and the run look for that
    // type with get_if. Each loaded row starts unticked, whatever cxSel shows.
    fila.emplace_back(std::in_place_type<bool>, false);
    for (auto& v : r) fila.push_back(std::move(v));
    gcEmpleados->AddRow(std::move(fila));
  }
  return ok;
}

// The name and location filters are cleared first, so an earlier location choice does not narrow
// the search by employee. The status filter is kept.
void TfrmReproceso::btnFiltrarEmpleadoClick() {
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "Reproceso", *this);
  btnRefreshClick();
}

void TfrmReproceso::btnFiltrarUbicacionClick() {
  employees::FiltrarEmpleados(state_, "Reproceso", *this, btnFiltrarUbicacion);
  btnRefreshClick();
}

// Without a connection the grid keeps the rows it had.
void TfrmReproceso::btnRefreshClick() {
  if (state_.ConnectDB()) OpenDataEmpleados();
}

// Copies the state of the box to every row, overwriting ticks set one by one.
void TfrmReproceso::cxSelClick() {
  for (int r = 0; r < gcEmpleados->RowCount(); ++r) gcEmpleados->SetCell(r, kColSel, cxSel->Checked());
}

// Flips the tick of one row; clicks on other columns do nothing. A negative row is taken as row 0,
// which exists because an empty grid has already been turned away.
void TfrmReproceso::gcEmpleadosDBTableViewCellClick(int row, int column) {
  if (column != kColSel || gcEmpleados->RowCount() == 0) return;
  const int r = row >= 0 ? row : 0;
  // A cell that holds no bool counts as unticked, so the click ticks it.
  const auto* tick = std::get_if<bool>(&gcEmpleados->Cell(r, kColSel));
  gcEmpleados->SetCell(r, kColSel, !(tick && *tick));
}

// Shared ending of a finished and a cancelled run: it leaves the closing text and enables the
// button that the run disabled.
void TfrmReproceso::Termina(const std::string& status) {
  pnlStatus->SetCaption(status);
  btnReprocesar->SetEnabled(true);
}

// Walks the grid from top to bottom and reprocesses the ticked employees. The refusals come before
// the button is disabled, so those returns have nothing to restore.
void TfrmReproceso::btnReprocesarClick() {
  // The dates are taken once, before the question, so every employee of the run gets the same
  // range even if the boxes change meanwhile.
  const RangoReproceso rango = RangoReproceso::De(FromUiDate(dtFechaINI->Date()), FromUiDate(dtFechaFIN->Date()));
  if (gcEmpleados->RowCount() == 0) {
    InfoBox("No hay usuarios Seleccionados");
    return;
  }
  if (!AskYesNoNo("¡ Los registros del periodo y empleados seleccionados se recalcularan ! ¿Desea continuar?",
                  ui::MessageKind::Information))
    return;
  if (!state_.ConnectDB()) return;
  ui::WaitCursor hourglass;
  // Must come before the first ProcessMessages: the pump delivers clicks, and a second click on an
  // enabled button would start another run inside this one.
  btnReprocesar->SetEnabled(false);
  ui::ProcessMessages();
  // Cleared after the pump, so a cancel click left from before the run does not stop it at the
  // first row.
  bCancelar = false;
  const int filas = gcEmpleados->RowCount();
  pbEmpleados->SetRange(0, filas);
  pbEmpleados->SetPosition(0);
  // One engine for the run: its statements are prepared once and plans read once, not once per punch.
  // Each employee's steps commit on their own, so the punches are fed in a run of their own per employee.
  CalculaAsistencia engine(state_.Session());
  // Declared after the engine it is built on, so it is destroyed before it.
  PlanesDeLaCorrida planes(engine);
  ReprocesoEmpleado reproceso(state_.Session(), engine, EnsureAppFolder("Reprocesos"));
  int terminados = 0;
  for (int r = 0; r < filas; ++r) {
    pbEmpleados->SetPosition(r + 1);
    // Gives a waiting cancel click the chance to set bCancelar just before it is tested.
    ui::ProcessMessages();
    // A click made while an employee is being processed takes effect here, at the next row:
    // cancelling during the third ticked employee lets that one finish and reports 3.
    if (bCancelar) {
      const std::string texto = "¡ Proceso cancelado por el usuario !";
      SetMainStatus(texto);
      Termina(texto + " Empleados terminados: " + std::to_string(terminados));
      return;
    }
    // Unticked rows still advance the bar, which counts grid rows and not selected employees.
    const auto* tick = std::get_if<bool>(&gcEmpleados->Cell(r, kColSel));
    if (!tick || !*tick) continue;
    const int clave = static_cast<int>(ui::ValueToInt(gcEmpleados->Cell(r, kColClave)));
    // Assigned again for each employee because it captures clave by reference, and that variable
    // ends with this pass of the loop.
    reproceso.OnChecada = [&](int i, int n, const DateTime& fecha) {
      pbDias->SetRange(0, n);
      pbDias->SetPosition(i);
      pnlStatus->SetCaption("Empleado: " + std::to_string(clave) + " Fecha: " + fecha.Format("dd/MM/yyyy HH:nn"));
      // Repaints the progress and takes in clicks during a long employee; a cancel is only noted
      // here, not acted on.
      ui::ProcessMessages();
    };
    // With the box ticked, adjusted attendance rows are deleted and computed again; otherwise they
    // stay and only their punches are renewed.
    reproceso.Ejecuta(clave, rango, cbModificados->Checked());
    ++terminados;
    for (const std::string& m : reproceso.Mensajes)
      mmMensajes->SetText(mmMensajes->Text().empty() ? m : mmMensajes->Text() + "\n" + m);
    // The same object serves the whole run, so without this the next employee would show these
    // messages again.
    reproceso.Mensajes.clear();
  }
  // Written once for the run, not per employee; a cancelled run returns earlier and does not reach
  // it.
  state_.RegBitacora(kEventoReproceso, "");
  Termina("Fin");
}

// Runs the schedule check over its own pair of dates, apart from the range and the ticks of the
// first page.
void TfrmReproceso::btnVerificarHorariosClick() {
  const std::string pregunta =
      "Este procedimiento suele tardar bastante tiempo. \r\nSi tiene Calendarios con más de un Horario al día.\r\ny "
      "presenta algún problema de inconsistencia \r\núselo solo para el periodo especifico.\r\n\r\n¿Esta seguro de "
      "continuar?";
  // No is the preset answer, and anything other than Yes leaves before the database is touched.
  if (ui::AskYesNo(pregunta, "Marvek ¡Advertencia!", ui::Answer::No, ui::MessageKind::Warning) != ui::Answer::Yes)
    return;
  if (!state_.ConnectDB()) return;
  try {
    CalculaAsistencia engine(state_.Session());
    // The check reports its progress through this callback; pumping messages after each text lets
    // the label repaint while the check holds the thread.
    ChecaHorarios(state_.Session(), engine, FromUiDate(dtHorariosINI->Date()), FromUiDate(dtHorariosFIN->Date()),
                  [this](const std::string& texto) {
                    pnlStatusHorarios->SetCaption(texto);
                    ui::ProcessMessages();
                  });
  } catch (const std::exception& e) {
    // The detail goes to the log and the operator gets a general message. The status label keeps
    // the last progress text.
    RegistraError("Reproceso", "Error al verificar horarios", e.what());
    ErrorBox("No se terminó la verificación de horarios, consulte la bitácora");
  }
}

}  // namespace marvek
