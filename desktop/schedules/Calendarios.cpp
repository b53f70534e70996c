/*
 * Edits a calendar, a cycle of numbered days that each point to a schedule, in a grid that holds
 * the working copy until Guardar. Loading fills the grid from the stored rows; the typed schedule
 * key and the schedule picker fill a row through PonHorario; saving checks the grid, reduces it to
 * pairs of schedule and day, and inserts or updates by whether the key exists. bEditing is raised
 * while code writes cells, so that the cell handler reacts to the user alone. The modal picker at
 * the end hands the chosen key back to the window that opened it.
 */
#include "Calendarios.h"

#include <set>

#include "Bitacora.h"
#include "CalendariosTabla.h"
#include "Horarios.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PlanAsistencia.h"
#include "Text.h"
#include "Tools.h"

namespace marvek {

namespace {

// Gives whole numbers a single type on their way into a cell, so callers can pass an int without
// the cell value having to choose between its alternatives.
ui::Value N(long long v) { return v; }

}  // namespace

TfraCalendarios::TfraCalendarios(MainState& state) : ui::Form("TfraCalendarios"), state_(state) {
  SetCaption("Calendarios");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* pnlClave = Add<ui::Panel>("pnlClave", ui::Layout::Row);
  pnlClave->Add<ui::Label>("lblClave", "Clave: ");
  edClaveCalendario = pnlClave->Add<ui::NumberEdit>("edClaveCalendario");
  lblClaveCalendario = pnlClave->Add<ui::Label>("lblClaveCalendario");
  btnBuscaCalendario = pnlClave->Add<ui::Button>("btnBuscaCalendario", "Buscar Calendario");
  pnlClave->Add<ui::Label>("lblDescripcion", "Descripción: ");
  edDescripcionCalendario = pnlClave->Add<ui::Edit>("edDescripcionCalendario");
  edDescripcionCalendario->SetMaxLength(80);
  auto* pnlDias = Add<ui::Panel>("pnlDias", ui::Layout::Row);
  pnlDias->Add<ui::Label>("lblDias", "Registros: ");
  edDias = pnlDias->Add<ui::NumberEdit>("edDias", 7);
  edDias->SetRange(0, 140);
  btnAplicarSemanas = pnlDias->Add<ui::Button>("btnAplicarSemanas", "Aplicar");
  btnBuscaHorario = pnlDias->Add<ui::Button>("btnBuscaHorario", "Buscar Horario");
  auto* pnlBotones = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = pnlBotones->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = pnlBotones->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = pnlBotones->Add<ui::Button>("btnSuprimir", "Suprimir");
  cxDias = Add<ui::Grid>("cxDias");
  cxDias->SetStretch(true);
  cxDias->SetSortable(false);
  pmDias = Add<ui::Menu>("pmDias");
  mnuSuprimir = pmDias->AddItem("mnuSuprimir", "Suprimir");
  cxDias->SetContextMenu(pmDias);

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnAplicarSemanas->OnClick = [this] { btnAplicarSemanasClick(); };
  edDias->OnEnterKey = [this] { btnAplicarSemanasClick(); };
  edClaveCalendario->OnEnterKey = [this] { edClaveCalendarioKeyDown(); };
  btnBuscaCalendario->OnClick = [this] { btnBuscaCalendarioClick(); };
  btnBuscaHorario->OnClick = [this] { btnBuscaHorarioClick(); };
  cxDias->OnCellButtonClick = [this](int, int) { cxEditRepositoryButtonPropertiesButtonClick(); };
  // Reacts to what the user typed in the two editable columns: a schedule key fills the rest of
  // the row, and a day number is held within range. Writes made by the code itself leave at once
  // through bEditing.
  cxDias->OnCellEdited = [this](int row, int column) {
    if (bEditing) return;
    if (column == clClaveHorario)
      cxEditRepositoryCurrencyPropertiesValidate(row, ui::ValueToInt(cxDias->Cell(row, column)));
    if (column == clDia) {
      const long long dia = ui::ValueToInt(cxDias->Cell(row, column));
      // A typed 0 becomes 1 and a typed 1500 becomes 1000. The cap also bounds the day-by-day walk
      // that btnGuardarClick makes from the first to the last day number.
      if (dia < 1 || dia > kDiaMaximo) {
        bEditing = true;
        cxDias->SetCell(row, column, N(dia < 1 ? 1 : kDiaMaximo));
        bEditing = false;
        InfoBox("El número de día debe estar entre 1 y " + std::to_string(kDiaMaximo));
      }
    }
  };
  mnuSuprimir->OnClick = [this] { mnuSuprimirClick(); };
  // Runs after the controls and handlers exist, since it writes to the edits and builds the grid
  // columns.
  FormCreate();
}

void TfraCalendarios::FormCreate() {
  edClaveCalendario->SetValue(0);
  lblClaveCalendario->SetCaption("");
  edDescripcionCalendario->SetText("");
  state_.ConnectDB();
  bEditing = true;
  edDias->SetValue(7);
  bEditing = false;
  CreaColumnas();
}

// Rebuilds the grid from nothing: columns first, then seven blank days. The columns must be added
// in the order of the Col enum, because cells are addressed by those values; a column inserted
// here needs its enum entry and its value in AgregaDia at the same position.
void TfraCalendarios::CreaColumnas() {
  using K = ui::ColumnKind;
  cxDias->Clear();
  // Leaves a column read-only unless told otherwise; Dia and ClaveHorario are the two that can be
  // typed in, and OnCellEdited handles exactly those.
  const auto col = [this](const char* name, const char* caption, K kind, bool editable = false, int width = 70) {
    cxDias->AddColumn({name, caption, width, true, editable, kind});
  };
  col("clID", "ID", K::Number);
  col("SelectHorario", "Sel. Horario", K::Button);
  col("Dia", "Día", K::Number, true);
  col("Entrada", "Entrada", K::Text);
  col("Salida", "Salida", K::Text);
  col("EntradaComida", "Entrada Comida", K::Text);
  col("SalidaComida", "Salida Comida", K::Text);
  col("Tolerancia", "Tolerancia", K::Number);
  col("ClaveHorario", "Clave H.", K::Number, true);
  col("Tipo", "Tipo", K::Text, false, 120);
  col("Descripcion", "Descripción", K::Text, false, 180);
  col("EntradaAntes", "Ent. Ant.", K::Number);
  col("EntradaDespues", "Ent. Des.", K::Number);
  col("SalidaAntes", "Sal. Ant.", K::Number);
  col("SalidaDespues", "Sal. Des.", K::Number);
  col("SalidaDia", "Sale", K::Text, false, 110);
  AjustaDias(7);
}

// Appends a day without a schedule. The values follow the Col order, and the 0 in the ClaveHorario
// position is what btnGuardarClick recognises as a day still to be filled.
void TfraCalendarios::AgregaDia(int id, int dia) {
  cxDias->AddRow({N(id), ui::Value{}, N(dia), std::string("00:00"), std::string("00:00"), std::string("00:00"),
                  std::string("00:00"), N(0), N(0), std::string("?"), std::string(), N(0), N(0), N(0), N(0),
                  std::string()});
}

// Grows or shrinks the table at its end, so rows that stay keep their schedules. Going from 7 to
// 10 adds days 8, 9 and 10; going from 7 to 5 drops the last two rows. A count of 0 empties the
// table.
void TfraCalendarios::AjustaDias(int NumDias) {
  bEditing = true;
  // The new row's position serves both as its ID and as its day number.
  for (int n = cxDias->RowCount() + 1; n <= NumDias; ++n) AgregaDia(n, n);
  while (cxDias->RowCount() > NumDias && cxDias->RowCount() > 0) cxDias->DeleteRow(cxDias->RowCount() - 1);
  // "Buscar Horario" fills the current row: there is one whenever the table has rows.
  if (cxDias->FocusedRow() < 0 && cxDias->RowCount() > 0) cxDias->SetFocusedRow(0);
  bEditing = false;
}

void TfraCalendarios::btnAplicarSemanasClick() {
  {
    // The inner block ends the wait cursor before the final status is written, and ProcessMessages
    // lets the "Procesando..." text show while the rows are adjusted.
    ui::WaitCursor wait;
    SetMainStatus("Procesando...");
    ui::ProcessMessages();
    AjustaDias(static_cast<int>(edDias->IntValue()));
  }
  SetMainStatus("Se ajustó " + std::to_string(edDias->IntValue()) + " semanas");
}

void TfraCalendarios::btnNuevoClick() {
  Nuevo();
  cxDias->ClearRows();
  CreaColumnas();
  edDias->SetValue(7);
  btnAplicarSemanasClick();
  // Written last, because btnAplicarSemanasClick puts its own text in the status bar.
  SetMainStatus("Editando nuevo registro");
}

// Prepares the key and description for a new calendar. Clearing the label matters as much as the
// new number: Clave prefers the label, so one left from a loaded calendar would direct the next
// save at that calendar.
void TfraCalendarios::Nuevo() {
  edClaveCalendario->SetValue(MaxCalendario());
  lblClaveCalendario->SetCaption("");
  edDescripcionCalendario->SetText("");
}

namespace {

// The day-table cells that a schedule fills.
void PonHorario(ui::Grid& g, int row, const Horario& h) {
  using C = TfraCalendarios;
  // Type 0 is the one whose tolerance and margins count. For other types those cells are written
  // as 0 and the exit-day text as blank, which also wipes what an earlier schedule left in the
  // row.
  const bool normal = h.Tipo == 0;
  g.SetCell(row, C::clTipo, TipoHorarioTexto(h.Tipo));
  g.SetCell(row, C::clClaveHorario, N(h.ClaveHorario));
  g.SetCell(row, C::clDescripcion, h.DescripcionHorario);
  g.SetCell(row, C::clEntrada, HoraTexto(h.Entrada));
  g.SetCell(row, C::clSalida, HoraTexto(h.Salida));
  g.SetCell(row, C::clEntradaComida, HoraTexto(h.EntradaComida));
  g.SetCell(row, C::clSalidaComida, HoraTexto(h.SalidaComida));
  // An exit at or before the entry falls on the next day: 22:00 to 06:00 gives "Al Día Siguiente",
  // 08:00 to 17:00 gives "El Mismo Día", and equal times count as the next day.
  g.SetCell(row, C::clSalidaDia,
            normal
                ? std::string(h.Entrada.TimeOfDayMs() >= h.Salida.TimeOfDayMs() ? "Al Día Siguiente" : "El Mismo Día")
                : std::string());
  g.SetCell(row, C::clTolerancia, N(normal ? h.Tolerancia : 0));
  g.SetCell(row, C::clEntradaAntes, N(normal ? h.EntradaAntes : 0));
  g.SetCell(row, C::clEntradaDespues, N(normal ? h.EntradaDespues : 0));
  g.SetCell(row, C::clSalidaAntes, N(normal ? h.SalidaAntes : 0));
  g.SetCell(row, C::clSalidaDespues, N(normal ? h.SalidaDespues : 0));
  g.SetCell(row, C::clSelectHorario, std::string("Ok"));
}

}  // namespace

// Reads the schedule by key and copies it into the focused row, so callers must have the right row
// focused first. The row's ID and day number are left alone, and with no schedule found or no row
// focused nothing is written.
void TfraCalendarios::TraeHorarioSelect(int ClaveHorario) {
  std::optional<Horario> h;
  Lectura(state_, "Horarios", "Error al leer la tabla Horarios",
          [&] { h = LeeHorario(state_.Session(), ClaveHorario); });
  const int row = cxDias->FocusedRow();
  if (!h || row < 0) return;
  bEditing = true;
  PonHorario(*cxDias, row, *h);
  bEditing = false;
}

void TfraCalendarios::cxEditRepositoryCurrencyPropertiesValidate(int row, long long typed) {
  // TraeHorarioSelect fills the focused row, so the focus is put on the edited row before the
  // call.
  cxDias->SetFocusedRow(row);
  TraeHorarioSelect(static_cast<int>(typed));
}

void TfraCalendarios::mnuSuprimirClick() {
  const int row = cxDias->FocusedRow();
  if (row < 0) return;
  bEditing = true;
  cxDias->DeleteRow(row);
  bEditing = false;
}

// Replaces the window's contents with a stored calendar. The read finishes before anything on
// screen is touched, so a key that is not found leaves the calendar being edited as it was.
void TfraCalendarios::TraeCalendario(int ClaveCalendario) {
  std::optional<CalendarioGuardado> c;
  Lectura(state_, "Calendarios", "Error al leer la tabla Calendarios",
          [&] { c = LeeCalendario(state_.Session(), ClaveCalendario, OrdenDias::SemanaDia); });
  if (!c) return InfoBox("El Calendario no ha sido registrado");
  bEditing = true;
  // From here on the label fixes which calendar Guardar and Suprimir act on, even if the number in
  // the edit is changed afterwards.
  lblClaveCalendario->SetCaption(std::to_string(c->ClaveCalendario));
  edClaveCalendario->SetValue(c->ClaveCalendario);
  edDescripcionCalendario->SetText(c->DescripcionCalendario);
  cxDias->ClearRows();
  edDias->SetValue(static_cast<double>(c->dias.size()));
  int id = 1;
  for (const DiaGuardado& d : c->dias) {
    AgregaDia(id, d.Dia);
    const int row = cxDias->RowCount() - 1;
    if (d.horario) PonHorario(*cxDias, row, *d.horario);
    // Written for rows without a joined schedule too, so the stored key stays visible and is saved
    // back unchanged. A calendar without day rows arrives as one row with day 0 and key 0, which
    // btnGuardarClick refuses.
    cxDias->SetCell(row, clClaveHorario, N(d.ClaveHorario));
    cxDias->SetCell(row, clSelectHorario, std::string("Ok"));
    ++id;
  }
  // Gives "Buscar Horario" a row to fill straight after loading.
  if (cxDias->RowCount() > 0) cxDias->SetFocusedRow(0);
  bEditing = false;
}

// Picks the key to act on: the loaded calendar's if the label holds one, otherwise the number in
// the edit. With 12 in the label and 15 in the edit the result is 12.
int TfraCalendarios::Clave() const {
  const int label = static_cast<int>(TextoANumero(lblClaveCalendario->Caption()));
  return label != 0 ? label : static_cast<int>(edClaveCalendario->IntValue());
}

// Checks the table, then the key, then the description, and writes only if all of them pass. The
// first problem found is the one reported, and nothing has been stored by then.
void TfraCalendarios::btnGuardarClick() {
  const int n = cxDias->RowCount();
  // An empty table reads as one row of day 0 without a schedule.
  if (n == 0) return InfoBox("¡ No se ha definido el Horario para el día 0 !");
  // A set, so a day number that occurs in several weeks counts once: two weeks numbered 1 to 7
  // leave seven entries.
  std::set<long long> marcados;
  for (int row = 0; row < n; ++row) {
    const long long dia = ui::ValueToInt(cxDias->Cell(row, clDia));
    if (ui::ValueToInt(cxDias->Cell(row, clClaveHorario)) == 0)
      return InfoBox("¡ No se ha definido el Horario para el día " + std::to_string(dia) + " !");
    marcados.insert(dia);
  }
  // The range to cover runs from the first row's day to the last row's. Days 1, 2 and 4 make the
  // loop stop at 3 and name it as missing.
  const long long primero = ui::ValueToInt(cxDias->Cell(0, clDia));
  const long long ultimo = ui::ValueToInt(cxDias->Cell(n - 1, clDia));
  for (long long dia = primero; dia <= ultimo; ++dia)
    if (!marcados.count(dia))
      return InfoBox("¡ Los días deben ser consecutivos !, falta el día " + std::to_string(dia));
  const int clave = Clave();
  SetMainStatus("");
  if (clave == 0) return InfoBox("Para registrar un nuevo Calendario oprima el botón Nuevo");
  // "Nuevo" proposes -1 when the next key could not be read.
  if (clave < 1) return InfoBox("La clave del Calendario debe ser mayor que cero");
  if (Trim(edDescripcionCalendario->Text()).empty()) return InfoBox("Falta la descripción");
  // Whether the key is in the master table decides between insert and update. A second Guardar on
  // a new calendar therefore updates the one the first inserted, although the label is still
  // blank.
  if (!ExisteCalendario(clave)) {
    if (!InsertCalendario(clave)) return ErrorBox("Error al añadir el Calendario, consulte la bitácora");
  } else if (!UpdateCalendario(clave)) {
    return ErrorBox("Error al modificar el Calendario, consulte la bitácora");
  }
  SetMainStatus("Se actualizarón los datos");
}

namespace {

// Takes the two columns that are stored, in grid order. That order matters, since the week numbers
// are worked out from how one day follows another; the remaining cells come from the schedule and
// are read again on loading.
std::vector<DiaAGuardar> DiasDe(const ui::Grid& g) {
  std::vector<DiaAGuardar> dias;
  for (int row = 0; row < g.RowCount(); ++row)
    dias.push_back({static_cast<int>(ui::ValueToInt(g.Cell(row, TfraCalendarios::clClaveHorario))),
                    static_cast<int>(ui::ValueToInt(g.Cell(row, TfraCalendarios::clDia)))});
  return dias;
}

}  // namespace

// Collects the grid and the description first, then writes the master and its days as a unit.
// False means that nothing was saved, and the caller shows the message.
bool TfraCalendarios::InsertCalendario(int ClaveCalendario) {
  const auto dias = DiasDe(*cxDias);
  const std::string descripcion = edDescripcionCalendario->Text();
  if (!EnTransaccion(state_.Session(), "Calendarios", "Error al actualizar el Calendario en la DB",
                     [&] { InsertaCalendario(state_.Session(), ClaveCalendario, descripcion, dias); }))
    return false;
  // Reached only after the transaction succeeded, so the log records no insert that was undone.
  state_.RegBitacora(14, "");
  return true;
}

bool TfraCalendarios::UpdateCalendario(int ClaveCalendario) {
  const auto dias = DiasDe(*cxDias);
  const std::string descripcion = edDescripcionCalendario->Text();
  if (!EnTransaccion(state_.Session(), "Calendarios", "Error al modificar el Calendario en la DB",
                     [&] { ActualizaCalendario(state_.Session(), ClaveCalendario, descripcion, dias); }))
    return false;
  state_.RegBitacora(15, "Clave:" + std::to_string(ClaveCalendario));
  return true;
}

// Asks for confirmation only once the calendar is known to exist and no plan names it, so the user
// is not asked about a deletion that would be refused.
void TfraCalendarios::btnSuprimirClick() {
  const int clave = Clave();
  if (clave == 0) return InfoBox("Seleccione el calendario que desea suprimir");
  if (!ExisteCalendario(clave)) return InfoBox("El calendario ya ha sido suprimido o no existe");
  // Plans that name the calendar would point at nothing.
  if (EnUso(clave)) return;
  if (!AskYesNoNo("¿Desea suprimir este registro de la DB?")) return;
  if (!DeleteCalendario(clave)) {
    // A plan may have come to name the calendar while the question was open. The delete then
    // removes nothing, and this second look explains why; the general error is left for the other
    // causes.
    if (EnUso(clave)) return;
    return ErrorBox("Error al suprimir el calendario, consulte la bitácora", "Marvek Server");
  }
  Nuevo();
  SetMainStatus("¡Se suprimió el calendario de la DB!");
}

bool TfraCalendarios::EnUso(int ClaveCalendario) {
  return employees::RefusedWhileInUse(state_, "Calendarios", UsosDeCalendario(), ClaveCalendario,
                                      "No se puede suprimir el calendario, lo usan: ");
}

bool TfraCalendarios::DeleteCalendario(int ClaveCalendario) {
  // Tells the two outcomes of a completed transaction apart: it can run without error and still
  // delete nothing, and that also returns false and is not logged.
  bool suprimido = false;
  if (!EnTransaccion(state_.Session(), "Calendarios", "Error al suprimir el Calendario",
                     [&] { suprimido = SuprimeCalendario(state_.Session(), ClaveCalendario); }) ||
      !suprimido)
    return false;
  state_.RegBitacora(16, "Clave:" + std::to_string(ClaveCalendario));
  return true;
}

bool TfraCalendarios::ExisteCalendario(int ClaveCalendario) {
  return Leido(state_, "Calendarios", "Error al leer la tabla Calendarios", false, [&] {
    return ExisteClaveEn(state_.Session(), "CalendarioMaestro", "ClaveCalendario", ClaveCalendario);
  });
}

// Proposes the next key after those in the master table, with -1 standing for a failed read.
// Nothing is reserved: the number is just shown in the edit until Guardar inserts it.
int TfraCalendarios::MaxCalendario() {
  return Leido(state_, "Calendarios", "Error al leer la tabla Calendario", -1,
               [&] { return SiguienteClaveEn(state_.Session(), "CalendarioMaestro", "ClaveCalendario"); });
}

void TfraCalendarios::edClaveCalendarioKeyDown() { TraeCalendario(static_cast<int>(edClaveCalendario->IntValue())); }

void TfraCalendarios::btnBuscaCalendarioClick() {
  auto picker = std::make_unique<TfrmSeleccionarCalendarios>(state_);
  // The picker looks at Opcion and ptr_Frame when a row is double-clicked, so both must be set
  // before ShowModal.
  picker->Opcion = "Calendarios";
  picker->ptr_Frame = this;
  picker->PlaceBelow(*btnBuscaCalendario);
  picker->ShowModal();
}

// Shared by the button above the table and the button in its cells; the option string is the one
// thing that differs between them.
void TfraCalendarios::AbreSelectorHorarios(const std::string& opcion) {
  auto picker = std::make_unique<TfrmSeleccionarHorarios>(state_);
  picker->Opcion = opcion;
  picker->ptr_Frame = this;
  picker->ShowModal();
}

void TfraCalendarios::btnBuscaHorarioClick() { AbreSelectorHorarios("CalendariosSelect"); }

void TfraCalendarios::cxEditRepositoryButtonPropertiesButtonClick() { AbreSelectorHorarios("Calendarios"); }

// The picker.

TfrmSeleccionarCalendarios::TfrmSeleccionarCalendarios(MainState& state)
    : ui::Form("TfrmSeleccionarCalendarios"), state_(state) {
  SetCaption("Seleccionar Calendarios");
  SetWidth(520);
  SetHeight(400);
  gcCalendarios = Add<ui::Grid>("gcCalendarios");
  gcCalendarios->SetStretch(true);
  gcCalendarios->OnDblClick = [this] { gcCalendariosDblClick(); };
  ui::AddPickHint(*this);
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({"Seleccionar Calendarios", "Error al abrir la tabla de Calendarios"}));
}

// Fills the list and reports whether the read worked. The columns are added even after a failed
// read, leaving an empty table with its headings.
bool TfrmSeleccionarCalendarios::OpenData() {
  std::vector<CalendarioListado> rows;
  const bool ok = Lectura(state_, "Seleccionar Calendarios", "Error al leer la tabla",
                          [&] { rows = LeeCalendarios(state_.Session()); });
  gcCalendarios->AddColumn(
      {"ClaveCalendario", "Clave Calendario", 90, true, false, ui::ColumnKind::Number, ui::Alignment::Centre});
  gcCalendarios->AddColumn(
      {"DescripcionCalendario", "Descripción", 200, true, false, ui::ColumnKind::Text, ui::Alignment::Centre});
  gcCalendarios->AddColumn(
      {"Fecha", "Fecha de Modificación", 120, true, false, ui::ColumnKind::Date, ui::Alignment::Centre});
  for (const CalendarioListado& c : rows)
    gcCalendarios->AddRow({N(c.ClaveCalendario), c.DescripcionCalendario, ToUiDate(c.Fecha)});
  gcCalendarios->FitColumns();
  if (gcCalendarios->RowCount() > 0) gcCalendarios->SetFocusedRow(0);
  return ok;
}

// Sends the chosen key to the opening window according to Opcion, then closes. The casts check
// that ptr_Frame really is the window the option implies; if it is not, the picker closes without
// handing anything over.
void TfrmSeleccionarCalendarios::gcCalendariosDblClick() {
  const int row = gcCalendarios->FocusedRow();
  if (row < 0) return;
  const int clave =
      static_cast<int>(ui::ValueToInt(gcCalendarios->Cell(row, gcCalendarios->ColumnByCaption("Clave Calendario"))));
  if (Opcion == "Calendarios") {
    if (auto* w = dynamic_cast<TfraCalendarios*>(ptr_Frame)) w->TraeCalendario(clave);
  } else if (Opcion == "PlanAsistencia") {
    if (auto* w = dynamic_cast<TfraPlanAsistencia*>(ptr_Frame)) w->TraeCalendario(clave);
  } else if (Opcion == "PlanAsistenciaCalendario") {
    if (auto* w = dynamic_cast<TfraPlanAsistencia*>(ptr_Frame)) {
      // Returns before Close, so the list stays open for another choice.
      if (w->SeRepite(clave)) return InfoBox("Este Calendario ya esta incluido");
      // Column 1 is the description, the second column added in OpenData.
      w->PonCalendarioEnRanura(clave, ui::ValueText(gcCalendarios->Cell(row, 1)));
    }
  }
  Close();
}

}  // namespace marvek
