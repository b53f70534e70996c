/*
 * Lets the user generate, list and delete the payroll periods of one year and type. The type, the
 * year and the option boxes decide which rule computes the periods, and generating replaces the
 * stored ones in a transaction. Both buttons reload the grid before reporting, so the list behind
 * the message shows what is stored. The bEditing flag keeps the change handlers from reading while
 * defaults are being set.
 */
#include "Periodos.h"

#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PeriodosTabla.h"

namespace marvek {

TfraPeriodos::TfraPeriodos(MainState& state) : ui::Form("TfraPeriodos"), state_(state) {
  SetCaption("Definir Periodos");
  SetDefaultCloseAction(ui::CloseAction::Free);
  auto* pnlOpciones = Add<ui::Panel>("pnlOpciones", ui::Layout::Row);
  pnlOpciones->Add<ui::Label>("lblTipo", "Tipo ");
  cbTipoPeriodo = pnlOpciones->Add<ui::ComboBox>("cbTipoPeriodo", TiposPeriodo());
  pnlOpciones->Add<ui::Label>("lblYear", "Año ");
  seYear = pnlOpciones->Add<ui::NumberEdit>("seYear");
  seYear->SetRange(1900, 9999);
  gbSemanal = Add<ui::GroupBox>("gbSemanal", "Semanal", ui::Layout::Row);
  gbSemanal->Add<ui::Label>("lblIniciarEn", "Iniciar en ");
  cbIniciarEn = gbSemanal->Add<ui::ComboBox>(
      "cbIniciarEn",
      std::vector<std::string>{"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"});
  gbCatorcenal = Add<ui::GroupBox>("gbCatorcenal", "Catorcenal", ui::Layout::Row);
  gbCatorcenal->Add<ui::Label>("lblIniciarCatorcenal", "Iniciar el día ");
  dtCatorcenal = gbCatorcenal->Add<ui::DateEdit>("dtCatorcenal");
  gbEspecial = Add<ui::GroupBox>("gbEspecial", "Especial", ui::Layout::Row);
  gbEspecial->Add<ui::Label>("lblIniciarEspecial", "Iniciar el día ");
  dtEspecial = gbEspecial->Add<ui::DateEdit>("dtEspecial");
  gbEspecial->Add<ui::Label>("lblDias", "Días");
  seDias = gbEspecial->Add<ui::NumberEdit>("seDias", 5);
  // A special period lasts from 3 to 365 days and starts out at 5.
  seDias->SetRange(3, 365);
  auto* pnlBotones = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  btnGenerar = pnlBotones->Add<ui::Button>("btnGenerar", "Generar Períodos");
  btnSuprimir = pnlBotones->Add<ui::Button>("btnSuprimir", "Suprime los días seleccionados");
  gcPeriodos = Add<ui::Grid>("gcPeriodos");
  gcPeriodos->SetStretch(true);
  CreaColumnasPeriodos(*gcPeriodos);

  cbTipoPeriodo->OnChange = [this] { cbTipoPeriodoChange(); };
  seYear->OnChange = [this] {
    if (!bEditing) OpenData();
  };
  btnGenerar->OnClick = [this] { btnGenerarClick(); };
  btnSuprimir->OnClick = [this] { btnSuprimirClick(); };
  // Must come last, as it uses the controls and handlers created above.
  FormCreate();
}

// Sets the defaults with reading held back, then calls the type handler once, which shows the
// right option box and does the single first load.
void TfraPeriodos::FormCreate() {
  bEditing = true;
  const DateTime today = Today();
  cbTipoPeriodo->SetItemIndex(0);
  seYear->SetValue(today.Year());
  cbIniciarEn->SetItemIndex(0);
  // Both start dates begin at 1 January of the current year and do not follow later changes of
  // seYear.
  dtCatorcenal->SetDate({today.Year(), 1, 1});
  dtEspecial->SetDate({today.Year(), 1, 1});
  bEditing = false;
  cbTipoPeriodoChange();
}

// Only weekly, fourteen-day and special periods have options, so for fortnightly and monthly all
// three boxes are hidden. The comparison relies on the combo's item order matching the kPeriod
// constants.
void TfraPeriodos::cbTipoPeriodoChange() {
  const int tipo = cbTipoPeriodo->ItemIndex();
  gbSemanal->SetVisible(tipo == kPeriodWeekly);
  gbCatorcenal->SetVisible(tipo == kPeriodFourteenDays);
  gbEspecial->SetVisible(tipo == kPeriodSpecial);
  if (!bEditing) OpenData();
}

// Returns false without a connection, leaving the grid as it was. If the read fails, the grid is
// filled from an empty vector and the result is false as well.
bool TfraPeriodos::OpenData() {
  if (!state_.ConnectDB()) return false;
  std::vector<PeriodoFila> rows;
  const bool ok = Lectura(state_, "Periodos", "Error al leer la tabla", [&] {
    rows = LeePeriodos(state_.Session(), static_cast<int>(seYear->IntValue()), cbTipoPeriodo->ItemIndex());
  });
  LlenaPeriodos(*gcPeriodos, rows);
  if (gcPeriodos->RowCount() > 0) gcPeriodos->SetFocusedRow(0);
  return ok;
}

// Computes from the current editor values without touching the database. An index that matches no
// type, such as -1 for no selection, gives an empty list.
std::vector<PayrollPeriod> TfraPeriodos::PeriodosElegidos() const {
  const int year = static_cast<int>(seYear->IntValue());
  switch (cbTipoPeriodo->ItemIndex()) {
    case kPeriodWeekly:
      // The combo counts from 0 and the rule from 1, so Lunes passes 1 and Domingo passes 7.
      return WeeklyPeriods(year, cbIniciarEn->ItemIndex() + 1);
    case kPeriodFortnightly:
      return FortnightlyPeriods(year);
    case kPeriodMonthly:
      return MonthlyPeriods(year);
    case kPeriodFourteenDays:
      // The same rule as for special periods, with the length fixed at 14 days.
      return DayPeriods(year, FromUiDate(dtCatorcenal->Date()), 14);
    case kPeriodSpecial:
      return DayPeriods(year, FromUiDate(dtEspecial->Date()), static_cast<int>(seDias->IntValue()));
  }
  return {};
}

// Year and type are read once, so the deletion, the new rows and the log entry refer to the same
// selection.
void TfraPeriodos::btnGenerarClick() {
  if (!state_.ConnectDB()) return;
  const int year = static_cast<int>(seYear->IntValue());
  const int tipo = cbTipoPeriodo->ItemIndex();
  int firstId = 0;
  bool ok = Lectura(state_, "Periodos", "Error al leer la tabla Periodos",
                    [&] { firstId = SiguienteIdPeriodo(state_.Session()); });
  // The short circuit matters: if the next id could not be read, firstId is still 0 and the
  // replacement must not start.
  ok = ok && EnTransaccion(state_.Session(), "Registro Manual", "Error actualizar la asistencia",
                           [&] { ReemplazaPeriodos(state_.Session(), year, tipo, firstId, PeriodosElegidos()); });
  OpenData();
  if (!ok) {
    // The periods stored before stay as they were; say so instead of reporting success.
    ErrorBox("No se generaron los periodos, consulte la bitácora");
    return;
  }
  // Logged only after the transaction succeeded.
  state_.RegBitacora(8, NombreTipoPeriodo(tipo) + ", Año: " + std::to_string(year));
  InfoBox("Se añadieron o modificaron los periodos del año seleccionado");
}

// The year and the type in the editors decide what is deleted; the focused row plays no part.
// Nothing happens without a confirmation and a connection.
void TfraPeriodos::btnSuprimirClick() {
  if (!AskYesNoNo("¿Desea los preriodos de todo el año?", ui::MessageKind::Information)) return;
  if (!state_.ConnectDB()) return;
  const int year = static_cast<int>(seYear->IntValue());
  const int tipo = cbTipoPeriodo->ItemIndex();
  const bool ok = EnTransaccion(state_.Session(), "Registro Manual", "Error suprimir los periodos",
                                [&] { SuprimePeriodos(state_.Session(), year, tipo); });
  // Reloads after a failure too, so the grid shows the stored periods in either case.
  OpenData();
  if (ok)
    InfoBox("Se suprimieron los periodos del año seleccionado");
  else
    ErrorBox("No se suprimieron los periodos, consulte la bitácora");
}

}  // namespace marvek
