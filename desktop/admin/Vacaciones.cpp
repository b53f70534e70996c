/*
 * Stores and removes vacation days, one calendar day at a time, for one loaded employee or for the
 * ticked rows of a list, and shows the days already stored. Loading an employee fills the labels
 * that a single run later reads its key from, so loading comes before applying or deleting. Both
 * buttons go through StartRun, then a routine picked by the active page, which calls ApplyDay or
 * RemoveDay for each date and writes the outcome to the results memo. running_ keeps a second run
 * from starting while messages are pumped, and bActivarResultados asks for the results page at the
 * end. A small second form lists one employee's dates.
 */
#include "Vacaciones.h"

#include "Bitacora.h"
#include "Clock.h"
#include "ConfirmedKey.h"
#include "EmployeePhoto.h"
#include "EmployeeList.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "ListColumns.h"
#include "MainStatus.h"
#include "MainState.h"
#include "ProgramImages.h"
#include "Scope.h"
#include "SeleccionarEmpleados.h"
#include "SqlCommand.h"
#include "Text.h"
#include "VacationDays.h"

namespace marvek::admin {
namespace {

constexpr const char* kTitle = "Marvek";
// Passed along with the incidence key both when a day is inserted and when it is deleted; the two
// must agree for a delete to address what an insert wrote.
constexpr const char* kSlot = "A";

// Date edits hold a plain ui::Date; stepping through a range with AddDays and binding with ToTm
// both need a DateTime, so the dates pass through here first.
DateTime DateOf(const ui::Date& d) { return DateTime::FromParts(d.year, d.month, d.day); }
ui::Date UiDate(const DateTime& d) { return {d.Year(), d.Month(), d.Day()}; }

// The day of a date column; the first day of 1900 for an empty one.
DateTime DayOfValue(const ui::Value& value) {
  // A cell that holds no Moment, such as a null hire date, falls through to 1 January 1900, so
  // callers get a usable date and need no null check of their own.
  if (const auto* m = std::get_if<ui::Moment>(&value)) return DateOf(m->date);
  return DateTime::FromParts(1900, 1, 1);
}

// Builds one caption and value row and returns the value label, the part that changes later.
// Control names derive from the given one: "lblNombre" yields the panel "pnllblNombre" and the
// caption label "lblNombreTitulo".
ui::Label* AddInfo(ui::Control& parent, const char* name, const char* caption) {
  ui::Panel* row = parent.Add<ui::Panel>(std::string("pnl") + name, ui::Layout::Row);
  row->Add<ui::Label>(std::string(name) + "Titulo", caption)->SetWidth(170);
  ui::Label* label = row->Add<ui::Label>(name);
  label->SetStretch(true);
  return label;
}

}  // namespace

TfrmVacaciones::TfrmVacaciones(MainState& state) : ui::Form("TfrmVacaciones"), state_(state) {
  SetCaption("Vacaciones");
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* top = Add<ui::Panel>("pnlTop", ui::Layout::Row);
  btnAplicar = top->Add<ui::Button>("btnAplicar", "Aplicar");
  btnAplicar->SetHint("Aplicar Incidencia");
  btnAplicar->SetImageIndex(imagen::kAceptar);
  btnSuprimir = top->Add<ui::Button>("btnSuprimir", "Suprimir");
  btnSuprimir->SetHint("Suprimir Incidencia");
  btnSuprimir->SetImageIndex(imagen::kSuprimir);
  top->Add<ui::Label>("lblDel", " Del: ");
  dtFechaINIAplica = top->Add<ui::DateEdit>("dtFechaINIAplica");
  top->Add<ui::Label>("lblAl", " Al: ");
  dtFechaFINAplica = top->Add<ui::DateEdit>("dtFechaFINAplica");
  top->Add<ui::Label>("lblAntiguedadAplica", " Correspondientes al año de Antiguedad: ");
  edAntiguedad = top->Add<ui::NumberEdit>("edAntiguedad");
  // The limits stay inside a 32-bit int (about 2.147e9), so the casts of IntValue to int in the
  // save routines cannot overflow.
  edAntiguedad->SetRange(-1e9, 1e9);
  edAntiguedad->SetWidth(70);

  pcVacaciones = Add<ui::PageControl>("pcVacaciones");
  pcVacaciones->SetStretch(true);
  tsPorEmpleado = pcVacaciones->AddPage("tsPorEmpleado", "Por Empleado");
  tsPorBloque = pcVacaciones->AddPage("tsPorBloque", "Por Bloque de Empleados");
  tsVacaciones = pcVacaciones->AddPage("tsVacaciones", "Vacaciones");
  tsResultados = pcVacaciones->AddPage("tsResultados", "Resultados");

  ui::Panel* search = tsPorEmpleado->Add<ui::Panel>("pnlEmpleado", ui::Layout::Row);
  search->Add<ui::Label>("lblClaveEmpleadoTitulo", "Empleado: ")->SetWidth(170);
  edClaveEmpleado = search->Add<ui::NumberEdit>("edClaveEmpleado");
  edClaveEmpleado->SetWidth(90);
  btnFiltrarPorEmpleado = search->Add<ui::Button>("btnFiltrarPorEmpleado", "Buscar");
  btnFiltrarPorEmpleado->SetHint("Buscar Empleado");
  sbSeleccionaEmpleado = search->Add<ui::Button>("sbSeleccionaEmpleado", "...");
  sbSeleccionaEmpleado->SetHint("Seleccionar Empleado");
  ui::Panel* info = tsPorEmpleado->Add<ui::Panel>("pnlDatos", ui::Layout::Row);
  ui::Panel* labels = info->Add<ui::Panel>("pnlEtiquetas");
  labels->SetStretch(true);
  lblClaveEmpleado = AddInfo(*labels, "lblClaveEmpleado", "Clave: ");
  lblNombre = AddInfo(*labels, "lblNombre", "Nombre: ");
  lblReferencia = AddInfo(*labels, "lblReferencia", "Referencia: ");
  lblRegla = AddInfo(*labels, "lblRegla", "Regla de Vacaciones: ");
  lblFechaDeContratacion = AddInfo(*labels, "lblFechaDeContratacion", "Fecha de Contratación: ");
  lblAntiguedad = AddInfo(*labels, "lblAntiguedad", "Antigüedad: ");
  imgFoto = info->Add<ui::Image>("imgFoto");
  imgFoto->SetWidth(120);
  imgFoto->SetHeight(140);
  gcVacacionesPorEmpleado = tsPorEmpleado->Add<ui::Grid>("gcVacacionesPorEmpleado");
  gcVacacionesPorEmpleado->SetStretch(true);
  // The order must match the cells added by OpenDataVacacionesPorEmpleado: four from its query,
  // then the computed remainder.
  for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
           {"Antiguedad", "Antiguedad "}, {"Dias", "Días "}, {"Asignados", " Asignados "},
           {"Disfrutados", " Disfrutados "}, {"PorDisfrutar", "Por Disfrutar"}})
    gcVacacionesPorEmpleado->AddColumn({name, caption, 100, true, false, ui::ColumnKind::Number});
  ui::Panel* blockBar = tsPorBloque->Add<ui::Panel>("pnlBloque", ui::Layout::Row);
  cxSel = blockBar->Add<ui::CheckBox>("cxSel", "Sel");
  btnFiltrarUbicacion = blockBar->Add<ui::Button>("btnFiltrarUbicacion", "Filtrar");
  btnFiltrarUbicacion->SetHint("Filtrar Empleados por...");
  btnRefreshEmpleados = blockBar->Add<ui::Button>("btnRefreshEmpleados", "Actualizar");
  gcRegistros = tsPorBloque->Add<ui::Grid>("gcRegistros");
  gcRegistros->SetStretch(true);
  // The list columns go in first and the two extra ones are then pushed in front of them. That
  // leaves Sel at 0, Status at 1 and the first list column at 2, the positions ForEachTicked and
  // the block routines use by number. OpenDataEmpleados shifts its rows in the same way.
  employees::SetListColumns(*gcRegistros, EmployeeRuleColumns());
  gcRegistros->InsertColumn(0, {"Sel", "Sel", 40, true, true, ui::ColumnKind::Tick});
  gcRegistros->InsertColumn(1, {"Status", "Status", 60});
  ui::Panel* listBar = tsVacaciones->Add<ui::Panel>("pnlVacaciones", ui::Layout::Row);
  listBar->Add<ui::Label>("lblFechaINI", "Del: ");
  dtFechaINI = listBar->Add<ui::DateEdit>("dtFechaINI");
  listBar->Add<ui::Label>("lblFechaFIN", " Al: ");
  dtFechaFIN = listBar->Add<ui::DateEdit>("dtFechaFIN");
  btnRefreshIncidencias = listBar->Add<ui::Button>("btnRefreshIncidencias", "Actualizar");
  gcVacaciones = tsVacaciones->Add<ui::Grid>("gcVacaciones");
  gcVacaciones->SetStretch(true);
  // Rows are added to this grid exactly as the query of OpenDataVacaciones returns them, so a
  // column added or moved here needs the same change in that Select list.
  employees::SetListColumns(*gcVacaciones, {{"ClaveEmpleado", "Clave"},
                                            {"Nombre", "Nombre"},
                                            {"FechaIncidencia", "Fecha "},
                                            {"EjercicioVacaciones", "Correspondientes al Año"},
                                            {"DescripcionDepartamento", "Departamento"},
                                            {"DescripcionPuesto", "Puesto"},
                                            {"DescripcionSucursal", "Sucursal"},
                                            {"DescripcionPlan", "Plan"},
                                            {"DescripcionIncidencia", "Incidencia"},
                                            {"Incidencia", "Letra"},
                                            {"ClaveIncidencia", "Clave Incidencia"}});
  mmResultados = tsResultados->Add<ui::Memo>("mmResultados");
  mmResultados->SetReadOnly(true);
  mmResultados->SetStretch(true);

  btnAplicar->OnClick = [this] { btnAplicarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  dtFechaINIAplica->OnChange = [this] { dtFechaINIAplicaPropertiesChange(); };
  dtFechaFINAplica->OnChange = [this] { dtFechaFINAplicaPropertiesChange(); };
  edClaveEmpleado->OnEnterKey = [this] { edClaveEmpleadoKeyDown(); };
  btnFiltrarPorEmpleado->OnClick = [this] { btnFiltrarPorEmpleadoClick(); };
  sbSeleccionaEmpleado->OnClick = [this] { sbSeleccionaEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnRefreshEmpleados->OnClick = [this] { btnRefreshEmpleadosClick(); };
  btnRefreshIncidencias->OnClick = [this] { btnRefreshIncidenciasClick(); };
  cxSel->OnChange = [this] { cxSelClick(); };
  // Comes last because it sets values on controls created above and reaches ClearEmployee, which
  // uses the labels, the photo and the grid.
  FormCreate();
}

// Puts the window in its starting state: service year 1, all four dates on today, no filter and no
// employee. The result of ConnectDB is not tested, so the window opens even when there is no
// connection.
void TfrmVacaciones::FormCreate() {
  edAntiguedad->SetValue(1);
  pcVacaciones->SetActivePage(*tsPorEmpleado);
  const ui::Date today = UiDate(Today());
  dtFechaINIAplica->SetDate(today);
  dtFechaFINAplica->SetDate(today);
  dtFechaINI->SetDate(today);
  dtFechaFIN->SetDate(today);
  Filter = {};
  ClearEmployee();
  state_.ConnectDB();
}

void TfrmVacaciones::SetStatus(const std::string& text) {
  status_ = text;
  ShowMainStatus(text);
}

// Keeps the range from being inverted by moving the end. With 10 to 12 on screen, a start of 15
// gives 15 to 15. The start is then copied to the list page, so that page's range follows the one
// being applied.
void TfrmVacaciones::dtFechaINIAplicaPropertiesChange() {
  if (dtFechaINIAplica->Date() > dtFechaFINAplica->Date()) dtFechaFINAplica->SetDate(dtFechaINIAplica->Date());
  dtFechaINI->SetDate(dtFechaINIAplica->Date());
}

// Here too it is the end that gives way: with a start of 10, an end of 5 is put back to 10. The
// copy to the list page comes after the correction, so it receives the corrected date.
void TfrmVacaciones::dtFechaFINAplicaPropertiesChange() {
  if (dtFechaINIAplica->Date() > dtFechaFINAplica->Date()) dtFechaFINAplica->SetDate(dtFechaINIAplica->Date());
  dtFechaFIN->SetDate(dtFechaFINAplica->Date());
}

// Blank labels also mean that no employee is loaded, since LoadedEmployee reads the key from one
// of them.
void TfrmVacaciones::ClearEmployee() {
  for (ui::Label* l : {lblClaveEmpleado, lblNombre, lblReferencia, lblRegla, lblFechaDeContratacion, lblAntiguedad})
    l->SetCaption("");
  imgFoto->Clear();
  gcVacacionesPorEmpleado->ClearRows();
}

// The key comes from the label, not from the edit box, so a number typed but not yet loaded is not
// acted on. The callers take 0 as no employee.
int TfrmVacaciones::LoadedEmployee() const { return employees::KeyOfText(lblClaveEmpleado->Caption()); }

// Loads one employee into the labels and returns whether that worked. The old data is cleared
// first, so after a failed load a run finds no employee rather than the previous one. Success also
// sets the service year to the employee's own, which is the year that days will be charged to
// unless the user changes it.
bool TfrmVacaciones::TraeEmpleado(int aClaveEmpleado) {
  ClearEmployee();
  try {
    employees::SqlCommand query(
        "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.Referencia, E.RFC, "
        "E.FechaDeContratacion, E.ClaveRegla, R.DescripcionRegla, E.ClaveDepartamento, E.ClavePuesto, "
        "E.ClaveSucursal, E.ClaveCentroDeCosto From Empleados E Left Join ReglaVacacionalMaestro R On "
        "(R.ClaveRegla = E.ClaveRegla) Where E.ClaveEmpleado = :Clave");
    query.Bind("Clave", aClaveEmpleado);
    const std::vector<employees::DbRow> rows = query.Rows(state_.Session());
    // Reads a cell of the first row when called, not when defined. The test for an empty result
    // must therefore stay to the left of the scope check below, where the short circuit skips
    // these reads.
    const auto at = [&](int i) { return static_cast<int>(ui::ValueToInt(rows.front()[i])); };
    // Positions 9 to 12 are department, position, branch and cost centre in the Select list. An
    // employee outside the operator's scope gets the same message as a key that does not exist, so
    // the answer does not reveal which of the two it was.
    if (rows.empty() ||
        employees::EmployeeScopeRefusal(employees::OperatorScope::Of(state_), {at(9), at(10), at(11), at(12)})) {
      ui::MessageInformation("La clave de Empleado " + std::to_string(aClaveEmpleado) + " no ha sido registrada",
                             kTitle);
      return false;
    }
    const employees::DbRow& r = rows.front();
    lblClaveEmpleado->SetCaption(std::to_string(aClaveEmpleado));
    lblNombre->SetCaption(ui::ValueText(r[1]) + " " + ui::ValueText(r[2]) + " " + ui::ValueText(r[3]));
    lblReferencia->SetCaption(ui::ValueText(r[4]));
    lblRegla->SetCaption("  " + std::to_string(at(7)) + " - " + ui::ValueText(r[8]));
    // Without a hire date this is 1 January 1900, and the length of service below is counted from
    // that day.
    const DateTime hired = DayOfValue(r[6]);
    lblFechaDeContratacion->SetCaption(hired.Format("dd/MM/yyyy"));
    const int antiguedad = CalculaAntiguedad(hired, Today());
    edAntiguedad->SetValue(antiguedad);
    lblAntiguedad->SetCaption(std::to_string(antiguedad));
    // Brings the edit box in line with the loaded employee when the key did not come from typing.
    edClaveEmpleado->SetValue(aClaveEmpleado);
    TraeFoto(aClaveEmpleado);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Vacaciones", "Error al leer la tabla Empleados", e.what());
    return false;
  }
}

// A photo that cannot be read is logged and goes no further, so the employee still counts as
// loaded. With no active photo the image stays empty, as ClearEmployee left it.
void TfrmVacaciones::TraeFoto(int id) {
  try {
    if (auto photo = employees::ReadActivePhoto(state_.Session(), id)) imgFoto->SetData(std::move(*photo));
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraEvento({"Vacaciones",
                                    "Formato de foto no soportado. Use JPG", "ID: " + std::to_string(id),
                                    std::string("Error") + e.what()}));
  }
}

// Fills one row per service year of the employee's vacation rule. The first count takes every
// stored vacation day of that year, the second those dated up to and including today. The query
// does not check the operator's scope; callers pass a key that TraeEmpleado has accepted.
bool TfrmVacaciones::OpenDataVacacionesPorEmpleado(int aClaveEmpleado) {
  gcVacacionesPorEmpleado->ClearRows();
  try {
    employees::SqlCommand query(
        "Select D.Antiguedad, D.Dias, "
        "(Select count(*) From Incidencias I Where I.ClaveEmpleado = E.ClaveEmpleado And I.ClaveIncidencia = 200 "
        "And I.EjercicioVacaciones = D.Antiguedad), "
        "(Select count(*) From Incidencias I Where I.ClaveEmpleado = E.ClaveEmpleado And I.ClaveIncidencia = 200 "
        "And I.EjercicioVacaciones = D.Antiguedad And I.FechaIncidencia <= :Hoy) "
        "From Empleados E Left Join ReglaVacacionalDetalle D On (D.ClaveRegla = E.ClaveRegla) "
        "Where E.ClaveEmpleado = :Clave Order By D.Antiguedad");
    query.Bind("Clave", aClaveEmpleado).Bind("Hoy", Today().ToTm());
    for (const employees::DbRow& r : query.Rows(state_.Session())) {
      // The left join returns one row with null rule columns when the employee's rule has no
      // detail. The remainder is then left blank instead of showing 0. Otherwise it is the days
      // granted less those already enjoyed: 12 granted, 5 stored and 3 of them up to today gives
      // 9, so days booked ahead still count as to be enjoyed.
      const bool ruled = !std::holds_alternative<std::monostate>(r[0]);
      gcVacacionesPorEmpleado->AddRow(
          {r[0], r[1], r[2], r[3],
           ruled ? ui::Value(ui::ValueToInt(r[1]) - ui::ValueToInt(r[3])) : ui::Value()});
    }
    return true;
  } catch (const std::exception& e) {
    RegistraError("Vacaciones por Empleado", "Error al leer la tabla", e.what());
    return false;
  }
}

void TfrmVacaciones::edClaveEmpleadoKeyDown() {
  const int key = static_cast<int>(edClaveEmpleado->IntValue());
  // The grid is read after a successful load; on failure TraeEmpleado has already emptied it.
  if (TraeEmpleado(key)) OpenDataVacacionesPorEmpleado(key);
}

void TfrmVacaciones::btnFiltrarPorEmpleadoClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "Vacaciones", *this);
}

void TfrmVacaciones::sbSeleccionaEmpleadoClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarEmpleados>(state_), "Vacaciones", *this,
                        sbSeleccionaEmpleado);
}

void TfrmVacaciones::AddLine(const std::string& line) {
  // The separator depends on the memo having text. The blank line that opens a run therefore adds
  // nothing to an empty memo, but sets a later run apart from the one before it.
  mmResultados->SetText(mmResultados->Text().empty() ? line : mmResultados->Text() + "\n" + line);
}

// Must precede the work of a run: it resets the flag that the routines raise and the button
// handlers test afterwards. The memo is not cleared, so results of earlier runs stay above the new
// heading.
void TfrmVacaciones::StartRun() {
  SetStatus("");
  bActivarResultados = false;
  AddLine("");
  AddLine("Resultados del proceso:");
  AddLine("Fecha y Hora: " + Now().Format("dd/MM/yyyy HH:mm:ss"));
  AddLine("");
}

void TfrmVacaciones::btnAplicarClick() {
  // ApplyDay and RemoveDay pump messages, so a click can arrive in the middle of a run. This test
  // drops it before StartRun can reset the flag of the run in progress.
  if (running_) return;
  StartRun();
  // The active page decides whom the run covers. On the other two pages no day is touched and the
  // memo receives just the heading.
  if (pcVacaciones->ActivePage() == tsPorEmpleado) GuardarIndividual(kVacationKey, kSlot);
  if (pcVacaciones->ActivePage() == tsPorBloque) GuardarPorBloque(kVacationKey, kSlot);
  if (bActivarResultados) pcVacaciones->SetActivePage(*tsResultados);
}

void TfrmVacaciones::btnSuprimirClick() {
  // Needed here as well, because this button stays enabled while days are being applied or
  // deleted.
  if (running_) return;
  StartRun();
  if (pcVacaciones->ActivePage() == tsPorEmpleado) SuprimirIndividual(kVacationKey, kSlot);
  if (pcVacaciones->ActivePage() == tsPorBloque) SuprimirPorBloque(kVacationKey, kSlot);
  if (bActivarResultados) pcVacaciones->SetActivePage(*tsResultados);
}

// Tries to store one day and tells the caller which of three things happened. The rule is asked
// again for each day, after the previous day has been dealt with, so the answer may change partway
// through a range.
TfrmVacaciones::DayResult TfrmVacaciones::ApplyDay(int employee, const DateTime& day, int year,
                                                   int aClaveIncidencia, const std::string& incidencia) {
  ui::ProcessMessages();
  // Starts as false so that an error while reading the rule counts as a refusal: the error is
  // recorded and nothing is inserted.
  bool allowed = false;
  try {
    allowed = ReglaVacacional(state_.Session(), employee, year);
  } catch (const std::exception& e) {
    RegistraError("Aplicar Vacaciones", "Error al leer la tabla", e.what());
  }
  if (!allowed) return DayResult::Refused;
  try {
    // An exception is turned into Failed, so the caller's loop continues with the next date;
    // nothing here undoes the days stored before it.
    InsertIncidencia(state_.Session(), aClaveIncidencia, employee, incidencia, day, year, state_.gLogin);
    return DayResult::Stored;
  } catch (const std::exception& e) {
    RegistraError("Aplicar Vacaciones", "Error al actualizar las Vacaciones en la DB", e.what());
    return DayResult::Failed;
  }
}

// True means that the delete raised no error. It does not tell whether there was a day to delete,
// so a date without vacation can also be reported as removed.
bool TfrmVacaciones::RemoveDay(int employee, const DateTime& day, int aClaveIncidencia,
                               const std::string& incidencia) {
  ui::ProcessMessages();
  try {
    DeleteIncidencia(state_.Session(), aClaveIncidencia, employee, incidencia, day);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Aplicar Vacaciones", "Error al actualizar Vacaciones en la DB", e.what());
    return false;
  }
}

// Applies the range to the loaded employee. Key and year are read once, before the loop, because
// messages are pumped during it and another employee could be loaded meanwhile; the run keeps to
// the one it started with.
void TfrmVacaciones::GuardarIndividual(int aClaveIncidencia, const std::string& incidencia) {
  const int employee = LoadedEmployee();
  if (employee == 0) return ui::MessageInformation("Seleccione un Empleado", kTitle);
  const std::string key = std::to_string(employee);
  const int year = static_cast<int>(edAntiguedad->IntValue());
  {
    // The inner block bounds the life of the wait cursor, which ends before the closing status and
    // the reload of the grid.
    ui::WaitCursor wait;
    running_ = true;
    btnAplicar->SetEnabled(false);
    SetStatus("Aplicando Vacaciones...");
    // Both ends are included: 10 to 12 makes three calls, and equal dates make one. Weekends and
    // holidays are not skipped here; every calendar date is passed on.
    for (DateTime day = DateOf(dtFechaINIAplica->Date()); day <= DateOf(dtFechaFINAplica->Date());
         day = day.AddDays(1)) {
      switch (ApplyDay(employee, day, year, aClaveIncidencia, incidencia)) {
        case DayResult::Stored:
          AddLine("Se añadió el día de Vacaciones: Empleado: " + key + " con Fecha: " + FechaCorta(day));
          // One log entry per stored day; the block routine writes a single entry for the whole
          // run.
          state_.RegBitacora(17, "Empleado: " + key);
          break;
        case DayResult::Failed:
          AddLine("No se puede añadir el día de Vacaciones: " + std::to_string(aClaveIncidencia) + " al Empleado: " +
                  key + " con Fecha: " + FechaCorta(day));
          bActivarResultados = true;
          break;
        case DayResult::Refused:
          AddLine("No se puede añadir el día de Vacaciones, regla no válida. Empleado: " + key +
                  " con Fecha: " + FechaCorta(day));
          bActivarResultados = true;
          break;
      }
    }
  }
  running_ = false;
  SetStatus("Proceso concluido");
  // Read again so that the counts per year include the days just stored.
  OpenDataVacacionesPorEmpleado(employee);
  btnAplicar->SetEnabled(true);
}

// Mirrors GuardarIndividual but takes no service year: a day is identified by employee, incidence
// and date, so the year on screen has no effect on what is deleted.
void TfrmVacaciones::SuprimirIndividual(int aClaveIncidencia, const std::string& incidencia) {
  const int employee = LoadedEmployee();
  if (employee == 0) return ui::MessageInformation("Seleccione un Empleado", kTitle);
  const std::string key = std::to_string(employee);
  {
    ui::WaitCursor wait;
    running_ = true;
    SetStatus("Suprimiendo incidencias...");
    for (DateTime day = DateOf(dtFechaINIAplica->Date()); day <= DateOf(dtFechaFINAplica->Date());
         day = day.AddDays(1)) {
      if (RemoveDay(employee, day, aClaveIncidencia, incidencia)) {
        AddLine("Se suprimió el Día de Vacaciones del Empleado: " + key + " con Fecha: " + FechaCorta(day));
        state_.RegBitacora(17, "Suprimió: " + key);
      } else {
        AddLine("Error al suprimir Día de Vacaciones del Empleado: " + key + " con Fecha: " + FechaCorta(day));
        bActivarResultados = true;
      }
    }
  }
  running_ = false;
  SetStatus("Proceso concluido");
  OpenDataVacacionesPorEmpleado(employee);
}

// Calls run for each ticked row, passing the row index, so that the caller can write to the Status
// cell, and the employee key from column 2. It returns how many rows were ticked, not how many
// succeeded, and holds running_ for the whole pass.
int TfrmVacaciones::ForEachTicked(const std::function<void(int row, int employee)>& run) {
  ui::WaitCursor wait;
  running_ = true;
  int ticked = 0;
  for (int r = 0; r < gcRegistros->RowCount(); ++r) {
    if (ui::ValueToInt(gcRegistros->Cell(r, 0)) == 0) continue;
    ++ticked;
    run(r, static_cast<int>(ui::ValueToInt(gcRegistros->Cell(r, 2))));
  }
  running_ = false;
  return ticked;
}

void TfrmVacaciones::GuardarPorBloque(int aClaveIncidencia, const std::string& incidencia) {
  SetStatus("Aplicando Vacaciones...");
  btnAplicar->SetEnabled(false);
  // One year serves all ticked employees, whatever their own length of service. Loading an
  // employee on the other page changes this value, so it needs a look before a block run.
  const int year = static_cast<int>(edAntiguedad->IntValue());
  const int ticked = ForEachTicked([&](int row, int employee) {
    const std::string key = std::to_string(employee);
    for (DateTime day = DateOf(dtFechaINIAplica->Date()); day <= DateOf(dtFechaFINAplica->Date());
         day = day.AddDays(1)) {
      switch (ApplyDay(employee, day, year, aClaveIncidencia, incidencia)) {
        case DayResult::Stored:
          // The Status cell has room for one outcome per employee, while the memo gets a line for
          // each day.
          gcRegistros->SetCell(row, 1, std::string("Ok"));
          AddLine("Se añadió el día de Vacaciones: Empleado: " + key + " con Fecha: " + FechaCorta(day));
          break;
        case DayResult::Failed:
          gcRegistros->SetCell(row, 1, std::string("Error"));
          AddLine("No se puede añadir el día de Vacaciones: Empleado: " + key + " con Fecha: " + FechaCorta(day));
          break;
        // A refusal leaves the Status cell as it was; the reason appears in the memo, and the flag
        // brings the results page forward once the run ends.
        case DayResult::Refused:
          AddLine("No se puede añadir el día de Vacaciones, regla no válida. Empleado: " + key +
                  " con Fecha: " + FechaCorta(day));
          AddLine("");
          bActivarResultados = true;
          break;
      }
    }
  });
  // Tests ticked rows rather than stored days, so a run in which every day was refused is still
  // logged and still reloads the list.
  if (ticked > 0) {
    SetStatus("Proceso concluido");
    state_.RegBitacora(17, "Varios Empleados");
    OpenDataVacaciones(dtFechaINIAplica->Date(), dtFechaFINAplica->Date());
  } else {
    SetStatus("Proceso concluido. No hay empleados seleccionados");
  }
  btnAplicar->SetEnabled(true);
}

void TfrmVacaciones::SuprimirPorBloque(int aClaveIncidencia, const std::string& incidencia) {
  SetStatus("Suprimiendo Vacaciones...");
  // Each ticked employee goes through the full range. The page with the stored days is reloaded
  // afterwards for the same dates, which shows what is left in them.
  const int ticked = ForEachTicked([&](int row, int employee) {
    const std::string key = std::to_string(employee);
    for (DateTime day = DateOf(dtFechaINIAplica->Date()); day <= DateOf(dtFechaFINAplica->Date());
         day = day.AddDays(1)) {
      const bool removed = RemoveDay(employee, day, aClaveIncidencia, incidencia);
      gcRegistros->SetCell(row, 1, std::string(removed ? "Ok" : "Error"));
      AddLine((removed ? "Se suprimió Día de Vacaciones del Empleado: "
                       : "Error al suprimir Día de Vacaciones del Empleado: ") +
              key + " con Fecha: " + FechaCorta(day));
    }
  });
  if (ticked > 0) {
    SetStatus("Proceso concluido");
    state_.RegBitacora(17, "Suprimió de Varios Empleados");
    OpenDataVacaciones(dtFechaINIAplica->Date(), dtFechaFINAplica->Date());
  } else {
    SetStatus("Proceso concluido. No hay empleados seleccionados");
  }
}

bool TfrmVacaciones::OpenDataEmpleados() {
  gcRegistros->ClearRows();
  try {
    for (employees::DbRow row : EmployeeRuleList(state_, Filter, 0)) {
      // Two cells go in front to match the Sel and Status columns, which moves the employee key
      // from index 0 to index 2. Rows start unticked, so a reload drops any earlier selection.
      row.insert(row.begin(), {ui::Value(false), ui::Value(std::string())});
      gcRegistros->AddRow(std::move(row));
    }
    return true;
  } catch (const std::exception& e) {
    RegistraError("Aplicar Vacaciones", "Error al leer la tabla", e.what());
    return false;
  }
}

// Lists the vacation days between two dates, both included, for employees within the operator's
// scope. Catalogue tables are left joined, so a day still appears when its employee has no
// department, position, branch or plan.
bool TfrmVacaciones::OpenDataVacaciones(const ui::Date& fechaINI, const ui::Date& fechaFIN) {
  gcVacaciones->ClearRows();
  try {
    employees::SqlCommand query(
        "Select I.ClaveEmpleado, Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
        "Coalesce(E.ApellidoMaterno, ''), I.FechaIncidencia, I.EjercicioVacaciones, D.DescripcionDepartamento, "
        "P.DescripcionPuesto, S.DescripcionSucursal, PL.DescripcionPlan, C.DescripcionIncidencia, I.Incidencia, "
        "I.ClaveIncidencia From Incidencias I Join Empleados E On (E.ClaveEmpleado = I.ClaveEmpleado) "
        "Left Join Departamentos D On (D.ClaveDepartamento = E.ClaveDepartamento) "
        "Left Join Puestos P On (P.ClavePuesto = E.ClavePuesto) "
        "Left Join Sucursales S On (S.ClaveSucursal = E.ClaveSucursal) "
        "Left Join PlanAsistenciaMaestro PL On (PL.ClavePlan = E.ClavePlan) "
        "Left Join CatalogoIncidencias C On (C.ClaveIncidencia = I.ClaveIncidencia) "
        "Where I.ClaveIncidencia = 200 And I.FechaIncidencia Between :FechaINI And :FechaFIN");
    query.Bind("FechaINI", DateOf(fechaINI).ToTm()).Bind("FechaFIN", DateOf(fechaFIN).ToTm());
    // Extends the Where clause, so it has to come before the Order By is appended.
    employees::AddEmployeeScope(query, employees::OperatorScope::Of(state_), "E");
    query << " Order By I.ClaveEmpleado, I.FechaIncidencia";
    for (const employees::DbRow& row : query.Rows(state_.Session())) gcVacaciones->AddRow(row);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Vacaciones", "Error al leer la tabla", e.what());
    return false;
  }
}

void TfrmVacaciones::btnFiltrarUbicacionClick() {
  employees::FiltrarEmpleados(state_, "Vacaciones", *this, btnFiltrarUbicacion);
  // The list is read again however the filter dialog was left, provided there is a connection.
  if (state_.ConnectDB()) OpenDataEmpleados();
}

void TfrmVacaciones::btnRefreshEmpleadosClick() {
  if (state_.ConnectDB()) OpenDataEmpleados();
}

void TfrmVacaciones::btnRefreshIncidenciasClick() { OpenDataVacaciones(dtFechaINI->Date(), dtFechaFIN->Date()); }

void TfrmVacaciones::cxSelClick() {
  // Copies the state of the box to every row, overwriting ticks set by hand.
  for (int r = 0; r < gcRegistros->RowCount(); ++r) gcRegistros->SetCell(r, 0, cxSel->Checked());
}

TfrmVacacionesPorEmpleado::TfrmVacacionesPorEmpleado(MainState& state)
    : ui::Form("TfrmVacacionesPorEmpleado"), state_(state) {
  ui::Panel* top = Add<ui::Panel>("pnlEmpleado", ui::Layout::Row);
  lblClaveEmpleado = top->Add<ui::Label>("lblClaveEmpleado");
  lblNombre = top->Add<ui::Label>("lblNombre");
  lblNombre->SetStretch(true);
  gcFechas = Add<ui::Grid>("gcFechas");
  gcFechas->SetStretch(true);
  gcFechas->AddColumn({"FechaIncidencia", "Fecha ", 220});
  SetWidth(360);
  SetHeight(420);
  // Reading waits until the form is shown, because OpenData depends on the key label and on
  // bPorDisfrutar, which the constructor does not fill. Whoever opens the form must set them
  // before showing it.
  OnShow = [this] {
    state_.ConnectDB();
    OpenData();
  };
}

bool TfrmVacacionesPorEmpleado::OpenData() {
  gcFechas->ClearRows();
  // Separates a real key 0 from text that holds no key. "0" gives 0, "25" gives 25, and text that
  // KeyOfText turns into 0 gives -1, so a blank label does not query employee 0.
  const int key = [this] {
    const std::string text = Trim(lblClaveEmpleado->Caption());
    return text == "0" ? 0 : (employees::KeyOfText(text) == 0 ? -1 : employees::KeyOfText(text));
  }();
  try {
    employees::SqlCommand query;
    query << "Select FechaIncidencia From Incidencias Where ClaveEmpleado = :Clave And ClaveIncidencia = 200 And "
          << (bPorDisfrutar ? "FechaIncidencia > :Hoy" : "FechaIncidencia <= :Hoy") << " Order By FechaIncidencia";
    query.Bind("Clave", key).Bind("Hoy", Today().ToTm());
    static constexpr const char* kDays[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    for (const employees::DbRow& r : query.Rows(state_.Session())) {
      const DateTime day = DayOfValue(r[0]);
      // DayOfWeek counts from 1 for Sunday while the array starts at 0: a Monday is 2 and reads
      // kDays[1], "lunes".
      gcFechas->AddRow({std::string(kDays[day.DayOfWeek() - 1]) + ", " + day.Format("dd/MM/yyyy")});
    }
    return true;
  } catch (const std::exception& e) {
    RegistraError("Vacaciones por Empleado", "Error al leer la tabla Checadas", e.what());
    return false;
  }
}

}  // namespace marvek::admin
