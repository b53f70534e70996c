/*
 * Edits an attendance plan as a list of dated shifts, dias_, from which the grid is redrawn after
 * each change. The user picks one source, a schedule or a calendar, and a date range; applying
 * turns the source into shifts in that range, and the list is then sorted and numbered. A save
 * stores only the dates and keys, so loading a plan builds the times again from the schedules. The
 * calendar slots in ranuras_ go with the plan for automatic detection. A second, modal form lists
 * the stored plans and hands the chosen key to the window that opened it.
 */
#include "PlanAsistencia.h"

#include <algorithm>
#include <map>

#include "Bitacora.h"
#include "Calendarios.h"
#include "CalendariosTabla.h"
#include "Clock.h"
#include "Horarios.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "Text.h"
#include "ToolkitGridExport.h"
#include "Tools.h"

namespace marvek {

namespace {

// Widens to long long first, so that the numeric cells filled here all hold one type.
ui::Value N(long long v) { return v; }

// Monday comes first: DayOfTheWeek() gives 1 for Monday to 7 for Sunday, so Muestra indexes with
// that value less one.
const char* const kDiasSemana[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

// The record a schedule gives for "apply": ID 1, no calendar.
THorario ComoTHorario(const Horario& h) {
  THorario t;
  // btnAplicarClick goes on only when it finds this 1. Turno does not copy it, so it never becomes
  // the number of a row.
  t.ID = 1;
  t.Tipo = TipoHorarioTexto(h.Tipo);
  t.TipoInt = h.Tipo;
  t.Entrada = h.Entrada;
  t.Salida = h.Salida;
  t.EntradaComida = h.EntradaComida;
  t.SalidaComida = h.SalidaComida;
  t.Tolerancia = h.Tolerancia;
  t.ClaveHorario = h.ClaveHorario;
  t.DescripcionHorario = h.DescripcionHorario;
  t.EntradaAntes = h.EntradaAntes;
  t.EntradaDespues = h.EntradaDespues;
  t.SalidaAntes = h.SalidaAntes;
  t.SalidaDespues = h.SalidaDespues;
  return t;
}

// A day row whose schedule key joins to no schedule: times 00:00, type "?".
THorario HorarioDe(const std::optional<Horario>& h, int ClaveHorario) {
  if (h) return ComoTHorario(*h);
  THorario t;
  t.Tipo = TipoHorarioTexto(-1);
  // The key is kept although it leads to no schedule, so that saving the plan again writes the
  // same key back.
  t.ClaveHorario = ClaveHorario;
  t.Entrada = t.Salida = t.EntradaComida = t.SalidaComida = HoraDelDia(0, 0);
  return t;
}

// Compares whole days, both ends included, so a shift that enters at 22:00 on the last day is
// still inside. The bounds must already be at midnight, which TomaRango sees to.
bool EnRango(const DateTime& d, const DateTime& ini, const DateTime& fin) {
  const DateTime dia = d.DatePart();
  return ini <= dia && dia <= fin;
}

}  // namespace

TfraPlanAsistencia::TfraPlanAsistencia(MainState& state) : ui::Form("TfraPlanAsistencia"), state_(state) {
  SetCaption("Plan de Asistencia");
  SetDefaultCloseAction(ui::CloseAction::Free);
  // The controls must exist before FormCreate, which writes starting values through their
  // pointers.
  BuildControls();
  FormCreate();
}

void TfraPlanAsistencia::BuildControls() {
  auto* pnlBotones = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnNuevo = pnlBotones->Add<ui::Button>("btnNuevo", "Nuevo");
  btnGuardar = pnlBotones->Add<ui::Button>("btnGuardar", "Guardar");
  btnSuprimir = pnlBotones->Add<ui::Button>("btnSuprimir", "Suprimir");
  pcPlan = Add<ui::PageControl>("pcPlan");
  auto* tsPlan = pcPlan->AddPage("tsPlan", "Plan");
  auto* pnlClave = tsPlan->Add<ui::Panel>("pnlClave", ui::Layout::Row);
  pnlClave->Add<ui::Label>("lblClave", "Clave: ");
  edClavePlan = pnlClave->Add<ui::NumberEdit>("edClavePlan");
  btnBuscaPlan = pnlClave->Add<ui::Button>("btnBuscaPlan", "...");
  lblClavePlan = pnlClave->Add<ui::Label>("lblClavePlan");
  pnlClave->Add<ui::Label>("lblDescripcionPlan", "Descripción: ");
  edDescripcionPlan = pnlClave->Add<ui::Edit>("edDescripcionPlan");
  edDescripcionPlan->SetMaxLength(100);
  auto* pnlBase = tsPlan->Add<ui::Panel>("pnlBase", ui::Layout::Row);
  pnlBase->Add<ui::Label>("lblBasadoCalendario", "Basado en un Calendario");
  btnBuscaCalendario = pnlBase->Add<ui::Button>("btnBuscaCalendario", "...");
  pnlBase->Add<ui::Label>("lblBasadoHorario", "Basado en Horario");
  btnBuscaHorario = pnlBase->Add<ui::Button>("btnBuscaHorario", "...");
  lblDescripcion = pnlBase->Add<ui::Label>("lblDescripcion");
  auto* pnlAplica = tsPlan->Add<ui::Panel>("pnlAplica", ui::Layout::Row);
  // The position of an item is the filter passed to AplicaHorario and Remueve: 0 takes every day,
  // and 1 to 7 are compared with DayOfTheWeek(), so the order of this list is fixed.
  pnlAplica->Add<ui::Label>("lblAplicaA", "Aplicar a: ");
  cbAplicaA = pnlAplica->Add<ui::ComboBox>(
      "cbAplicaA",
      std::vector<std::string>{"Todo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"});
  pnlAplica->Add<ui::Label>("lblDia", "Día");
  // The day of the calendar's cycle that falls on the first date of the range; AplicaCalendario
  // reads it, and a schedule has no use for it.
  edDia = pnlAplica->Add<ui::NumberEdit>("edDia", 1);
  edDia->SetRange(1, 140);
  auto* pnlGenerar = tsPlan->Add<ui::Panel>("pnlGenerar", ui::Layout::Row);
  cbGenerarDias = pnlGenerar->Add<ui::CheckBox>("cbGenerarDias", "Generar");
  edDias = pnlGenerar->Add<ui::NumberEdit>("edDias", 120);
  edDias->SetRange(1, 10000);
  pnlGenerar->Add<ui::Label>("lblApartirDe", "días a partir de");
  dtApartirDe = pnlGenerar->Add<ui::DateEdit>("dtApartirDe");
  auto* pnlRango = tsPlan->Add<ui::Panel>("pnlRango", ui::Layout::Row);
  pnlRango->Add<ui::Label>("lblDe", "De");
  dtFechaINI = pnlRango->Add<ui::DateEdit>("dtFechaINI");
  pnlRango->Add<ui::Label>("lblA", "a");
  dtFechaFIN = pnlRango->Add<ui::DateEdit>("dtFechaFIN");
  btnAplicar = pnlRango->Add<ui::Button>("btnAplicar", "Añade los días seleccionados");
  btnRemover = pnlRango->Add<ui::Button>("btnRemover", "Suprime los días seleccionados");
  auto* tsDeteccion = pcPlan->AddPage("tsDeteccion", "Detección Automática de Calendarios");
  cbDeteccionAutomatica = tsDeteccion->Add<ui::CheckBox>(
      "cbDeteccionAutomatica",
      "Activar la Detección Automática de Calendarios (el primer calendario será el calendario "
      "base, se tomará el lunes como día 1)");
  cxCalendarios = tsDeteccion->Add<ui::Grid>("cxCalendarios");
  cxCalendarios->SetStretch(true);
  // A row's position is its index in ranuras_, which PonCalendarioEnRanura and mnuSuprimirClick
  // rely on; sorting the grid would make them change the wrong slot.
  cxCalendarios->SetSortable(false);
  pmCalendarios = Add<ui::Menu>("pmCalendarios");
  mnuSuprimir = pmCalendarios->AddItem("mnuSuprimir", "Suprimir");
  cxCalendarios->SetContextMenu(pmCalendarios);
  gcPlanAsistencia = Add<ui::GroupedGrid>("gcPlanAsistencia");
  gcPlanAsistencia->SetStretch(true);
  gcPlanAsistencia->SetSortable(false);
  auto* pnlExporta = Add<ui::Panel>("pnlExporta", ui::Layout::Row);
  btnExportaExcel = pnlExporta->Add<ui::Button>("btnExportaExcel", "Exporta Excel");
  btnExportaXML = pnlExporta->Add<ui::Button>("btnExportaXML", "Exporta XML");
  btnExportaTXT = pnlExporta->Add<ui::Button>("btnExportaTXT", "Exporta TXT");
  btnExportaHTML = pnlExporta->Add<ui::Button>("btnExportaHTML", "Exporta HTML");

  btnNuevo->OnClick = [this] { btnNuevoClick(); };
  btnGuardar->OnClick = [this] { btnGuardarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  btnAplicar->OnClick = [this] { btnAplicarClick(); };
  btnRemover->OnClick = [this] { btnRemoverClick(); };
  btnBuscaPlan->OnClick = [this] { btnBuscaPlanClick(); };
  btnBuscaCalendario->OnClick = [this] { btnBuscaCalendarioClick(); };
  btnBuscaHorario->OnClick = [this] { btnBuscaHorarioClick(); };
  edClavePlan->OnEnterKey = [this] { edClavePlanKeyDown(); };
  cbDeteccionAutomatica->OnChange = [this] { cbDeteccionAutomaticaClick(); };
  // The cell's position is ignored: the grid has a single button column, and the slot to fill is
  // taken from the focused row once a calendar is chosen.
  cxCalendarios->OnCellButtonClick = [this](int, int) { cxEditRepositoryButtonPropertiesButtonClick(); };
  mnuSuprimir->OnClick = [this] { mnuSuprimirClick(); };
  // Each export handler captures its own copy, since this local is gone by the time a button is
  // clicked.
  const std::string titulo = "Marvek Calendario de Asistencia";
  btnExportaExcel->OnClick = [this, titulo] { ExportaGridExcel(*gcPlanAsistencia, titulo); };
  btnExportaXML->OnClick = [this, titulo] { ExportaGridXML(*gcPlanAsistencia, titulo); };
  btnExportaTXT->OnClick = [this, titulo] { ExportaGridTXT(*gcPlanAsistencia, titulo); };
  btnExportaHTML->OnClick = [this, titulo] { ExportaGridHTML(*gcPlanAsistencia, titulo); };
}

void TfraPlanAsistencia::FormCreate() {
  edClavePlan->SetValue(0);
  lblClavePlan->SetCaption("");
  edDescripcionPlan->SetText("");
  lblDescripcion->SetCaption("");
  bEditing = true;
  state_.ConnectDB();
  bEditing = false;
  // Zero in both keys means that no source is chosen, and btnAplicarClick then refuses to run.
  // TraeHorario and TraeCalendario set one key and clear the other.
  lClaveHorario = lClaveCalendario = 0;
  bHorario = bCalendario = false;
  CreaColumnas();
  CreaColumnasCalendarios();
  const ui::Date hoy = ToUiDate(Today());
  dtFechaINI->SetDate(hoy);
  dtFechaFIN->SetDate(hoy);
  dtApartirDe->SetDate(hoy);
  edDias->SetValue(120);
  cbAplicaA->SetItemIndex(0);
  pcPlan->SetActivePageIndex(0);
}

// Empties the list together with the grid, so the two cannot disagree. The order of the columns is
// the order in which Muestra fills a row; a column added here needs its cell at the same place
// there.
void TfraPlanAsistencia::CreaColumnas() {
  using K = ui::ColumnKind;
  dias_.clear();
  gcPlanAsistencia->Clear();
  const auto col = [this](const char* name, const char* caption, K kind, int width = 70) {
    gcPlanAsistencia->AddColumn({name, caption, width, true, false, kind});
  };
  col("ID", "ID", K::Number, 50);
  col("Tipo", "Tipo", K::Text, 120);
  col("Dia", "Día", K::Text, 50);
  col("Fecha", "Fecha", K::Text, 80);
  col("NombreMes", "Mes", K::Text, 50);
  col("Entrada", "Entrada", K::Text);
  col("Salida", "Salida", K::Text);
  col("EntradaComida", "Entrada Comida", K::Text);
  col("SalidaComida", "Salida Comida", K::Text);
  col("Tolerancia", "Tolerancia", K::Number);
  col("ClaveHorario", "Clave Horario", K::Number);
  col("DescripcionHorario", "Descripción Horario", K::Text, 160);
  col("ClaveCalendario", "Clave Calendario", K::Number);
  col("DescripcionCalendario", "Descripción Calendario", K::Text, 160);
  col("EntradaAntes", "EA", K::Number, 40);
  col("EntradaDespues", "ED", K::Number, 40);
  col("SalidaAntes", "SA", K::Number, 40);
  col("SalidaDespues", "SD", K::Number, 40);
  col("Year", "Año", K::Number, 50);
  col("Mes", "Mes", K::Number, 40);
  // Looked up by name, so the grouping by year and month holds when columns are inserted before
  // these two.
  gcPlanAsistencia->SetGroupColumns({gcPlanAsistencia->ColumnIndex("Year"), gcPlanAsistencia->ColumnIndex("Mes")});
}

void TfraPlanAsistencia::CreaColumnasCalendarios() {
  cxCalendarios->Clear();
  cxCalendarios->AddColumn({"ID", "ID", 40, false, false, ui::ColumnKind::Number});
  cxCalendarios->AddColumn({"SelectCalendario", "Sel. Calendario", 90, true, false, ui::ColumnKind::Button});
  cxCalendarios->AddColumn({"ClaveCalendario", "Clave", 60, true, false, ui::ColumnKind::Number});
  cxCalendarios->AddColumn({"DescripcionCalendario", "Descripción", 240});
  // Comes last because it adds the slot rows, which need the columns above.
  LimpiaCalendarios();
}

void TfraPlanAsistencia::LimpiaCalendarios() {
  // The list always has kRanurasCalendario entries, filled or not, which lets MuestraRanuras and
  // the grid's row index address it without a size check.
  ranuras_.assign(kRanurasCalendario, RanuraCalendario{});
  MuestraRanuras();
}

void TfraPlanAsistencia::MuestraRanuras() {
  // Read before the rows are cleared, to put the focus back on the slot the user was working on.
  // With no focus yet, the first slot gets it, so a calendar chosen next has a place to go.
  const int focused = cxCalendarios->FocusedRow();
  cxCalendarios->ClearRows();
  for (int i = 0; i < kRanurasCalendario; ++i)
    cxCalendarios->AddRow({N(i + 1), std::string(), N(ranuras_[i].ClaveCalendario), ranuras_[i].DescripcionCalendario});
  cxCalendarios->SetFocusedRow(focused < 0 ? 0 : focused);
}

// Sorts dias_ itself, not a copy, then rebuilds the grid. The stable sort keeps shifts with the
// same entry time in the order they were added. The focus returns to the first row on every call.
void TfraPlanAsistencia::Muestra() {
  std::stable_sort(dias_.begin(), dias_.end(),
                   [](const DiaPlan& a, const DiaPlan& b) { return a.Entrada < b.Entrada; });
  gcPlanAsistencia->ClearRows();
  for (const DiaPlan& d : dias_)
    gcPlanAsistencia->AddRow({N(d.ID),
                              d.Tipo,
                              std::string(kDiasSemana[d.Entrada.DayOfTheWeek() - 1]),
                              d.Entrada.Format("dd/MM/yy"),
                              std::string(kMeses[d.Entrada.Month() - 1]),
                              HoraTexto(d.Entrada),
                              HoraTexto(d.Salida),
                              HoraTexto(d.EntradaComida),
                              HoraTexto(d.SalidaComida),
                              N(d.Tolerancia),
                              N(d.ClaveHorario),
                              d.DescripcionHorario,
                              N(d.ClaveCalendario),
                              d.DescripcionCalendario,
                              N(d.EntradaAntes),
                              N(d.EntradaDespues),
                              N(d.SalidaAntes),
                              N(d.SalidaDespues),
                              N(d.Year),
                              N(d.Mes)});
  if (!dias_.empty()) gcPlanAsistencia->SetFocusedRow(0);
}

// Turns a schedule's times of day into a shift on one date. The date belongs to the entry; a 22:00
// to 06:00 shift on 10 June leaves on 11 June. The ID is left for Numera to give.
DiaPlan TfraPlanAsistencia::Turno(const THorario& h, const DateTime& fecha) {
  const DateTime dia = fecha.DatePart();
  DiaPlan d;
  d.Tipo = h.Tipo;
  d.Entrada = dia.AddMs(h.Entrada.TimeOfDayMs());
  d.Salida = dia.AddMs(h.Salida.TimeOfDayMs());
  d.EntradaComida = dia.AddMs(h.EntradaComida.TimeOfDayMs());
  d.SalidaComida = dia.AddMs(h.SalidaComida.TimeOfDayMs());
  if (d.Salida < d.Entrada) d.Salida = d.Salida.AddDays(1);
  // Lunch rolls over by its own start, apart from the shift: 23:30 to 00:30 ends a day later even
  // when the exit did not move.
  if (d.SalidaComida < d.EntradaComida) d.SalidaComida = d.SalidaComida.AddDays(1);
  d.Tolerancia = h.Tolerancia;
  d.ClaveHorario = h.ClaveHorario;
  d.DescripcionHorario = h.DescripcionHorario;
  d.ClaveCalendario = h.ClaveCalendario;
  d.DescripcionCalendario = h.DescripcionCalendario;
  d.EntradaAntes = h.EntradaAntes;
  d.EntradaDespues = h.EntradaDespues;
  d.SalidaAntes = h.SalidaAntes;
  d.SalidaDespues = h.SalidaDespues;
  // Taken from the entry, so a shift that starts at 22:00 on 31 December is grouped under December
  // of the old year, though it ends in January.
  d.Year = d.Entrada.Year();
  d.Mes = d.Entrada.Month();
  return d;
}

// Makes a schedule the source of the plan and returns its record through the second parameter. The
// ID tells the outcome: 1 when found, -1 when the read failed; a key that does not exist leaves
// the record and the earlier source as they were.
void TfraPlanAsistencia::TraeHorario(int ClaveHorario, THorario& Horario) {
  // Qualified because the parameter named Horario hides the type.
  std::optional<marvek::Horario> h;
  if (!Lectura(state_, "Horarios", "Error al leer la tabla Horarios",
               [&] { h = LeeHorario(state_.Session(), ClaveHorario); })) {
    Horario.ID = -1;
    return;
  }
  if (!h) return;
  lClaveHorario = h->ClaveHorario;
  lClaveCalendario = 0;
  bHorario = true;
  bCalendario = false;
  lblDescripcion->SetCaption("Horario: " + std::to_string(h->ClaveHorario) + " " + h->DescripcionHorario);
  Horario = ComoTHorario(*h);
}

// Makes a calendar the source but keeps only its key and label; AplicaCalendario reads the days
// again when they are applied. A failed read or an unknown key leaves the earlier choice in place.
void TfraPlanAsistencia::TraeCalendario(int ClaveCalendario) {
  std::optional<CalendarioGuardado> c;
  if (!Lectura(state_, "Perfiles", "Error al leer los Calendarios",
               [&] { c = LeeCalendario(state_.Session(), ClaveCalendario, OrdenDias::SemanaDia); }))
    return;
  if (!c) return InfoBox("El Calendario no ha sido registrado");
  lClaveHorario = 0;
  lClaveCalendario = c->ClaveCalendario;
  bCalendario = true;
  bHorario = false;
  lblDescripcion->SetCaption("Calendario: " + std::to_string(c->ClaveCalendario) + " " + c->DescripcionCalendario);
}

// Fills SelectStartDate and SelectEndDate, which the apply and remove steps read as shared state;
// it must return true before any of them runs.
bool TfraPlanAsistencia::TomaRango() {
  if (cbGenerarDias->Checked()) {
    SelectStartDate = FromUiDate(dtApartirDe->Date());
    // The first day counts as one of the days: 120 days from 1 January 2023 end on 30 April, 119
    // days later.
    SelectEndDate = SelectStartDate.AddDays(edDias->IntValue() - 1);
  } else {
    SelectStartDate = FromUiDate(dtFechaINI->Date());
    SelectEndDate = FromUiDate(dtFechaFIN->Date());
  }
  // Drops any time of day, as the loops and EnRango compare these bounds with dates at midnight.
  SelectStartDate = SelectStartDate.DatePart();
  SelectEndDate = SelectEndDate.DatePart();
  // A start in 1899 or earlier is taken as no date chosen.
  if (SelectStartDate.Year() <= 1899) {
    InfoBox("Seleccione un rango de fechas");
    return false;
  }
  return RangoDeFechasValido(SelectStartDate, SelectEndDate);
}

void TfraPlanAsistencia::btnAplicarClick() {
  if (!TomaRango()) return;
  if (lClaveHorario == 0 && lClaveCalendario == 0) return InfoBox("Seleccione un Calendario o un Horario");
  {
    ui::WaitCursor wait;
    SetMainStatus("Procesando...");
    // Lets the status text be painted before the work below holds up the window's thread.
    ui::ProcessMessages();
    if (bHorario && lClaveHorario > 0) {
      THorario h;
      // Reads the schedule again instead of keeping the one seen when it was picked, so changes
      // saved since then are applied.
      TraeHorario(lClaveHorario, h);
      if (h.ID == 1) AplicaHorario(h, cbAplicaA->ItemIndex());
    }
    if (bCalendario && lClaveCalendario > 0) {
      // AplicaCalendario only appends, so the range is emptied first; otherwise applying a
      // calendar twice would double each shift. A schedule needs no such step, since AplicaHorario
      // overwrites the days it finds.
      SuprimeRango();
      AplicaCalendario(lClaveCalendario);
    }
    Numera();
  }
  SetMainStatus("Fin del Proceso");
}

void TfraPlanAsistencia::AplicaHorario(const THorario& Horario, int Dia) {
  for (DateTime d = SelectStartDate; d <= SelectEndDate; d = d.AddDays(1)) {
    // With "Lunes", item 1, a range from Monday 3 to Sunday 16 June 2024 touches only the 3rd and
    // the 10th; the other days keep what they had.
    if (Dia != 0 && d.DayOfTheWeek() != Dia) continue;
    const DiaPlan turno = Turno(Horario, d);
    bool existe = false;
    for (DiaPlan& row : dias_) {
      // Matches on the day of entry, so a night shift that began the day before and ends on this
      // date is left alone.
      if (row.Entrada.DatePart() != d) continue;
      const int id = row.ID;
      row = turno;
      row.ID = id;
      existe = true;
    }
    // A day not yet in the plan is added without a number; btnAplicarClick calls Numera
    // afterwards.
    if (!existe) dias_.push_back(turno);
  }
  Muestra();
}

// Empties the range whatever weekday is selected, because a calendar fills every date in it.
void TfraPlanAsistencia::SuprimeRango() {
  std::erase_if(dias_, [this](const DiaPlan& d) { return EnRango(d.Entrada, SelectStartDate, SelectEndDate); });
  Muestra();
}

// Lays the calendar's cycle over the range, starting at the day in edDia and going round as often
// as needed. Several rows with the same Dia are shifts of one day and land on the same date.
void TfraPlanAsistencia::AplicaCalendario(int ClaveCalendario) {
  std::optional<CalendarioGuardado> c;
  if (!Lectura(state_, "Perfiles", "Error al leer los Calendarios",
               [&] { c = LeeCalendario(state_.Session(), ClaveCalendario, OrdenDias::Ciclo); }))
    return;
  if (!c || c->dias.empty()) return InfoBox("El Calendario no ha sido registrado");
  const auto& filas = c->dias;
  const int inicio = static_cast<int>(edDia->IntValue());
  // Finds the first row of the starting day, so all the shifts of that day are taken.
  auto it = std::find_if(filas.begin(), filas.end(), [inicio](const DiaGuardado& d) { return d.Dia == inicio; });
  if (it == filas.end()) {
    // A starting day that the cycle lacks, such as 8 in a calendar of seven days, adds no shifts
    // and leaves an entry in the log.
    EscribeBitacora(BitacoraEvento({"Plan de Asistencia", "Error al ajustar el rango en los Calendarios"}));
    Muestra();
    return;
  }
  std::size_t i = static_cast<std::size_t>(it - filas.begin());
  DateTime d = SelectStartDate;
  // With rows of Dia 1, 1 and 2 from 3 to 5 June, the 3rd gets both shifts of day 1, the 4th gets
  // day 2, and after the wrap the 5th gets day 1 again, twice. The next row has another Dia, the
  // date becomes the 6th and the loop ends.
  do {
    THorario h = HorarioDe(filas[i].horario, filas[i].ClaveHorario);
    h.ClaveCalendario = c->ClaveCalendario;
    h.DescripcionCalendario = c->DescripcionCalendario;
    dias_.push_back(Turno(h, d));
    const int anterior = filas[i].Dia;
    // The wrap has to advance the date by itself: in a calendar of one day, the row after the wrap
    // has the same Dia as the one before, and the loop would never leave the first date.
    bool vuelta = false;
    if (++i == filas.size()) {
      i = 0;
      vuelta = true;
    }
    if (vuelta || filas[i].Dia != anterior) d = d.AddDays(1);
  } while (d <= SelectEndDate);
  Muestra();
}

void TfraPlanAsistencia::btnRemoverClick() {
  if (!TomaRango()) return;
  {
    ui::WaitCursor wait;
    SetMainStatus("Procesando...");
    Remueve(cbAplicaA->ItemIndex());
    Numera();
  }
  SetMainStatus("Fin del Proceso");
}

// Drops the shifts that enter within the range and, when Dia is not 0, on that weekday. A shift
// from Saturday night to Sunday morning counts as Saturday's.
void TfraPlanAsistencia::Remueve(int Dia) {
  std::erase_if(dias_, [this, Dia](const DiaPlan& d) {
    return EnRango(d.Entrada, SelectStartDate, SelectEndDate) && (Dia == 0 || d.Entrada.DayOfTheWeek() == Dia);
  });
  Muestra();
}

// Gives the numbers 1, 2, 3 and so on in the present order of the list, which applying and
// removing have already sorted through Muestra. The redraw puts the new numbers on the grid.
void TfraPlanAsistencia::Numera() {
  int id = 0;
  for (DiaPlan& d : dias_) d.ID = ++id;
  Muestra();
}

bool TfraPlanAsistencia::SeRepite(int ClaveCalendario) const {
  return std::any_of(ranuras_.begin(), ranuras_.end(),
                     [ClaveCalendario](const RanuraCalendario& r) { return r.ClaveCalendario == ClaveCalendario; });
}

// Counts the slots in use, those with a key above zero; btnGuardarClick asks for two of them
// before it accepts automatic detection.
int TfraPlanAsistencia::NumCalendarios() const {
  return static_cast<int>(
      std::count_if(ranuras_.begin(), ranuras_.end(), [](const RanuraCalendario& r) { return r.ClaveCalendario > 0; }));
}

void TfraPlanAsistencia::PonCalendarioEnRanura(int ClaveCalendario, const std::string& Descripcion) {
  // The focused row is the slot to fill, or the first one when nothing has the focus.
  const int row = std::max(0, cxCalendarios->FocusedRow());
  ranuras_[row] = {ClaveCalendario, Descripcion};
  MuestraRanuras();
  // The first slot is the base calendar, so choosing it also makes it the source that
  // btnAplicarClick uses.
  if (row == 0) TraeCalendario(ClaveCalendario);
}

void TfraPlanAsistencia::mnuSuprimirClick() {
  const int row = cxCalendarios->FocusedRow();
  if (row < 0) return;
  // Empties the slot where it stands; the later ones do not move up, so the first slot stays the
  // base calendar's place.
  ranuras_[row] = {};
  MuestraRanuras();
}

// With detection on, the two source buttons are off and the base calendar comes from the first
// slot, through PonCalendarioEnRanura.
void TfraPlanAsistencia::cbDeteccionAutomaticaClick() {
  const bool manual = !cbDeteccionAutomatica->Checked();
  btnBuscaCalendario->SetEnabled(manual);
  btnBuscaHorario->SetEnabled(manual);
}

// The label, which BuscaPlan fills, wins over the editor: with plan 5 loaded and 8 typed but not
// entered, a save or a delete still acts on 5. Nuevo clears the label, and the number in the
// editor then counts.
int TfraPlanAsistencia::Clave() const {
  const int label = static_cast<int>(TextoANumero(lblClavePlan->Caption()));
  return label != 0 ? label : static_cast<int>(edClavePlan->IntValue());
}

void TfraPlanAsistencia::btnGuardarClick() {
  const int clave = Clave();
  if (clave == 0) return InfoBox("Para registrar un nuevo Plan oprima el botón Nuevo");
  // "Nuevo" proposes -1 when the next key could not be read.
  if (clave < 1) return InfoBox("La clave del Plan debe ser mayor que cero");
  if (Trim(edDescripcionPlan->Text()).empty()) return InfoBox("Falta la descripción");
  if (dias_.empty()) return InfoBox("Agrege al menos un día al Plan de Asistencia");
  if (cbDeteccionAutomatica->Checked() && NumCalendarios() < 2)
    return InfoBox("Para activar la Detección Automática de Calendarios se requieren al menos 2 calendarios");
  {
    ui::WaitCursor wait;
    SetMainStatus("Procesando...");
    // The key alone decides between adding and changing, so a number typed after "Nuevo" that
    // belongs to a stored plan changes that plan.
    if (!ExistePlan(clave)) {
      if (!InsertPlan(clave)) ErrorBox("Error al añadir el Plan, consulte la bitácora");
    } else if (!UpdatePlan(clave)) {
      ErrorBox("Error al modificar el Plan, consulte la bitácora");
    }
  }
  SetMainStatus("Fin del Proceso");
}

bool TfraPlanAsistencia::Guarda(int ClavePlan, bool nuevo) {
  PlanGuardado plan{ClavePlan, edDescripcionPlan->Text(), cbDeteccionAutomatica->Checked() ? 1 : 0, Today(), {}};
  // Only the date and the two keys of a shift are handed over, not its times. A schedule changed
  // later therefore shows its new times when the plan is loaded again.
  for (const DiaPlan& d : dias_) plan.detalles.push_back({d.Entrada.DatePart(), d.ClaveHorario, d.ClaveCalendario, {}});
  // The plan, its days and its calendar slots are written inside one transaction, so a failure
  // part way does not leave a plan with half its days.
  return EnTransaccion(state_.Session(), "PlanAsistencia",
                       nuevo ? "Error al Insertar el Plan de Asistencia" : "Error al modificar el Plan en la DB",
                       [&] { GuardaPlan(state_.Session(), nuevo, plan, ranuras_); });
}

bool TfraPlanAsistencia::InsertPlan(int ClavePlan) {
  if (!Guarda(ClavePlan, true)) return false;
  // Reached only when the save succeeded, so the log does not report a plan that was not stored.
  state_.RegBitacora(23, "Clave: " + std::to_string(ClavePlan));
  return true;
}

bool TfraPlanAsistencia::UpdatePlan(int ClavePlan) {
  if (!Guarda(ClavePlan, false)) return false;
  state_.RegBitacora(24, "Clave: " + std::to_string(ClavePlan));
  return true;
}

void TfraPlanAsistencia::btnSuprimirClick() {
  const int clave = Clave();
  if (clave == 0) return InfoBox("Seleccione el Plan que desea suprimir");
  if (!ExistePlan(clave)) return InfoBox("El Perfil ya ha sido suprimido o no existe");
  // Employees on the plan would be on none.
  if (EnUso(clave)) return;
  if (!AskYesNoNo("¿Desea suprimir este registro de la DB?")) return;
  // The plan may have been given to an employee while the question was open. The delete then
  // fails, and asking EnUso again lets the user see that reason instead of the general error.
  if (!DeletePlan(clave)) {
    if (EnUso(clave)) return;
    return ErrorBox("Error al suprimir el Perfil, consulte la bitácora");
  }
  // Clears the deleted plan from the window, its key label included, so that a later save does not
  // act on the old key.
  Nuevo();
}

// Tells the user itself which records hold the plan, which is why btnSuprimirClick returns without
// a message when this is true.
bool TfraPlanAsistencia::EnUso(int ClavePlan) {
  return employees::RefusedWhileInUse(state_, "PlanAsistencia", UsosDePlan(), ClavePlan,
                                      "No se puede suprimir el Plan, lo usan: ");
}

bool TfraPlanAsistencia::DeletePlan(int ClavePlan) {
  bool suprimido = false;
  // There are two ways to fail: the transaction breaks, or it runs through and deletes no plan.
  // Either returns false before the log entry is written.
  if (!EnTransaccion(state_.Session(), "PlanAsistencia", "Error al suprimir el Plan",
                     [&] { suprimido = SuprimePlan(state_.Session(), ClavePlan); }) ||
      !suprimido)
    return false;
  state_.RegBitacora(25, "Clave: " + std::to_string(ClavePlan));
  return true;
}

bool TfraPlanAsistencia::ExistePlan(int ClavePlan) {
  // The false given to Leido stands in for the answer when the table cannot be read.
  return Leido(state_, "PlanAsistencia", "Error al leer la tabla PlanAsistenciaMaestro", false,
               [&] { return ExisteClaveEn(state_.Session(), "PlanAsistenciaMaestro", "ClavePlan", ClavePlan); });
}

// Gives the next key to use, not the highest one in the table. On a failed read it gives -1, which
// btnGuardarClick turns away.
int TfraPlanAsistencia::MaxPlan() {
  return Leido(state_, "PlanAsistencia", "Error al leer la tabla PlanAsistenciaMaestro", -1,
               [&] { return SiguienteClaveEn(state_.Session(), "PlanAsistenciaMaestro", "ClavePlan"); });
}

void TfraPlanAsistencia::btnNuevoClick() { Nuevo(); }

// Empties the plan and proposes a key in the editor, with the label blank so that Clave takes it
// from there. The chosen schedule or calendar stays, ready to be applied to the new plan.
void TfraPlanAsistencia::Nuevo() {
  dias_.clear();
  Muestra();
  dtApartirDe->SetDate(ToUiDate(Today()));
  edClavePlan->SetValue(MaxPlan());
  lblClavePlan->SetCaption("");
  edDescripcionPlan->SetText("");
  cbDeteccionAutomatica->SetChecked(false);
  btnBuscaCalendario->SetEnabled(true);
  btnBuscaHorario->SetEnabled(true);
  LimpiaCalendarios();
}

bool TfraPlanAsistencia::TraePlan(int ClavePlan) {
  bool found = false;
  {
    ui::WaitCursor wait;
    // BuscaPlan fills slots only for a plan with detection, so they are emptied here first;
    // otherwise those of the last plan would stay and be saved with this one.
    LimpiaCalendarios();
    found = BuscaPlan(ClavePlan);
  }
  SetMainStatus("Plan " + std::to_string(ClavePlan) + (found ? " encontrado" : " no registrado"));
  return found;
}

// Reads everything into locals before it touches the controls, so a failed read or an unknown key
// leaves the shifts on screen as they were.
bool TfraPlanAsistencia::BuscaPlan(int ClavePlan) {
  std::optional<PlanGuardado> plan;
  std::vector<RanuraCalendario> grupo;
  // Keeps each schedule after its first read: a plan of 30 days on two schedules needs two reads,
  // not 30. A key without a schedule is kept too, as an empty entry, and is not looked up again.
  std::map<int, std::optional<Horario>> horarios;
  const bool ok = Lectura(state_, "PlanAsistencia", "Error al leer la tabla PlanAsistenciaMaestro", [&] {
    plan = LeePlan(state_.Session(), ClavePlan);
    if (!plan) return;
    for (const DetallePlan& d : plan->detalles)
      if (!horarios.count(d.ClaveHorario)) horarios[d.ClaveHorario] = LeeHorario(state_.Session(), d.ClaveHorario);
    if (plan->DeteccionAutomatica == 1) grupo = LeeGrupoCalendario(state_.Session(), ClavePlan);
  });
  if (!ok) return false;
  if (!plan) {
    InfoBox("El Plan de Asistencia no ha sido registrado");
    return false;
  }
  bEditing = true;
  edClavePlan->SetValue(plan->ClavePlan);
  lblClavePlan->SetCaption(std::to_string(plan->ClavePlan));
  edDescripcionPlan->SetText(plan->DescripcionPlan);
  const bool deteccion = plan->DeteccionAutomatica == 1;
  cbDeteccionAutomatica->SetChecked(deteccion);
  bEditing = false;
  cbDeteccionAutomaticaClick();
  dias_.clear();
  for (const DetallePlan& d : plan->detalles) {
    // A day whose schedule no longer exists still gets a row, with type "?" and times of 00:00, so
    // it is not lost at the next save.
    THorario h = HorarioDe(horarios[d.ClaveHorario], d.ClaveHorario);
    h.ClaveCalendario = d.ClaveCalendario;
    h.DescripcionCalendario = d.DescripcionCalendario;
    dias_.push_back(Turno(h, d.Fecha));
  }
  Numera();
  if (deteccion && !grupo.empty()) {
    TraeCalendario(grupo.front().ClaveCalendario);
    // Stops at the shorter of the two lists, as a stored group may be smaller than the slots, and
    // writing past them would be out of bounds.
    for (std::size_t i = 0; i < grupo.size() && i < ranuras_.size(); ++i) ranuras_[i] = grupo[i];
    MuestraRanuras();
  }
  return true;
}

// Takes the editor's number and not Clave(), which would return the plan already loaded and make
// it impossible to move to another.
void TfraPlanAsistencia::edClavePlanKeyDown() { TraePlan(static_cast<int>(edClavePlan->IntValue())); }

void TfraPlanAsistencia::btnBuscaPlanClick() {
  auto picker = std::make_unique<TfrmSeleccionarPlanes>(state_);
  picker->Opcion = "PlanAsistencia";
  picker->ptr_Frame = this;
  // The picker finds its way back through this pointer. ShowModal returns only after the picker
  // closes, so this window's local owner keeps it alive for the whole choice.
  picker->PlaceBelow(*btnBuscaPlan);
  picker->ShowModal();
}

void TfraPlanAsistencia::btnBuscaCalendarioClick() {
  cbAplicaA->SetItemIndex(0);
  auto picker = std::make_unique<TfrmSeleccionarCalendarios>(state_);
  picker->Opcion = "PlanAsistencia";
  picker->ptr_Frame = this;
  picker->PlaceBelow(*btnBuscaCalendario);
  picker->ShowModal();
}

void TfraPlanAsistencia::btnBuscaHorarioClick() {
  auto picker = std::make_unique<TfrmSeleccionarHorarios>(state_);
  picker->Opcion = "PlanAsistencia";
  picker->ptr_Frame = this;
  picker->PlaceBelow(*btnBuscaHorario);
  picker->ShowModal();
}

void TfraPlanAsistencia::cxEditRepositoryButtonPropertiesButtonClick() {
  auto picker = std::make_unique<TfrmSeleccionarCalendarios>(state_);
  // Differs from the Opcion of btnBuscaCalendarioClick, so the picker can tell a calendar for a
  // slot from one for the plan's source.
  picker->Opcion = "PlanAsistenciaCalendario";
  picker->ptr_Frame = this;
  picker->SetPlacement(ui::Placement::CentreScreen);
  picker->ShowModal();
}

// The picker.

TfrmSeleccionarPlanes::TfrmSeleccionarPlanes(MainState& state) : ui::Form("TfrmSeleccionarPlanes"), state_(state) {
  SetCaption("Seleccionar Planes");
  SetWidth(520);
  SetHeight(400);
  gcPlanes = Add<ui::Grid>("gcPlanes");
  gcPlanes->SetStretch(true);
  gcPlanes->OnDblClick = [this] { gcPlanesDblClick(); };
  ui::AddPickHint(*this);
  // The list is read during construction, before the opener sets Opcion and ptr_Frame, so OpenData
  // cannot depend on either. Without a connection the grid stays without columns.
  if (state_.ConnectDB() && !OpenData())
    EscribeBitacora(BitacoraEvento({"Seleccionar Planes", "Error al abrir la tabla PlanAsistenciaMaestro"}));
}

bool TfrmSeleccionarPlanes::OpenData() {
  std::vector<PlanGuardado> rows;
  const bool ok = Lectura(state_, "Seleccionar Planes", "Error al leer la tabla PlanAsistenciaMaestro",
                          [&] { rows = LeePlanes(state_.Session()); });
  // The columns are added even after a failed read, which leaves an empty list with its headings.
  // gcPlanesDblClick finds the key by the caption "Clave Plan", so the two texts must stay the
  // same.
  gcPlanes->AddColumn({"ClavePlan", "Clave Plan", 80, true, false, ui::ColumnKind::Number, ui::Alignment::Centre});
  gcPlanes->AddColumn(
      {"DescripcionPlan", "Descripción", 220, true, false, ui::ColumnKind::Text, ui::Alignment::Centre});
  gcPlanes->AddColumn(
      {"Fecha", "Fecha de Modificación", 120, true, false, ui::ColumnKind::Date, ui::Alignment::Centre});
  for (const PlanGuardado& p : rows) gcPlanes->AddRow({N(p.ClavePlan), p.DescripcionPlan, ToUiDate(p.Fecha)});
  gcPlanes->FitColumns();
  if (gcPlanes->RowCount() > 0) gcPlanes->SetFocusedRow(0);
  return ok;
}

void TfrmSeleccionarPlanes::gcPlanesDblClick() {
  const int row = gcPlanes->FocusedRow();
  if (row < 0) return;
  const int clave = static_cast<int>(ui::ValueToInt(gcPlanes->Cell(row, gcPlanes->ColumnByCaption("Clave Plan"))));
  // The frame is preferred when the opener set both pointers.
  ui::Form* opener = ptr_Frame ? ptr_Frame : ptr_Form;
  if (Opcion == "PlanAsistencia") {
    // An opener that is null or of another type makes the cast give null; nothing is loaded then
    // and the picker just closes.
    if (auto* w = dynamic_cast<TfraPlanAsistencia*>(opener)) w->TraePlan(clave);
  } else if (Opcion == "Expedientes" || Opcion == "HerramientasEmpleados" || Opcion == "FiltrarEmpleados") {
    // These windows are reached through the RecibePlan interface, so the picker need not know
    // their classes.
    if (auto* w = dynamic_cast<RecibePlan*>(opener)) w->TraePlan(clave);
  }
  Close();
}

}  // namespace marvek
