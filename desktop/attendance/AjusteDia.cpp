/*
 * Lets an operator correct one employee's day: its schedules, which punch fills which slot, the
 * status of punches, and punches entered by hand. TraeDia loads the schedules into cdsHorarios and
 * OpenDataChecadas the punches into cds; the grids are redrawn from these two lists, and edits go
 * back into them. Schedule and slot changes stay in memory until a button writes them through
 * Aplica, while a status edit is written at once. The employee has to be loaded by TraeDia before
 * punches can be listed, since PClaveEmpleado is 0 otherwise.
 */
#include "AjusteDia.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "CalculaAsistencia.h"
#include "AlcanceChecadas.h"
#include "CreateSchema.h"
#include "HorariosTabla.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ui/Dialogs.h"

namespace marvek {
namespace {

constexpr const char* kAdvertencia = "Marvek ¡Advertencia!";
// Slot numbers 0 to 3 mean entry, exit, meal start and meal end everywhere in this form. The
// tables here, the accessors below and the captions in BuildControls must keep the same order.
const char* const kSlotNombre[4] = {"Entrada", "Salida", "Comida (Inicio)", "Comida (Fin)"};
const int kSlotTipo[4] = {tipo_checada::kEntrada, tipo_checada::kSalida, tipo_checada::kEntradaComida,
                          tipo_checada::kSalidaComida};
const char* const kSlotAsignado[4] = {"La entrada ya esta asignada", "La salida ya esta asignada",
                                      "La entrada de comida ya esta asignada", "La salida de comida ya esta asignada"};

// Returns a reference into the schedule, so callers can assign through it. The slot is not checked
// and must be 0 to 3, as for the two accessors that follow.
char& StatusDe(THorario& h, int slot) {
  char* s[] = {&h.StatusEntrada, &h.StatusSalida, &h.StatusEntradaComida, &h.StatusSalidaComida};
  return *s[slot];
}
DateTime& RegistroDe(THorario& h, int slot) {
  DateTime* r[] = {&h.RegistroEntrada, &h.RegistroSalida, &h.RegistroEntradaComida, &h.RegistroSalidaComida};
  return *r[slot];
}
DateTime& HoraDe(THorario& h, int slot) {
  DateTime* r[] = {&h.Entrada, &h.Salida, &h.EntradaComida, &h.SalidaComida};
  return *r[slot];
}
// Tolerance windows in slot order, before and after side by side: slot s has its pair at 2s and 2s
// + 1, so index 3 is SalidaDespues. The grid's window columns follow the same order.
int* VentanaDe(THorario& h, int i) {
  int* w[] = {&h.EntradaAntes,       &h.EntradaDespues,       &h.SalidaAntes,       &h.SalidaDespues,
              &h.EntradaComidaAntes, &h.EntradaComidaDespues, &h.SalidaComidaAntes, &h.SalidaComidaDespues};
  return w[i];
}

// Columns of the schedule grid.
enum ColDia {
  // These are positions, not names: they must match the order in which BuildControls adds the
  // columns and LlenaDias fills the cells. The window columns start at 14 and take eight places,
  // which puts cID at 22.
  cSel, cTipo, cEntrada, cSalida, cEntradaComida, cSalidaComida, cRegEntrada, cRegSalida, cRegEntradaComida,
  cRegSalidaComida, cClave, cDescripcion, cTolerancia, cSale, cVentana0, cID = cVentana0 + 8
};
constexpr int kColHora[4] = {cEntrada, cSalida, cEntradaComida, cSalidaComida};

ui::Column Col(const char* name, const char* caption, ui::ColumnKind kind = ui::ColumnKind::Text,
               bool editable = false) {
  ui::Column c;
  c.name = name;
  c.caption = caption;
  c.kind = kind;
  c.editable = editable;
  return c;
}

// Shared by both punch grids. StatusEditado recognises the Status column by its position, 3, and
// LlenaChecadas supplies the cells in this order, so a column inserted here means changing both.
void CreaColumnasChecadas(ui::Grid& g) {
  g.AddColumn(Col("Fecha", "Fecha ", ui::ColumnKind::Date));
  g.AddColumn(Col("Hora", "Hora", ui::ColumnKind::Time));
  g.AddColumn(Col("DescripcionTipoChecada", "Tipo Checada"));
  g.AddColumn(Col("Status", "Status", ui::ColumnKind::Text, true));
  g.AddColumn(Col("NumChecada", "Núm. Checada", ui::ColumnKind::Number));
  auto id = Col("ID", "ID", ui::ColumnKind::Number);
  id.visible = false;
  g.AddColumn(id);
}

std::vector<std::string> TiposDe(std::initializer_list<int> tipos) {
  std::vector<std::string> t;
  for (int i : tipos) t.push_back(TipoHorarioTexto(i));
  return t;
}

}  // namespace

TfrmAjusteDia::TfrmAjusteDia(MainState& state) : ui::Form("TfrmAjusteDia"), state_(state) {
  SetCaption("Ajuste Horario");
  BuildControls();
  state_.ConnectDB();
  pcAjuste->SetActivePageIndex(0);
  mmMensajes->SetText("");
  dtHora->SetTime({8, 0, 0});
  tsRegistroManual->SetVisible(state_.TraeMarvek(7));
  // With no schedule loaded yet this hides the slot panel and blanks its labels.
  UpdateDatos();
}

void TfrmAjusteDia::BuildControls() {
  auto* body = Add<ui::Panel>("pnlCuerpo", ui::Layout::Row);
  pcAjuste = body->Add<ui::PageControl>("pcAjuste");
  pcAjuste->SetStretch(true);
  tsCambioDeHorario = pcAjuste->AddPage("tsCambioDeHorario", "Cambio de Horario");
  tsRegistroManual = pcAjuste->AddPage("tsRegistroManual", "Registro Manual");
  tsMensajes = pcAjuste->AddPage("tsMensajes", "Mensajes");

  cxDias = tsCambioDeHorario->Add<ui::Grid>("cxDias");
  // Row n of this grid is element n of cdsHorarios, and the handlers index the list with the row
  // number; sorting would make edits land on another schedule.
  cxDias->SetSortable(false);
  cxDias->AddColumn(Col("SelectHorario", "Sel. Horario", ui::ColumnKind::Button));
  cxDias->AddColumn(Col("Tipo", "Tipo", ui::ColumnKind::Text, true));
  cxDias->AddColumn(Col("Entrada", "Horario Entrada", ui::ColumnKind::Time, true));
  cxDias->AddColumn(Col("Salida", "Horario Salida", ui::ColumnKind::Time, true));
  cxDias->AddColumn(Col("EntradaComida", "Horario Entrada Comida", ui::ColumnKind::Time, true));
  cxDias->AddColumn(Col("SalidaComida", "Horario Salida Comida", ui::ColumnKind::Time, true));
  cxDias->AddColumn(Col("RegistroEntrada", "Registro Entrada"));
  cxDias->AddColumn(Col("RegistroSalida", "Registro Salida"));
  cxDias->AddColumn(Col("RegistroEntradaComida", "Registro Entrada Comida"));
  cxDias->AddColumn(Col("RegistroSalidaComida", "Registro Salida Comida"));
  cxDias->AddColumn(Col("ClaveHorario", "Clave H.", ui::ColumnKind::Number));
  cxDias->AddColumn(Col("Descripcion", "Descripción"));
  cxDias->AddColumn(Col("Tolerancia", "Tolerancia", ui::ColumnKind::Number));
  cxDias->AddColumn(Col("SalidaDia", "Sale"));
  const char* ventanas[8][2] = {{"EntradaAntes", "Ent. Ant."},           {"EntradaDespues", "Ent. Des."},
                                {"SalidaAntes", "Sal. Ant."},            {"SalidaDespues", "Sal. Des."},
                                {"EntradaComidaAntes", "Ent. Com. Ant."}, {"EntradaComidaDespues", "Ent. Com. Des."},
                                {"SalidaComidaAntes", "Sal. Com. Ant."},  {"SalidaComidaDespues", "Sal. Com. Des."}};
  for (auto& v : ventanas) cxDias->AddColumn(Col(v[0], v[1], ui::ColumnKind::Number, true));
  auto id = Col("ID", "ID", ui::ColumnKind::Number);
  id.visible = false;
  cxDias->AddColumn(id);

  auto* abajo = tsCambioDeHorario->Add<ui::Panel>("pnlAbajo", ui::Layout::Row);
  cxChecadasSel = abajo->Add<ui::Grid>("cxChecadasSel");
  CreaColumnasChecadas(*cxChecadasSel);
  pnlHorariosYChecadas = abajo->Add<ui::Panel>("pnlHorariosYChecadas", ui::Layout::Column);
  const char* etiquetas[4] = {"Entrada: ", "Salida: ", "Comida Inicio: ", "Comida Fin: "};
  const char* asigna[4] = {"Asigna Entrada", "Asigna Salida", "Asigna Entrada Comida", "Asigna Salida Comida"};
  const char* quita[4] = {"Quita Entrada", "Quita Salida", "Quita Entrada Comida", "Quita Salida Comida"};
  auto* titulos = pnlHorariosYChecadas->Add<ui::Panel>("pnlTitulos", ui::Layout::Row);
  titulos->Add<ui::Label>("lblTituloHorario", "Horario");
  titulos->Add<ui::Label>("lblTituloChecadas", "Checadas");
  for (int s = 0; s < 4; ++s) {
    auto* fila = pnlHorariosYChecadas->Add<ui::Panel>("pnlSlot" + std::to_string(s), ui::Layout::Row);
    fila->Add<ui::Label>("lblSlot" + std::to_string(s), etiquetas[s]);
    lblHorario[s] = fila->Add<ui::Label>("lblHorario" + std::to_string(s));
    lblChecada[s] = fila->Add<ui::Label>("lblChecada" + std::to_string(s));
    btnAsigna[s] = fila->Add<ui::Button>("btnAsigna" + std::to_string(s), asigna[s]);
    btnQuita[s] = fila->Add<ui::Button>("btnQuita" + std::to_string(s), quita[s]);
    // The slot is captured by value because s is gone when the button is clicked.
    btnAsigna[s]->OnClick = [this, s] { AsignaSlot(s); };
    btnQuita[s]->OnClick = [this, s] { QuitaSlot(s); };
  }
  auto* botones = tsCambioDeHorario->Add<ui::Panel>("pnlBotonesHorario", ui::Layout::Row);
  btnTraePlanOriginal = botones->Add<ui::Button>("btnTraePlanOriginal", "Trae el Plan Original");
  btnAplicarCambiosDeHorario = botones->Add<ui::Button>("btnAplicarCambiosDeHorario", "Aplicar los cambios");

  auto* manual = tsRegistroManual->Add<ui::Panel>("pnlManual", ui::Layout::Row);
  dtFecha = manual->Add<ui::DateEdit>("dtFecha");
  dtHora = manual->Add<ui::TimeEdit>("dtHora");
  cbGenerarAsistencia = manual->Add<ui::CheckBox>("cbGenerarAsistencia", "Generar asistencia del día");
  btnGenerarRegistro = manual->Add<ui::Button>("btnGenerarRegistro", "Generar Registro");
  cxChecadas = tsRegistroManual->Add<ui::Grid>("cxChecadas");
  CreaColumnasChecadas(*cxChecadas);
  mmMensajes = tsMensajes->Add<ui::Memo>("mmMensajes");
  mmMensajes->SetReadOnly(true);

  auto* derecha = body->Add<ui::Panel>("pnlDerecha", ui::Layout::Column);
  // Carries only a modal result and has no handler that saves: schedule changes not applied before
  // are not written by it.
  btnAceptar = derecha->Add<ui::Button>("btnAceptar", "Aceptar");
  btnAceptar->SetResult(ui::ModalResult::Ok);

  // The slot labels describe the focused schedule, so they are refreshed when the focus moves.
  cxDias->OnFocusedRowChanged = [this] { UpdateDatos(); };
  cxDias->OnCellEdited = [this](int row, int column) { cxDiasEdited(row, column); };
  cxDias->OnCellButtonClick = [this](int, int) { btnSelHorarioClick(); };
  cxChecadasSel->OnCellEdited = [this](int row, int column) { StatusEditado(*cxChecadasSel, row, column); };
  cxChecadas->OnCellEdited = [this](int row, int column) { StatusEditado(*cxChecadas, row, column); };
  btnTraePlanOriginal->OnClick = [this] { btnTraePlanOriginalClick(); };
  btnAplicarCambiosDeHorario->OnClick = [this] { btnAplicarCambiosDeHorarioClick(); };
  btnGenerarRegistro->OnClick = [this] { btnGenerarRegistroClick(); };
  // Lists the punches of the picked date; nothing before an employee is loaded.
  dtFecha->OnChange = [this] { dtFechaChange(); };
}

int TfrmAjusteDia::TraePlan(int AClaveEmpleado) {
  return Leido(state_, "Empleado", "Error al leer la tabla Empleados", 0,
               [&] { return LeePlanEmpleado(state_.Session(), AClaveEmpleado); });
}

// Loads the schedules of one day and decides which types the operator may choose. The keys are
// stored first, since the later writes and reloads work from them. A refused employee ends with
// PClaveEmpleado at 0, which MuestraAjusteDia tests and OpenDataChecadas respects.
void TfrmAjusteDia::TraeDia(int AClaveEmpleado, int AClavePlan, const DateTime& AFecha) {
  PClaveEmpleado = AClaveEmpleado;
  PClavePlan = AClavePlan;
  PFecha = AFecha;
  cdsHorarios.clear();
  if (!EmpleadoEnAlcance(state_, AClaveEmpleado, "Ajuste Día")) {
    // Nothing of an employee outside the scope is shown, and nothing can be written for it.
    PClaveEmpleado = 0;
    cds.clear();
    LlenaDias();
    LlenaChecadas();
    return;
  }
  const bool existeAsistencia = Leido(state_, "Existe Asistencia", "Error al consultar la tabla Checadas", false,
                                      [&] { return ExisteAsistenciaDia(state_.Session(), AClaveEmpleado, AFecha); });
  const bool existePlan = Leido(state_, "Existe Plan", "Error al consultar la tabla Checadas", false,
                                [&] { return ExistePlanDia(state_.Session(), AClavePlan, AFecha); });
  // Attendance or a plan for the day is enough to read schedules; the last argument tells the
  // reader whether attendance exists. With neither, the list stays empty and the operator sees no
  // rows.
  if (existeAsistencia || existePlan) {
    Lectura(state_, "Horarios", "Error al leer la tabla Horarios", [&] {
      cdsHorarios = LeeHorariosDia(state_.Session(), AClaveEmpleado, AClavePlan, AFecha, existeAsistencia);
    });
  }
  tiposSoloLectura_ = false;
  // With no schedule or a single one, the types of TiposHorario are offered, and so is the option
  // to generate the day's attendance.
  if (cdsHorarios.size() < 2) {
    cbGenerarAsistencia->SetVisible(true);
    tipos_ = TiposHorario();
  } else {
    cbGenerarAsistencia->SetVisible(false);
    // Unchecked as well as hidden, because btnGenerarRegistroClick looks at the check mark and not
    // at the visibility.
    cbGenerarAsistencia->SetChecked(false);
    const int primero = cdsHorarios.front().h.TipoInt;
    tiposSoloLectura_ = primero == tipo_horario::kAbierto || primero == tipo_horario::kControlDeAsistencia;
    // With several schedules only Normal and Descanso can be chosen, unless the first is Abierto
    // or ControlDeAsistencia; then the type column is locked and the list only has to contain the
    // present values.
    tipos_ = tiposSoloLectura_ ? TiposHorario() : TiposDe({tipo_horario::kNormal, tipo_horario::kDescanso});
  }
  cxDias->SetColumnEditable(cTipo, !tiposSoloLectura_);
  LlenaDias();
  // LlenaDias keeps the previous focus, which belonged to another load, so the first schedule is
  // selected explicitly.
  if (!cdsHorarios.empty()) cxDias->SetFocusedRow(0);
  UpdateDatos();
}

// Redraws the schedule grid from cdsHorarios, which is the authority; calling it also discards a
// cell value that was rejected. While bEditing is set cxDiasEdited ignores events, so filling
// cells is not taken for typing.
void TfrmAjusteDia::LlenaDias() {
  bEditing = true;
  const int actual = cxDias->FocusedRow();
  cxDias->ClearRows();
  for (FilaAjuste& f : cdsHorarios) {
    THorario& h = f.h;
    std::vector<ui::Value> v;
    v.reserve(cID + 1);
    v.emplace_back(std::string(f.SelectHorario));
    v.emplace_back(std::string(h.Tipo));
    for (int s = 0; s < 4; ++s) v.push_back(ToUiTime(HoraDe(h, s)));
    // Punches are shown with their date, unlike the schedule hours above, because a punch may
    // belong to the following calendar day.
    for (int s = 0; s < 4; ++s) v.push_back(RegistroDe(h, s).Format("dd/MM/yyyy HH:mm"));
    v.emplace_back(std::in_place_type<long long>, h.ClaveHorario);
    v.push_back(h.DescripcionHorario);
    v.emplace_back(std::in_place_type<long long>, h.Tolerancia);
    v.push_back(f.SalidaDia);
    for (int i = 0; i < 8; ++i) v.emplace_back(std::in_place_type<long long>, *VentanaDe(h, i));
    v.emplace_back(std::in_place_type<long long>, f.ID);
    cxDias->AddRow(std::move(v));
  }
  // Clearing the rows loses the focus; it is put back if that row still exists.
  if (actual >= 0 && actual < cxDias->RowCount()) cxDias->SetFocusedRow(actual);
  bEditing = false;
}

void TfrmAjusteDia::OpenDataChecadas() {
  if (PClaveEmpleado == 0) return;
  // The punches come from the date in the picker, whereas the schedules come from PFecha, so the
  // operator can list punches of a different day.
  const DateTime dia = FromUiDate(dtFecha->Date());
  if (!Lectura(state_, "Consultar Registros", "Error al leer la tabla",
               [&] { cds = LeeChecadasDia(state_.Session(), PClaveEmpleado, dia); }))
    Mensaje("Consultar Registros|Error al leer la tabla|Error: |");
  LlenaChecadas();
}

// Fills both punch grids from the same list, so row n is cds[n] in either one and a change made in
// one shows in the other.
void TfrmAjusteDia::LlenaChecadas() {
  bEditing = true;
  for (ui::Grid* g : {cxChecadasSel, cxChecadas}) {
    const int actual = g->FocusedRow();
    g->ClearRows();
    for (const ChecadaAjuste& c : cds) {
      g->AddRow({ToUiDate(c.Fecha), ToUiTime(c.Fecha), c.DescripcionTipoChecada, c.Status,
                 static_cast<long long>(c.NumChecada), static_cast<long long>(c.ID)});
    }
    // Keeps the old row if it still exists, else takes the first, or -1 for an empty list.
    g->SetFocusedRow(actual >= 0 && actual < g->RowCount() ? actual : (g->RowCount() > 0 ? 0 : -1));
  }
  bEditing = false;
}

// Index of the focused schedule, or -1 when there is none or the row has no element in
// cdsHorarios. Callers must test it before indexing.
int TfrmAjusteDia::FilaActual() const {
  const int r = cxDias->FocusedRow();
  return r >= 0 && r < static_cast<int>(cdsHorarios.size()) ? r : -1;
}

void TfrmAjusteDia::UpdateDatos() {
  const int r = FilaActual();
  // The test on r comes first so that -1 never reaches the list. The type is compared by its text,
  // which is what the edits change.
  const bool normal = r >= 0 && cdsHorarios[r].h.Tipo == TipoHorarioTexto(tipo_horario::kNormal);
  pnlHorariosYChecadas->SetVisible(normal);
  for (int s = 0; s < 4; ++s) {
    lblHorario[s]->SetCaption(normal ? HoraTexto(HoraDe(cdsHorarios[r].h, s)) : "");
    lblChecada[s]->SetCaption(normal ? HoraTexto(RegistroDe(cdsHorarios[r].h, s)) : "");
  }
}

// Copies an edited cell into cdsHorarios without touching the database. A rejected value is undone
// by redrawing from the list, which still holds the old one.
void TfrmAjusteDia::cxDiasEdited(int row, int column) {
  if (bEditing || row < 0 || row >= static_cast<int>(cdsHorarios.size())) return;
  FilaAjuste& f = cdsHorarios[row];
  THorario& h = f.h;
  const ui::Value& v = cxDias->Cell(row, column);
  if (column == cTipo) {
    const std::string tipo = ui::ValueText(v);
    // tipos_ depends on how many schedules the day had when TraeDia ran, so a type known elsewhere
    // can still be refused here.
    if (std::find(tipos_.begin(), tipos_.end(), tipo) == tipos_.end()) {
      LlenaDias();
      return;
    }
    h.Tipo = tipo;
    // A rest day has no hours, tolerance or windows, so those of the former type are cleared.
    if (tipo == TipoHorarioTexto(tipo_horario::kDescanso)) {
      for (int s = 0; s < 4; ++s) {
        HoraDe(h, s) = FechaVacia();
        StatusDe(h, s) = kStatusVacio;
      }
      h.Tolerancia = 0;
      for (int i = 0; i < 8; ++i) *VentanaDe(h, i) = 0;
    }
  } else if (column >= cEntrada && column <= cSalidaComida) {
    const auto* t = std::get_if<ui::Time>(&v);
    if (t == nullptr) {
      LlenaDias();
      return;
    }
    // The hour columns are in slot order: cSalida - cEntrada is 3 - 2 = 1, the exit slot.
    HoraDe(h, column - cEntrada) = FromUiTime(*t);
    // SalidaDia is derived from entry and exit, so it is worked out again before the redraw shows
    // it.
    f.SalidaDia = SalidaDiaDe(h.Entrada, h.Salida);
  } else if (column >= cVentana0 && column < cVentana0 + 8) {
    *VentanaDe(h, column - cVentana0) = static_cast<int>(ui::ValueToInt(v));
    return;
  }
  LlenaDias();
  UpdateDatos();
}

void TfrmAjusteDia::btnSelHorarioClick() {
  TfrmSeleccionarHorarios picker(state_);
  picker.Opcion = "AjusteDia";
  picker.ptr_Form = this;
  picker.ShowModal();
}

// Copies a schedule from the catalogue into the focused row, in memory only. When there is no
// focused row, or the schedule is not found or cannot be read, the row stays as it was.
void TfrmAjusteDia::TraeHorario(int AClaveHorario) {
  const int r = FilaActual();
  if (r < 0) return;
  std::optional<Horario> leido;
  Lectura(state_, "Horarios", "Error al leer la tabla Horarios",
          [&] { leido = LeeHorario(state_.Session(), AClaveHorario); });
  if (!leido) return;
  // Same limit as in TraeDia: a day of two or more schedules takes only Normal or Descanso, so the
  // choice is refused before anything is copied.
  if (cdsHorarios.size() >= 2 &&
      (leido->Tipo == tipo_horario::kAbierto || leido->Tipo == tipo_horario::kControlDeAsistencia)) {
    InfoBox("Solo se permiten cambios a horario Normal o Descanso");
    return;
  }
  FilaAjuste& f = cdsHorarios[r];
  THorario& h = f.h;
  h.DescripcionHorario = leido->DescripcionHorario;
  h.Entrada = leido->Entrada;
  h.Salida = leido->Salida;
  h.EntradaComida = leido->EntradaComida;
  h.SalidaComida = leido->SalidaComida;
  h.Tipo = TipoHorarioTexto(leido->Tipo);
  const bool normal = leido->Tipo == tipo_horario::kNormal;
  if (normal) f.SalidaDia = SalidaDiaDe(h.Entrada, h.Salida);
  // Tolerance and the entry and exit windows are taken over only for a Normal schedule; for the
  // other types they become 0.
  h.Tolerancia = normal ? leido->Tolerancia : 0;
  h.EntradaAntes = normal ? leido->EntradaAntes : 0;
  h.EntradaDespues = normal ? leido->EntradaDespues : 0;
  h.SalidaAntes = normal ? leido->SalidaAntes : 0;
  h.SalidaDespues = normal ? leido->SalidaDespues : 0;
  f.SelectHorario = "Ok";
  LlenaDias();
  UpdateDatos();
}

// Links the focused punch to a slot of the focused schedule. An occupied slot is refused and not
// overwritten; it has to be emptied with QuitaSlot first. Nothing is written until the changes are
// applied.
void TfrmAjusteDia::AsignaSlot(int slot) {
  const int r = FilaActual();
  if (r >= 0 && StatusDe(cdsHorarios[r].h, slot) == kStatusRegistrado) {
    InfoBox(kSlotAsignado[slot]);
    return;
  }
  if (cdsHorarios.empty()) {
    InfoBox("Defina un Horario");
    return;
  }
  if (r < 0 || cds.empty()) return;
  // With no focused punch the index -1 becomes 0, the first punch, which exists because an empty
  // cds has already returned.
  const int p = std::max(0, cxChecadasSel->FocusedRow());
  ChecadaAjuste& punch = cds[p];
  // A punch fills one slot at most: free the first slot it fills.
  [&] {
    for (FilaAjuste& f : cdsHorarios)
      for (int s : {0, 1, 2, 3})
        if (RegistroDe(f.h, s) == punch.Fecha && StatusDe(f.h, s) == kStatusRegistrado) {
          StatusDe(f.h, s) = kStatusVacio;
          RegistroDe(f.h, s) = FechaVacia();
          // Leaves both loops at once, which a break would not; this is why the search is a
          // lambda.
          return;
        }
  }();
  // The punch and the schedule each record the assignment, so both sides change together: type and
  // description here, status and time in the slot below.
  punch.DescripcionTipoChecada = kSlotNombre[slot];
  punch.TipoChecada = kSlotTipo[slot];
  StatusDe(cdsHorarios[r].h, slot) = kStatusRegistrado;
  RegistroDe(cdsHorarios[r].h, slot) = punch.Fecha;
  LlenaDias();
  LlenaChecadas();
  UpdateDatos();
}

// Undoes AsignaSlot on the focused schedule. An empty slot returns early, so its blank time is
// never searched for among the punches.
void TfrmAjusteDia::QuitaSlot(int slot) {
  const int r = FilaActual();
  if (r < 0 || StatusDe(cdsHorarios[r].h, slot) == kStatusVacio) return;
  THorario& h = cdsHorarios[r].h;
  for (ChecadaAjuste& c : cds) {
    // The slot keeps no punch number, only the time, so the punch is found by that. The search
    // must come before the slot is cleared below.
    if (c.Fecha == RegistroDe(h, slot)) {
      c.DescripcionTipoChecada = "No Válida";
      c.TipoChecada = tipo_checada::kNoValida;
      break;
    }
  }
  StatusDe(h, slot) = kStatusVacio;
  RegistroDe(h, slot) = FechaVacia();
  LlenaDias();
  LlenaChecadas();
  UpdateDatos();
}

void TfrmAjusteDia::StatusEditado(ui::Grid& grid, int row, int column) {
  if (bEditing || column != 3 || row < 0 || row >= static_cast<int>(cds.size())) return;
  const std::string status = ui::ValueText(grid.Cell(row, column));
  // Only the two known texts are accepted; anything else is replaced by the stored status.
  if (status != kActivo && status != kInactivo) {
    LlenaChecadas();
    return;
  }
  cds[row].Status = status;
  // The table holds the status as a number: 0 for active, 1 for inactive.
  UpdateStatus(cds[row].NumChecada, status == kActivo ? 0 : 1);
  // PFecha now carries the punch's time of day as well, so code that needs the day takes its
  // DatePart.
  PFecha = cds[row].Fecha;
  LlenaChecadas();
}

bool TfrmAjusteDia::UpdateStatus(int ANumChecada, int AStatus) {
  // The scope is checked again at the moment of writing, not only when the day was loaded.
  if (!EmpleadoEnAlcance(state_, PClaveEmpleado, "Ajuste Día")) return false;
  if (!EnTransaccion(state_.Session(), "Ajuste Día", "Error actualizar el Status de Checadas",
                     [&] { GuardaStatusChecada(state_.Session(), ANumChecada, AStatus); })) {
    Mensaje("Error actualizar el Status: consulte la bitácora");
    return false;
  }
  // Reached only when the transaction went through, so a failed change leaves no audit entry.
  Audita(" Cambió Status Checada");
  return true;
}

// Common frame for the writes of a whole day: connection, scope, one transaction around work, and
// logging of failures. An exception from work is logged and becomes false, so callers only choose
// the message to show. A refused connection or scope also returns false, before work runs.
bool TfrmAjusteDia::Aplica(const std::string& module, const std::string& message,
                           const std::function<void(CalculaAsistencia&)>& work) {
  if (!state_.ConnectDB() || !EmpleadoEnAlcance(state_, PClaveEmpleado, module)) return false;
  try {
    CalculaAsistencia engine(state_.Session());
    // The engine begins the transaction; a fresh one sees the others' commits.
    state_.Session().commit();
    engine.EnUnaTransaccion([&] { work(engine); });
    return true;
  } catch (const std::exception& e) {
    RegistraError(module, message, schema::ErrorText(e));
    return false;
  }
}

// Reads schedules and punches again, so that the grids show what is stored and not what was
// edited.
void TfrmAjusteDia::Recarga() {
  TraeDia(PClaveEmpleado, PClavePlan, PFecha.DatePart());
  OpenDataChecadas();
}

void TfrmAjusteDia::btnAplicarCambiosDeHorarioClick() {
  if (ui::AskYesNo("Se aplicarán los cambios al horario del día.\r\n\r\n¿Esta seguro de continuar?", kAdvertencia,
                   ui::Answer::No, ui::MessageKind::Warning) != ui::Answer::Yes)
    return;
  if (cdsHorarios.empty()) {
    InfoBox("Defina al menos un horario");
    return;
  }
  const DateTime dia = PFecha.DatePart();
  // A single schedule that is not Normal, a lone rest day for example, has no hours to validate.
  // Two schedules are validated even if one of them is a rest day.
  const bool unaNoNormal =
      cdsHorarios.size() == 1 && cdsHorarios.front().h.Tipo != TipoHorarioTexto(tipo_horario::kNormal);
  if (!unaNoNormal) {
    if (auto error = ValidaHorarios(cdsHorarios, dia)) {
      ErrorBox(*error, "Marvek ¡Error!");
      return;
    }
  }
  const bool ok = Aplica("Asistencia", "Error al actualizar el Horario en la DB", [&](CalculaAsistencia& engine) {
    soci::session& db = state_.Session();
    // The day's old attendance is removed before the new schedules are saved; both are in one
    // transaction, so a failure in between does not leave the day without its attendance.
    BorraAsistenciaDia(db, PClaveEmpleado, dia);
    GuardaHorarios(engine, cdsHorarios, PClaveEmpleado, PClavePlan, dia);
    // Without Normal hours there are no slots to honour, so the day is registered afresh.
    // Otherwise the punches are saved with the types the operator gave them, and then the day is
    // recalculated.
    if (unaNoNormal) {
      RegistraDeNuevo(db, engine, PClaveEmpleado, dia);
    } else {
      GuardaChecadas(db, cds);
      RecalculaDia(db, engine, PClaveEmpleado, dia);
    }
  });
  // Returns before the reload, so the operator's edits are still on screen and can be applied
  // again.
  if (!ok) {
    ErrorBox("No se aplicaron los cambios, consulte la bitácora");
    return;
  }
  Recarga();
  Audita(" Cambió Horario");
}

void TfrmAjusteDia::btnTraePlanOriginalClick() {
  const DateTime dia = PFecha.DatePart();
  // The edits are dropped before the attempt; the reload at the end runs after success and failure
  // alike and fills the lists again.
  cdsHorarios.clear();
  cds.clear();
  const bool ok = Aplica("Asistencia", "Error al actualizar el Horario en la DB", [&](CalculaAsistencia& engine) {
    // Clears the attendance and registers the day again inside one transaction, without saving the
    // lists of the form.
    BorraAsistenciaDia(state_.Session(), PClaveEmpleado, dia);
    RegistraDeNuevo(state_.Session(), engine, PClaveEmpleado, dia);
  });
  if (!ok) ErrorBox("No se restauró el plan, consulte la bitácora");
  Recarga();
}

void TfrmAjusteDia::btnGenerarRegistroClick() {
  const DateTime dia = FromUiDate(dtFecha->Date()).DatePart();
  const ui::Time hora = dtHora->Time();
  // Built from hour and minute only: 08:05:30 is registered as 08:05.
  const DateTime checada = dia.AddHours(hora.hour).AddMinutes(hora.minute);
  std::optional<THorario> plan;
  Lectura(state_, "Horarios", "Error al leer la tabla Horarios", [&] {
    plan = LeeHorarioNormal(state_.Session(), LeePlanEmpleado(state_.Session(), PClaveEmpleado), dia);
  });
  TRecordTerminal terminal;
  terminal.Serial = terminal.Modelo = terminal.IP = "Ajuste Dia";
  // Four punches are generated only if a Normal schedule was found and the box is checked; in any
  // other case the single time typed by the operator is used.
  const bool cuatro = plan && plan->TipoInt == tipo_horario::kNormal && cbGenerarAsistencia->Checked();
  std::vector<DateTime> punches;
  if (cuatro) {
    const DateTime entrada = dia.WithTimeOf(plan->Entrada);
    punches.push_back(entrada);
    for (const DateTime* t : {&plan->EntradaComida, &plan->SalidaComida, &plan->Salida}) {
      const DateTime p = dia.WithTimeOf(*t);
      // A time earlier than the entry belongs to the next day. With entry 22:00 and exit 06:00 the
      // exit moves one day forward, while a meal at 23:00 stays on the same date.
      punches.push_back(p < entrada ? p.AddDays(1) : p);
    }
  } else {
    punches.push_back(checada);
  }
  std::vector<std::string> existentes;
  bool igual = false;
  const bool ok = Aplica("Registro Manual", "Error al registrar la checada", [&](CalculaAsistencia& engine) {
    soci::session& db = state_.Session();
    // A repeated single punch ends the work before anything is written. Aplica still returns true
    // then, so igual is what tells the two outcomes apart.
    if (!cuatro && engine.ExisteChecada(PClaveEmpleado, checada)) {
      igual = true;
      return;
    }
    // Generating the whole day starts from cleared attendance; a single punch is added to what is
    // there.
    if (cuatro) BorraAsistenciaDia(db, PClaveEmpleado, dia);
    GuardaChecadas(db, cds);
    for (const DateTime& p : punches) {
      if (engine.ExisteChecada(PClaveEmpleado, p)) {
        // An existing punch is skipped and noted while the rest are still registered. The notes
        // are shown after the transaction.
        existentes.push_back("Registro o checada ya existe: " + p.Format("dd/MM/yyyy HH:mm"));
        continue;
      }
      engine.RegistraChecada(PClaveEmpleado, terminal, p, origen::kManual);
    }
  });
  if (igual) {
    InfoBox("Ya existe un registro igual");
    return;
  }
  for (const std::string& line : existentes) Mensaje(line);
  if (!ok) {
    ErrorBox("No se registraron las checadas, consulte la bitácora");
    return;
  }
  OpenDataChecadas();
  TraeDia(PClaveEmpleado, PClavePlan, PFecha.DatePart());
  Audita(" Registró Checadas");
}

void TfrmAjusteDia::Mensaje(const std::string& line) {
  const std::string& t = mmMensajes->Text();
  // The first line goes in without a leading line break.
  mmMensajes->SetText(t.empty() ? line : t + "\n" + line);
}

void TfrmAjusteDia::Audita(const std::string& accion) {
  state_.RegBitacora(ClaveConcepto, sOrigenAjuste + ": " + accion);
}

// Opens the window for one request. Origin and concept are set first because the audit entries use
// them, and the date before the punches are read because OpenDataChecadas takes it from the
// picker. TraePlan supplies the plan key that TraeDia needs.
void MuestraAjusteDia(MainState& state, const PedidoAjusteDia& pedido) {
  TfrmAjusteDia w(state);
  w.sOrigenAjuste = pedido.sOrigenAjuste;
  w.ClaveConcepto = pedido.ClaveConcepto;
  w.dtFecha->SetDate(ToUiDate(pedido.Fecha));
  w.SetCaption(w.Caption() + "  Empleado: " + std::to_string(pedido.ClaveEmpleado) + " | " + pedido.Nombre +
               " | Fecha: " + pedido.Fecha.Format("dd/MM/yyyy"));
  const int plan = w.TraePlan(pedido.ClaveEmpleado);
  w.TraeDia(pedido.ClaveEmpleado, plan, pedido.Fecha);
  if (w.PClaveEmpleado == 0) return;  // refused: outside the operator's scope
  w.OpenDataChecadas();
  w.ShowModal();
}

}  // namespace marvek
