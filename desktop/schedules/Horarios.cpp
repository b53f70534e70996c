/*
 * Lets the user browse, edit, create and delete work schedules, and offers a second window for
 * picking one on behalf of another form. The editor keeps a two-column grid beside the fields:
 * focusing a row reads that schedule again from the database and Llena spreads it over the
 * controls, while saving goes the other way, through the checks in btnGuardarClick and then Fila.
 * bEditing is the shared guard that stops change and focus handlers while code fills the controls.
 * The caption of lblClaveHorario tells a loaded schedule from a new one. Writes run in a
 * transaction and reach the logbook after it succeeds.
 */
#include "Horarios.h"

#include <soci/soci.h>

#include "Bitacora.h"
#include "Calendarios.h"
#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PlanAsistencia.h"
#include "Text.h"
#include "ToolkitGridExport.h"
#include "Tools.h"

namespace marvek {

namespace {

// Names the row and label after the editor by dropping the first two characters, so "edHorasTurno"
// gives "pnlHorasTurno" and "lblHorasTurno". A name must therefore have at least two characters,
// or substr throws.
ui::NumberEdit* Numero(ui::Control& parent, const std::string& name, const std::string& caption, double min,
                       double max) {
  auto* row = parent.Add<ui::Panel>("pnl" + name.substr(2), ui::Layout::Row);
  row->Add<ui::Label>("lbl" + name.substr(2), caption);
  auto* edit = row->Add<ui::NumberEdit>(name);
  edit->SetRange(min, max);
  return edit;
}

// Same naming rule as Numero: the two-letter prefix is cut and replaced, so "dtEntrada" sits in
// "pnlEntrada".
ui::TimeEdit* Hora(ui::Control& parent, const std::string& name, const std::string& caption) {
  auto* row = parent.Add<ui::Panel>("pnl" + name.substr(2), ui::Layout::Row);
  row->Add<ui::Label>("lbl" + name.substr(2), caption);
  return row->Add<ui::TimeEdit>(name);
}

// Joins an hours editor and a minutes editor into one count of minutes: 8 and 30 give 510.
int Minutos(const ui::NumberEdit& horas, const ui::NumberEdit& minutos) {
  return static_cast<int>(horas.IntValue() * 60 + minutos.IntValue());
}

// Adds minutes on a 24-hour clock and drops the seconds. 22:00 plus 480 is 1800, which wraps to
// 360, or 06:00. The second "+ 1440) % 1440" keeps the result in 0 to 1439 for a negative sum too,
// because % in C++ keeps the sign.
ui::Time MasMinutos(const ui::Time& t, int minutos) {
  const int total = ((t.hour * 60 + t.minute + minutos) % 1440 + 1440) % 1440;
  return {total / 60, total % 60, 0};
}

// Carries over hour and minute alone, so seconds typed in an editor never reach the stored
// schedule.
DateTime DeHora(const ui::Time& t) { return HoraDelDia(t.hour, t.minute); }

}  // namespace

// BuildEditors has to come first: FormCreate writes through the control pointers that it sets.
TfraHorarios::TfraHorarios(MainState& state) : ui::Form("TfraHorarios"), state_(state) {
  SetCaption("Horarios");
  SetDefaultCloseAction(ui::CloseAction::Free);
  SetLayout(ui::Layout::Row);
  BuildEditors();
  FormCreate();
}

// Creates the controls first and hooks the handlers last, so no handler can run while a control
// pointer it uses is still unset.
void TfraHorarios::BuildEditors() {
  auto* pnlEditores = Add<ui::Panel>("pnlEditores");
  auto* pnlClave = pnlEditores->Add<ui::Panel>("pnlClave", ui::Layout::Row);
  pnlClave->Add<ui::Label>("lblClave", "Clave: ");
  edClaveHorario = pnlClave->Add<ui::NumberEdit>("edClaveHorario");
  lblClaveHorario = pnlClave->Add<ui::Label>("lblClaveHorario");
  auto* pnlDescripcion = pnlEditores->Add<ui::Panel>("pnlDescripcion", ui::Layout::Row);
  pnlDescripcion->Add<ui::Label>("lblDescripcion", "Descripción: ");
  edDescripcionHorario = pnlDescripcion->Add<ui::Edit>("edDescripcionHorario");
  edDescripcionHorario->SetMaxLength(100);
  auto* pnlTipo = pnlEditores->Add<ui::Panel>("pnlTipo", ui::Layout::Row);
  pnlTipo->Add<ui::Label>("lblTipo", "Tipo: ");
  // The position in this list is what gets stored as Tipo and what the code tests as 0, 1 and 2,
  // so the order of TiposHorario() must match the groups shown by cbTipoPropertiesChange.
  cbTipo = pnlTipo->Add<ui::ComboBox>("cbTipo", TiposHorario());
  cbSalidaAutomatica = pnlTipo->Add<ui::CheckBox>("cbSalidaAutomatica", "Salida Automática");

  gbNormal = pnlEditores->Add<ui::GroupBox>("gbNormal", "Normal");
  dtEntrada = Hora(*gbNormal, "dtEntrada", "Entrada");
  edHorasTurno = Numero(*gbNormal, "edHorasTurno", "Horas", 0, 24);
  edMinutosTurno = Numero(*gbNormal, "edMinutosTurno", "Minutos", 0, 59);
  dtSalida = Hora(*gbNormal, "dtSalida", "Salida");
  // Locked because the exit is worked out from the entry and the shift length in CalculaHorario;
  // the user changes those instead.
  dtSalida->SetEnabled(false);
  // The editor allows any positive int here; the real ceiling comes from ChecaHorasMaximas when
  // saving, which weighs this margin together with the shift and edSalidaDespues.
  edEntradaAntes = Numero(*gbNormal, "edEntradaAntes", "Minutos antes de la Entrada", 1, 2147483647);
  edEntradaDespues = Numero(*gbNormal, "edEntradaDespues", "Minutos después de la Entrada", 1, 180);
  edSalidaAntes = Numero(*gbNormal, "edSalidaAntes", "Minutos antes de la Salida", 0, 180);
  edSalidaDespues = Numero(*gbNormal, "edSalidaDespues", "Minutos después de la Salida", 1, 2147483647);
  // Negative tolerances are accepted. When a normal schedule is saved, the value is compared with
  // the shift length as its upper limit.
  edTolerancia = Numero(*gbNormal, "edTolerancia", "Tolerancia después de la Entrada", -2147483648.0, 2147483647);
  edToleranciaSalida =
      Numero(*gbNormal, "edToleranciaSalida", "Tolerancia antes de la Salida", -2147483648.0, 2147483647);
  dtEntradaComida = Hora(*gbNormal, "dtEntradaComida", "Entrada Comida");
  edHorasComida = Numero(*gbNormal, "edHorasComida", "Horas Comida", 0, 6);
  edMinutosComida = Numero(*gbNormal, "edMinutosComida", "Minutos Comida", 0, 59);
  dtSalidaComida = Hora(*gbNormal, "dtSalidaComida", "Salida Comida");
  // Derived like dtSalida, from the meal entry and the meal length.
  dtSalidaComida->SetEnabled(false);
  edEntradaComidaAntes = Numero(*gbNormal, "edEntradaComidaAntes", "Antes de la Entrada Comida", 1, 60);
  edEntradaComidaDespues = Numero(*gbNormal, "edEntradaComidaDespues", "Después de la Entrada Comida", 1, 60);
  edSalidaComidaAntes = Numero(*gbNormal, "edSalidaComidaAntes", "Antes de la Salida Comida", 1, 60);
  edSalidaComidaDespues = Numero(*gbNormal, "edSalidaComidaDespues", "Después de la Salida Comida", 1, 60);
  cbHorarioDeComidaAbierto =
      gbNormal->Add<ui::CheckBox>("cbHorarioDeComidaAbierto", "Horario Abierto de Comida despué de ");
  edHorarioDeComidaAbiertoHora = Numero(*gbNormal, "edHorarioDeComidaAbiertoHora", "Horas", 1, 6);
  edHorarioDeComidaAbiertoMinutos =
      Numero(*gbNormal, "edHorarioDeComidaAbiertoMinutos", "Minutos de la entrada", 0, 59);

  gbAbierto = pnlEditores->Add<ui::GroupBox>("gbAbierto", "Abierto");
  edEstanciaMinimaHoras = Numero(*gbAbierto, "edEstanciaMinimaHoras", "Estancia Mínima", 0, 18);
  edEstanciaMinimaMinutos = Numero(*gbAbierto, "edEstanciaMinimaMinutos", "Minutos", 0, 59);
  gbControlAsistencia = pnlEditores->Add<ui::GroupBox>("gbControlAsistencia", "Control de Asistencia");
  edEstanciaMinimaHorasCA = Numero(*gbControlAsistencia, "edEstanciaMinimaHorasCA", "Estancia Mínima", 0, 12);
  edEstanciaMinimaMinutosCA = Numero(*gbControlAsistencia, "edEstanciaMinimaMinutosCA", "Minutos", 0, 59);
  // Index 0 stands for one record and index 1 for two; Llena and Fila translate between index and
  // count.
  cbNumRegistros = gbControlAsistencia->Add<ui::ComboBox>(
      "cbNumRegistros", std::vector<std::string>{"Con un registro", "Con dos registros"});

  auto* pnlBotones = pnlEditores->Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = pnlBotones->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = pnlBotones->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = pnlBotones->Add<ui::Button>("btnSuprimir", "Suprimir");

  auto* pnlLista = Add<ui::Panel>("pnlLista");
  pnlLista->SetStretch(true);
  gcHorarios = pnlLista->Add<ui::Grid>("gcHorarios");
  gcHorarios->SetStretch(true);
  lblRegistros = pnlLista->Add<ui::Label>("lblRegistros");
  auto* pnlExporta = pnlLista->Add<ui::Panel>("pnlExporta", ui::Layout::Row);
  btnExportaExcel = pnlExporta->Add<ui::Button>("btnExportaExcel", "Exporta Excel");
  btnExportaXML = pnlExporta->Add<ui::Button>("btnExportaXML", "Exporta XML");
  btnExportaTXT = pnlExporta->Add<ui::Button>("btnExportaTXT", "Exporta TXT");
  btnExportaHTML = pnlExporta->Add<ui::Button>("btnExportaHTML", "Exporta HTML");

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnExportaExcel->OnClick = [this] { ExportaGridExcel(*gcHorarios, "Marvek Horarios"); };
  btnExportaXML->OnClick = [this] { ExportaGridXML(*gcHorarios, "Marvek Horarios"); };
  btnExportaTXT->OnClick = [this] { ExportaGridTXT(*gcHorarios, "Marvek Horarios"); };
  btnExportaHTML->OnClick = [this] { ExportaGridHTML(*gcHorarios, "Marvek Horarios"); };
  edClaveHorario->OnEnterKey = [this] { edClaveHorarioKeyDown(); };
  gcHorarios->OnFocusedRowChanged = [this] { gcHorariosDBTableViewFocusedRecordChanged(); };
  cbTipo->OnChange = [this] { cbTipoPropertiesChange(); };
  cbNumRegistros->OnChange = [this] { cbTipoPropertiesChange(); };
  cbHorarioDeComidaAbierto->OnChange = [this] { cbHorarioDeComidaAbiertoClick(); };
  // Recalculates the exits after a user's change. While bEditing is set the fields are being
  // filled one by one, and a calculation then would mix the old schedule with the new one.
  const auto recalcula = [this] {
    if (!bEditing) CalculaHorario();
  };
  dtEntrada->OnChange = recalcula;
  dtEntradaComida->OnChange = recalcula;
  for (ui::NumberEdit* e : {edHorasTurno, edMinutosTurno, edHorasComida, edMinutosComida, edHorarioDeComidaAbiertoHora,
                            edHorarioDeComidaAbiertoMinutos, edEstanciaMinimaHoras, edEstanciaMinimaMinutos,
                            edEstanciaMinimaHorasCA, edEstanciaMinimaMinutosCA})
    e->OnChange = recalcula;
}

// Blanks the editors, then loads the grid and its first schedule. The closing calls run even
// without a connection, so the exits and the visible group agree with the editors in either case.
void TfraHorarios::FormCreate() {
  edClaveHorario->SetValue(0);
  lblClaveHorario->SetCaption("");
  edDescripcionHorario->SetText("");
  cbTipo->SetItemIndex(0);
  cbNumRegistros->SetItemIndex(0);
  // Keeps the focus and change handlers quiet while the grid is filled; OpenData loads the first
  // schedule itself.
  bEditing = true;
  // A failed connection skips the read and this log line; the line is written when the connection
  // worked but the table could not be read.
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({"Marvek", "Error al abrir la tabla de Horarios"}));
  bEditing = false;
  CalculaHorario();
  cbTipoPropertiesChange();
}

// Rebuilds the grid from the table and then loads the focused schedule. After a failed read the
// grid still gets its columns but has no rows, and the editors are left alone.
bool TfraHorarios::OpenData() {
  std::vector<Horario> rows;
  const bool ok =
      Lectura(state_, "Marvek", "Error al leer la tabla de Horarios", [&] { rows = LeeHorarios(state_.Session()); });
  // Saved and put back instead of simply cleared, because FormCreate calls this with the guard
  // already set.
  const bool editing = bEditing;
  bEditing = true;
  gcHorarios->Clear();
  // The key must stay in column 0 and the description in column 1: RefreshData, BuscaReg and the
  // save and delete handlers address them by position.
  gcHorarios->AddColumn({"ClaveHorario", "Clave Horario", 90, true, false, ui::ColumnKind::Number});
  gcHorarios->AddColumn({"DescripcionHorario", "Descripción", 200});
  for (const Horario& h : rows) gcHorarios->AddRow({static_cast<long long>(h.ClaveHorario), h.DescripcionHorario});
  gcHorarios->FitColumns();
  // The guard is still set here, so this focus change does not load the row; RefreshData below
  // does it once.
  if (gcHorarios->RowCount() > 0) gcHorarios->SetFocusedRow(0);
  bEditing = editing;
  ActualizaNavegador();
  if (ok) RefreshData();
  return ok;
}

void TfraHorarios::ActualizaNavegador() { lblRegistros->SetCaption(gcHorarios->NavigatorText()); }

// Loads the focused row's schedule into the editors, taking row 0 when nothing has the focus. With
// an empty grid it returns at once, without touching the editors or the record counter.
void TfraHorarios::RefreshData() {
  if (gcHorarios->RowCount() == 0) return;
  const int row = gcHorarios->FocusedRow() < 0 ? 0 : gcHorarios->FocusedRow();
  TraeHorario(static_cast<int>(ui::ValueToInt(gcHorarios->Cell(row, 0))));
  ActualizaNavegador();
}

// Reads the whole schedule by key, since the grid holds just its key and description. When h stays
// empty, as after a failed read, the editors keep what they had and the result is false.
bool TfraHorarios::TraeHorario(int ClaveHorario) {
  std::optional<Horario> h;
  Lectura(state_, "Horarios", "Error al leer la tabla Horarios",
          [&] { h = LeeHorario(state_.Session(), ClaveHorario); });
  if (!h) return false;
  Llena(*h);
  return true;
}

// Copies a stored schedule into the controls with the handlers held off. It ends with bEditing
// false whatever the value was on entry, so a caller that still needs the guard must set it again.
void TfraHorarios::Llena(const Horario& h) {
  bEditing = true;
  edClaveHorario->SetValue(h.ClaveHorario);
  // A filled caption marks the editors as holding a stored schedule; Clave prefers it to the key
  // editor.
  lblClaveHorario->SetCaption(std::to_string(h.ClaveHorario));
  edDescripcionHorario->SetText(h.DescripcionHorario);
  cbTipo->SetItemIndex(h.Tipo);
  dtEntrada->SetTime(ToUiTime(h.Entrada));
  dtSalida->SetTime(ToUiTime(h.Salida));
  dtEntradaComida->SetTime(ToUiTime(h.EntradaComida));
  dtSalidaComida->SetTime(ToUiTime(h.SalidaComida));
  edEntradaAntes->SetValue(h.EntradaAntes);
  edEntradaDespues->SetValue(h.EntradaDespues);
  edSalidaAntes->SetValue(h.SalidaAntes);
  edSalidaDespues->SetValue(h.SalidaDespues);
  edEntradaComidaAntes->SetValue(h.EntradaComidaAntes);
  edEntradaComidaDespues->SetValue(h.EntradaComidaDespues);
  edSalidaComidaAntes->SetValue(h.SalidaComidaAntes);
  edSalidaComidaDespues->SetValue(h.SalidaComidaDespues);
  edTolerancia->SetValue(h.Tolerancia);
  edToleranciaSalida->SetValue(h.ToleranciaSalida);
  // Lengths are stored in minutes and shown in two editors: 510 becomes 8 hours and 30 minutes.
  edHorasTurno->SetValue(h.MinutosPorTrabajar / 60);
  edMinutosTurno->SetValue(h.MinutosPorTrabajar % 60);
  edHorasComida->SetValue(h.MinutosParaComida / 60);
  edMinutosComida->SetValue(h.MinutosParaComida % 60);
  cbSalidaAutomatica->SetChecked(h.SalidaAutomatica == 1);
  // One stored minimum stay feeds both groups, as a single group is visible at a time and Fila
  // reads back the pair that fits the type. 135 shows as 2 and 15 in both.
  for (auto [horas, minutos] : {std::pair{edEstanciaMinimaHoras, edEstanciaMinimaMinutos},
                                std::pair{edEstanciaMinimaHorasCA, edEstanciaMinimaMinutosCA}}) {
    horas->SetValue(h.EstanciaMinima / 60);
    minutos->SetValue(h.EstanciaMinima % 60);
  }
  cbNumRegistros->SetItemIndex(h.Registros == 1 ? 0 : 1);
  cbHorarioDeComidaAbierto->SetChecked(h.HorarioDeComidaAbierto == 1);
  edHorarioDeComidaAbiertoHora->SetValue(h.HorarioDeComidaAbiertoHora);
  edHorarioDeComidaAbiertoMinutos->SetValue(h.HorarioDeComidaAbiertoMinutos);
  // For a normal schedule the exits are worked out again from entry and length, replacing the
  // stored exit times set above.
  if (h.Tipo == 0) CalculaHorario();
  bEditing = false;
  // The enabled fields and the visible group depend on the values just loaded, so both are brought
  // in line once everything is in place.
  cbHorarioDeComidaAbiertoClick();
  cbTipoPropertiesChange();
}

// Looks for the key row by row in display order and focuses the match, which also loads it through
// the focus handler unless bEditing is set. Without a match the focus stays where it was.
bool TfraHorarios::BuscaReg(int ClaveHorario) {
  for (int row : gcHorarios->DisplayOrder()) {
    if (ui::ValueToInt(gcHorarios->Cell(row, 0)) == ClaveHorario) {
      gcHorarios->SetFocusedRow(row);
      return true;
    }
    // Lets the window handle pending events between rows, so a long search does not freeze it.
    ui::ProcessMessages();
  }
  return false;
}

// Sets both exits from entry plus length, past midnight if need be: 08:00 with 8 hours 30 gives
// 16:30, and 22:00 with 8 hours gives 06:00.
void TfraHorarios::CalculaHorario() {
  dtSalida->SetTime(MasMinutos(dtEntrada->Time(), Minutos(*edHorasTurno, *edMinutosTurno)));
  dtSalidaComida->SetTime(MasMinutos(dtEntradaComida->Time(), Minutos(*edHorasComida, *edMinutosComida)));
}

// Shows the group that belongs to the chosen type. Hidden editors keep their values, so Fila has
// to choose by type which ones to store.
void TfraHorarios::cbTipoPropertiesChange() {
  const int tipo = cbTipo->ItemIndex();
  gbNormal->SetVisible(tipo == 0);
  cbSalidaAutomatica->SetVisible(tipo == 0);
  gbAbierto->SetVisible(tipo == 1);
  gbControlAsistencia->SetVisible(tipo == 2);
}

// An open meal has no fixed entry time, so the entry and three of its margins are locked. The meal
// length and edSalidaComidaDespues stay editable.
void TfraHorarios::cbHorarioDeComidaAbiertoClick() {
  const bool fija = !cbHorarioDeComidaAbierto->Checked();
  for (ui::Control* c : std::initializer_list<ui::Control*>{dtEntradaComida, edEntradaComidaAntes,
                                                            edEntradaComidaDespues, edSalidaComidaAntes})
    c->SetEnabled(fija);
}

void TfraHorarios::btnNuevoClick() { Nuevo(); }

// Prepares the editors for a new schedule; nothing is stored until btnGuardarClick runs.
void TfraHorarios::Nuevo() {
  edClaveHorario->SetValue(MaxHorario());
  // The empty caption is what makes this a new record: Clave then takes the key from the editor
  // instead of the schedule loaded before.
  lblClaveHorario->SetCaption("");
  edDescripcionHorario->SetText("");
  dtEntrada->SetTime({8, 0, 0});
  dtSalida->SetTime({19, 0, 0});
  dtEntradaComida->SetTime({14, 0, 0});
  dtSalidaComida->SetTime({15, 0, 0});
  edEntradaAntes->SetValue(90);
  edEntradaDespues->SetValue(120);
  edSalidaAntes->SetValue(5);
  edSalidaDespues->SetValue(240);
  edEntradaComidaAntes->SetValue(5);
  edEntradaComidaDespues->SetValue(10);
  edSalidaComidaAntes->SetValue(5);
  edSalidaComidaDespues->SetValue(10);
  edTolerancia->SetValue(10);
  for (ui::Control* c : std::initializer_list<ui::Control*>{dtEntradaComida, edEntradaComidaAntes,
                                                            edEntradaComidaDespues, edSalidaComidaAntes})
    c->SetEnabled(true);
  SetMainStatus("Editando nuevo registro");
}

// Margin before, shift and margin after must fit in one day, with exactly 1440 minutes still
// accepted. With the margins that Nuevo proposes, 90 and 240, the shift can take up to 1110
// minutes, or 18 hours 30.
bool TfraHorarios::ChecaHorasMaximas() {
  return edEntradaAntes->IntValue() + Minutos(*edHorasTurno, *edMinutosTurno) + edSalidaDespues->IntValue() <= 1440;
}

// The key that saving and deleting act on. While a stored schedule is loaded, its caption wins, so
// typing another number in the editor does not redirect the action; a caption that reads as 0
// falls back to the editor.
int TfraHorarios::Clave() const {
  const int label = static_cast<int>(TextoANumero(lblClaveHorario->Caption()));
  return label != 0 ? label : static_cast<int>(edClaveHorario->IntValue());
}

// Builds the record to store from the controls, the reverse of Llena. For the other types the
// clock times become 00:00, and the lengths, margins and tolerances stay as a fresh Horario has
// them, so values left in the hidden normal group are not saved.
Horario TfraHorarios::Fila(int ClaveHorario) const {
  const bool normal = cbTipo->ItemIndex() == 0;
  Horario h;
  h.ClaveHorario = ClaveHorario;
  h.DescripcionHorario = edDescripcionHorario->Text();
  h.Tipo = cbTipo->ItemIndex();
  h.Fecha = Now();
  const DateTime cero = HoraDelDia(0, 0);
  h.Entrada = normal ? DeHora(dtEntrada->Time()) : cero;
  h.Salida = normal ? DeHora(dtSalida->Time()) : cero;
  h.EntradaComida = normal ? DeHora(dtEntradaComida->Time()) : cero;
  h.SalidaComida = normal ? DeHora(dtSalidaComida->Time()) : cero;
  if (normal) {
    DateTime salida = h.Salida, salidaComida = h.SalidaComida;
    // An exit at or before the entry belongs to the next day. 22:00 to 06:00 would otherwise count
    // backwards; with the day added it gives 480 minutes. Only the local copy moves, so h.Salida
    // keeps its plain clock time.
    if (salida <= h.Entrada) salida = salida.AddDays(1);
    // Strictly less here, unlike the shift: equal times mean a meal of 0 minutes, not one of 24
    // hours.
    if (salidaComida < h.EntradaComida) salidaComida = salidaComida.AddDays(1);
    h.MinutosPorTrabajar = static_cast<int>(MinutesBetween(h.Entrada, salida));
    h.MinutosParaComida = static_cast<int>(MinutesBetween(h.EntradaComida, salidaComida));
    h.EntradaAntes = static_cast<int>(edEntradaAntes->IntValue());
    h.EntradaDespues = static_cast<int>(edEntradaDespues->IntValue());
    h.SalidaAntes = static_cast<int>(edSalidaAntes->IntValue());
    h.SalidaDespues = static_cast<int>(edSalidaDespues->IntValue());
    h.EntradaComidaAntes = static_cast<int>(edEntradaComidaAntes->IntValue());
    h.EntradaComidaDespues = static_cast<int>(edEntradaComidaDespues->IntValue());
    h.SalidaComidaAntes = static_cast<int>(edSalidaComidaAntes->IntValue());
    h.SalidaComidaDespues = static_cast<int>(edSalidaComidaDespues->IntValue());
    h.Tolerancia = static_cast<int>(edTolerancia->IntValue());
    h.ToleranciaSalida = static_cast<int>(edToleranciaSalida->IntValue());
  }
  h.HorarioDeComidaAbierto = cbHorarioDeComidaAbierto->Checked() ? 1 : 0;
  h.HorarioDeComidaAbiertoHora = static_cast<int>(edHorarioDeComidaAbiertoHora->IntValue());
  h.HorarioDeComidaAbiertoMinutos = static_cast<int>(edHorarioDeComidaAbiertoMinutos->IntValue());
  h.SalidaAutomatica = cbSalidaAutomatica->Checked() ? 1 : 0;
  // Each group has its own pair of editors for the stay. Type 2 reads the attendance control pair,
  // the other types read the pair of gbAbierto.
  h.EstanciaMinima = h.Tipo == 2 ? Minutos(*edEstanciaMinimaHorasCA, *edEstanciaMinimaMinutosCA)
                                 : Minutos(*edEstanciaMinimaHoras, *edEstanciaMinimaMinutos);
  h.Registros = cbNumRegistros->ItemIndex() == 0 ? 1 : 2;
  return h;
}

// Checks first, then inserts or updates depending on whether the key exists. The first check that
// fails shows its message and ends the save before anything is written.
void TfraHorarios::btnGuardarClick() {
  if (!ChecaHorasMaximas()) {
    ErrorBox(
        "Error en el número de horas por día,\nverifique que la suma de minutos antes,\nhorario y minutos después no "
        "exceda las 24 horas",
        "Marvek ¡Error!");
    return;
  }
  if (cbTipo->ItemIndex() == 0) {
    const int turno = Minutos(*edHorasTurno, *edMinutosTurno);
    const int comida = Minutos(*edHorasComida, *edMinutosComida);
    // "error" chooses between the error box and the information box; a rule that fails ends the
    // save in both cases.
    struct Regla {
      bool falla;
      const char* texto;
      bool error;
    };
    // Tested from top to bottom, so one message appears at a time. With a shift of 480 minutes, an
    // entry margin of 480 fails and 479 passes. The meal rules need comida > 0 because their
    // margins start at 1 and would reject every schedule without a meal.
    const Regla reglas[] = {
        {turno == 0, "Error: El número de horas y minutos no puede ser cero", true},
        {edEntradaDespues->IntValue() >= turno, "Error: Ajuste el límite al Entrar", true},
        {edSalidaAntes->IntValue() >= turno, "Ajuste el límite antes de Salir", true},
        {edTolerancia->IntValue() > turno, "La tolerancia antes de Entrar es excesiva, le sugerimos ajustarla", false},
        {edToleranciaSalida->IntValue() > turno, "La tolerancia después de Salir es excesiva, le sugerimos ajustarla",
         false},
        {comida > 0 && edEntradaComidaDespues->IntValue() >= comida, "Error: Ajuste el límite al Entrar de la Comida",
         true},
        {comida > 0 && edSalidaComidaAntes->IntValue() >= comida, "Ajuste el límite antes de Salir de la Comida", true},
    };
    for (const Regla& r : reglas) {
      if (!r.falla) continue;
      if (r.error)
        ErrorBox(r.texto);
      else
        InfoBox(r.texto);
      return;
    }
  }
  // Taken before any reload, because OpenData fills the editors and the caption with the first
  // schedule of the grid.
  const int clave = Clave();
  SetMainStatus("");
  if (clave == 0) return InfoBox("Para registrar un nuevo Horario oprima el botón Nuevo");
  // "Nuevo" proposes -1 when the next key could not be read.
  if (clave < 1) return InfoBox("La clave del Horario debe ser mayor que cero");
  if (Trim(edDescripcionHorario->Text()).empty()) return InfoBox("Falta la descripción");
  if (!ExisteHorario(clave)) {
    if (!InsertHorario(clave)) return ErrorBox("Error al añadir el Horario, consulte la bitácora");
    // The reload puts the focus on the first row; BuscaReg then moves it to the new schedule,
    // which loads it and fills the caption, so the next save is an update.
    OpenData();
    BuscaReg(clave);
  } else {
    if (!UpdateHorario(clave)) return ErrorBox("Error al modificar el Horario, consulte la bitácora");
    // An update changes the focused row in place instead of reading the table again, which keeps
    // the user's position. The guard makes the focus handler ignore anything these writes raise.
    if (const int row = gcHorarios->FocusedRow(); row >= 0) {
      bEditing = true;
      gcHorarios->SetCell(row, 0, static_cast<long long>(clave));
      gcHorarios->SetCell(row, 1, edDescripcionHorario->Text());
      bEditing = false;
    }
  }
  SetMainStatus("Se actualizarón los datos");
}

// Refuses a missing key, a schedule that no longer exists and one still in use before asking the
// user, so the question appears only when deletion can be tried.
void TfraHorarios::btnSuprimirClick() {
  const int clave = Clave();
  if (clave == 0) return InfoBox("Seleccione el Horario que desea suprimir");
  if (!ExisteHorario(clave)) return InfoBox("El Horario ya ha sido suprimido o no existe");
  // Calendars and plans that name the schedule would point at nothing.
  if (EnUso(clave)) return;
  if (!AskYesNoNo("¿Desea suprimir este registro de la DB?", ui::MessageKind::Information)) return;
  if (!DeleteHorario(clave)) {
    // A calendar or plan may have taken the schedule while the question was open. Checking again
    // gives the user that reason instead of the general error.
    if (EnUso(clave)) return;
    return ErrorBox("Error al suprimir el Horario, consulte la bitácora");
  }
  if (const int row = gcHorarios->FindRow(0, static_cast<long long>(clave)); row >= 0) {
    // Without the guard, a focus change during the removal could load a schedule halfway through;
    // RefreshData loads the focused one afterwards.
    bEditing = true;
    gcHorarios->DeleteRow(row);
    bEditing = false;
  }
  SetMainStatus("¡Se suprimió el Horario de la DB!");
  // Called here as well because RefreshData returns early when the last row is gone, and the
  // counter would keep its old text.
  ActualizaNavegador();
  RefreshData();
}

// Enter in the key editor jumps to that schedule; an unknown key changes nothing and shows no
// message.
void TfraHorarios::edClaveHorarioKeyDown() { BuscaReg(static_cast<int>(edClaveHorario->IntValue())); }

void TfraHorarios::gcHorariosDBTableViewFocusedRecordChanged() {
  if (!bEditing) RefreshData();
}

// A failed read also gives false, which callers handle just like a key that is not there.
bool TfraHorarios::ExisteHorario(int ClaveHorario) {
  return Leido(state_, "Horarios", "Error al leer la tabla Horarios", false,
               [&] { return ExisteClaveEn(state_.Session(), "Horarios", "ClaveHorario", ClaveHorario); });
}

// Gives the next free key to propose, not the highest one in use. A failed read gives -1, which
// btnGuardarClick turns away as lower than 1.
int TfraHorarios::MaxHorario() {
  return Leido(state_, "Horarios", "Error al leer la tabla Horarios", -1,
               [&] { return SiguienteClaveEn(state_.Session(), "Horarios", "ClaveHorario"); });
}

// The record is taken from the controls before the transaction begins, and the logbook entry
// follows only when the transaction succeeded, so a failed insert leaves no entry.
bool TfraHorarios::InsertHorario(int ClaveHorario) {
  const Horario h = Fila(ClaveHorario);
  if (!EnTransaccion(state_.Session(), "Horarios", "Error al actualizar el Horario en la DB",
                     [&] { InsertaHorario(state_.Session(), h); }))
    return false;
  state_.RegBitacora(11, "");
  return true;
}

// Works like InsertHorario, but the logbook entry names the key that was changed.
bool TfraHorarios::UpdateHorario(int ClaveHorario) {
  const Horario h = Fila(ClaveHorario);
  if (!EnTransaccion(state_.Session(), "Horarios", "Error al modificar el Horario en la DB",
                     [&] { ActualizaHorario(state_.Session(), h); }))
    return false;
  state_.RegBitacora(12, "Clave:" + std::to_string(ClaveHorario));
  return true;
}

// True means the deletion is refused. The text passed here introduces the list of users of the
// schedule, so btnSuprimirClick simply returns without adding a message.
bool TfraHorarios::EnUso(int ClaveHorario) {
  return employees::RefusedWhileInUse(state_, "Horarios", UsosDeHorario(), ClaveHorario,
                                      "No se puede suprimir el Horario, lo usan: ");
}

// The transaction can succeed without removing a row, so suprimido is checked too. The order of
// the two tests matters: the flag gets its value inside the transaction call on the left.
bool TfraHorarios::DeleteHorario(int ClaveHorario) {
  bool suprimido = false;
  if (!EnTransaccion(state_.Session(), "Horarios", "Error al suprimir el Horario",
                     [&] { suprimido = SuprimeHorario(state_.Session(), ClaveHorario); }) ||
      !suprimido)
    return false;
  state_.RegBitacora(13, "Clave:" + std::to_string(ClaveHorario));
  return true;
}

// The picker.

TfrmSeleccionarHorarios::TfrmSeleccionarHorarios(MainState& state)
    : ui::Form("TfrmSeleccionarHorarios"), state_(state) {
  // Builds and fills the picker at once. If the table cannot be read, the window still opens with
  // its columns but no rows, and the failure is logged.
  SetCaption("Seleccionar Horarios");
  SetWidth(900);
  SetHeight(420);
  SetPlacement(ui::Placement::CentreScreen);
  gcHorarios = Add<ui::Grid>("gcHorarios");
  gcHorarios->SetStretch(true);
  gcHorarios->OnDblClick = [this] { gcHorariosDblClick(); };
  ui::AddPickHint(*this);
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({"Seleccionar Horarios", "Error al abrir la tabla de Horarios"}));
}

// Meant to run once per window, from the constructor: it adds the columns without clearing the
// grid, so a second call would repeat them.
bool TfrmSeleccionarHorarios::OpenData() {
  std::vector<Horario> rows;
  const bool ok =
      Lectura(state_, "Seleccionar Horarios", "Error al leer la tabla", [&] { rows = LeeHorarios(state_.Session()); });
  using K = ui::ColumnKind;
  // Columns and the values in AddRow are matched by position, so a change in one list needs the
  // same change in the other. The caption also serves as column name, and gcHorariosDblClick finds
  // the key by "Clave Horario".
  const std::vector<std::pair<const char*, K>> columnas{{"Clave Horario", K::Number},
                                                        {"Descripción", K::Text},
                                                        {"Tipo", K::Text},
                                                        {"Entrada", K::Text},
                                                        {"Salida", K::Text},
                                                        {"Tolerancia", K::Number},
                                                        {"Entrada Comida", K::Text},
                                                        {"Salida Comida", K::Text},
                                                        {"Entrada Antes", K::Number},
                                                        {"Entrada Después", K::Number},
                                                        {"Salida Antes", K::Number},
                                                        {"Salida Después", K::Number},
                                                        {"Entrada Comida Antes", K::Number},
                                                        {"Entrada Comida Después", K::Number},
                                                        {"Salida Comida Antes", K::Number},
                                                        {"Salida Comida Después", K::Number},
                                                        {"Minutos por Trabajar", K::Number},
                                                        {"Minutos para Comida ", K::Number},
                                                        {"Salida Automática", K::Text},
                                                        {"Estancia Mínima", K::Number},
                                                        {"Registro al día", K::Number},
                                                        {"Fecha de Modificación", K::Date}};
  for (const auto& [caption, kind] : columnas)
    gcHorarios->AddColumn({caption, caption, 80, true, false, kind, ui::Alignment::Centre});
  // Widens the int fields to long long, the integer type used for grid values here.
  const auto n = [](int v) { return ui::Value(static_cast<long long>(v)); };
  for (const Horario& h : rows)
    gcHorarios->AddRow({n(h.ClaveHorario),
                        h.DescripcionHorario,
                        TipoHorarioTexto(h.Tipo),
                        HoraTexto(h.Entrada),
                        HoraTexto(h.Salida),
                        n(h.Tolerancia),
                        HoraTexto(h.EntradaComida),
                        HoraTexto(h.SalidaComida),
                        n(h.EntradaAntes),
                        n(h.EntradaDespues),
                        n(h.SalidaAntes),
                        n(h.SalidaDespues),
                        n(h.EntradaComidaAntes),
                        n(h.EntradaComidaDespues),
                        n(h.SalidaComidaAntes),
                        n(h.SalidaComidaDespues),
                        n(h.MinutosPorTrabajar),
                        n(h.MinutosParaComida),
                        std::string(h.SalidaAutomatica == 0 ? "No" : "Si"),
                        n(h.EstanciaMinima),
                        n(h.Registros),
                        ToUiDate(h.Fecha)});
  gcHorarios->FitColumns();
  if (gcHorarios->RowCount() > 0) gcHorarios->SetFocusedRow(0);
  return ok;
}

// Hands the chosen key to the window that opened the picker, then closes. The opener must have set
// Opcion and either ptr_Frame or ptr_Form beforehand; the frame wins when both are set. An Opcion
// not listed here just closes the picker.
void TfrmSeleccionarHorarios::gcHorariosDblClick() {
  const int row = gcHorarios->FocusedRow();
  if (row < 0) return;
  const int clave =
      static_cast<int>(ui::ValueToInt(gcHorarios->Cell(row, gcHorarios->ColumnByCaption("Clave Horario"))));
  ui::Form* opener = ptr_Frame ? ptr_Frame : ptr_Form;
  if (Opcion == "Calendarios" || Opcion == "CalendariosSelect") {
    // The cast gives null when the opener is missing or of another class, and the choice is then
    // dropped quietly. The other branches rely on the same test.
    if (auto* w = dynamic_cast<TfraCalendarios*>(opener)) w->TraeHorarioSelect(clave);
  } else if (Opcion == "PlanAsistencia") {
    if (auto* w = dynamic_cast<TfraPlanAsistencia*>(opener)) {
      // Needed for the call alone; whatever it holds afterwards is discarded with this block.
      THorario horario;
      w->TraeHorario(clave, horario);
    }
  } else if (Opcion == "AjusteDia") {
    // Asks for the RecibeHorario interface rather than a concrete window, so any form that
    // implements it can receive the key.
    if (auto* w = dynamic_cast<RecibeHorario*>(opener)) w->TraeHorario(clave);
  }
  Close();
}

}  // namespace marvek
