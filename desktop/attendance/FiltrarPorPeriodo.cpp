/*
 * Lists the stored payroll periods of one type and year and hands the chosen one to the opener.
 * Showing the form connects, reads the rows into the grid and focuses the period around gFecha.
 * From then on a change of type or year repeats the read. A double click takes the dates and
 * number from the focused row and writes as much of them as Opcion allows.
 */
#include "FiltrarPorPeriodo.h"

#include <set>

#include "Clock.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PeriodosTabla.h"

namespace marvek {

TfrmFiltrarPorPeriodo::TfrmFiltrarPorPeriodo(MainState& state) : ui::Form("TfrmFiltrarPorPeriodo"), state_(state) {
  SetCaption("Seleccionar Periodo");
  SetWidth(420);
  SetHeight(460);
  SetPlacement(ui::Placement::CentreScreen);
  auto* pnlOpciones = Add<ui::Panel>("pnlOpciones", ui::Layout::Row);
  pnlOpciones->Add<ui::Label>("lblTipo", "Tipo ");
  cbTipoPeriodo = pnlOpciones->Add<ui::ComboBox>("cbTipoPeriodo", TiposPeriodo());
  pnlOpciones->Add<ui::Label>("lblYear", "Año ");
  seYear = pnlOpciones->Add<ui::NumberEdit>("seYear", Today().Year());
  seYear->SetRange(1900, 9999);
  gcPeriodos = Add<ui::Grid>("gcPeriodos");
  gcPeriodos->SetStretch(true);
  CreaColumnasPeriodos(*gcPeriodos);
  // Set before the handlers are attached; an opener may still replace the type, the year and
  // gFecha until the form is shown.
  cbTipoPeriodo->SetItemIndex(0);
  gFecha = Today();

  // The type and the year reload the list only after the first load.
  cbTipoPeriodo->OnChange = [this] {
    if (loaded_) OpenData();
  };
  seYear->OnChange = [this] {
    if (loaded_) OpenData();
  };
  gcPeriodos->OnDblClick = [this] { gcPeriodosDblClick(); };
  ui::AddPickHint(*this);
  OnShow = [this] { FormShow(); };
}

void TfrmFiltrarPorPeriodo::FormShow() {
  if (state_.ConnectDB()) OpenData();
  // Set after the first load, so values the opener assigns before showing cause no read of their
  // own.
  loaded_ = true;
}

void TfrmFiltrarPorPeriodo::OpenData() {
  std::vector<PeriodoFila> rows;
  Lectura(state_, "Periodos", "Error al leer la tabla", [&] {
    rows = LeePeriodos(state_.Session(), static_cast<int>(seYear->IntValue()), cbTipoPeriodo->ItemIndex());
  });
  LlenaPeriodos(*gcPeriodos, rows);
  FocoEnFecha();
}

// Both ends of a period count as inside it. With periods 1 to 15 and 16 to 31, day 16 focuses the
// second. A day that no row covers falls back to the last row, and an empty grid is left without
// focus.
void TfrmFiltrarPorPeriodo::FocoEnFecha() {
  const int n = gcPeriodos->RowCount();
  if (n == 0) return;
  const ui::Date day = ToUiDate(gFecha);
  for (int row = 0; row < n; ++row) {
    const auto& ini = std::get<ui::Date>(gcPeriodos->Cell(row, 1));
    const auto& fin = std::get<ui::Date>(gcPeriodos->Cell(row, 2));
    if (ini <= day && day <= fin) {
      gcPeriodos->SetFocusedRow(row);
      return;
    }
  }
  gcPeriodos->SetFocusedRow(n - 1);
}

// Compares names exactly, including case. A new opener must be added here, otherwise its double
// click only closes the picker.
TfrmFiltrarPorPeriodo::Escritura TfrmFiltrarPorPeriodo::EscrituraDe(const std::string& opcion) {
  static const std::set<std::string> todo{
      "ControlAsistencia",  "ReporteAsistencia",     "ReporteAsistenciaPorColumna", "ReportePuntualidad",
      "ReporteTiempoExtra", "ReporteTiempoLaborado", "ReporteDiasIncompletos",      "ReporteIncidencias",
      "ResumenPuntualidad", "ResumenTiempoExtra",    "ResumenTiempoLaborado",       "ResumenIncidencias"};
  if (todo.count(opcion)) return Escritura::Todo;
  if (opcion == "NOI" || opcion == "iNominas") return Escritura::Fechas;
  return Escritura::Nada;
}

void TfrmFiltrarPorPeriodo::gcPeriodosDblClick() {
  ui::Date ini, fin;
  int num = 0;
  if (const int row = gcPeriodos->FocusedRow(); row >= 0) {
    ini = std::get<ui::Date>(gcPeriodos->Cell(row, 1));
    fin = std::get<ui::Date>(gcPeriodos->Cell(row, 2));
    num = static_cast<int>(ui::ValueToInt(gcPeriodos->Cell(row, 0)));
  } else {
    // Without a focused row the choice is the seven days ending today, for example 4 to 10 March
    // on 10 March, with number 0.
    const DateTime now = Now();
    ini = ToUiDate(now.AddDays(-6));
    fin = ToUiDate(now);
  }
  // ptr_Frame wins when both are set. Each field is tested on its own, so an opener may leave out
  // those it lacks.
  PeriodoDestino* destino = ptr_Frame ? ptr_Frame : ptr_Form;
  const Escritura escritura = EscrituraDe(Opcion);
  if (destino && escritura != Escritura::Nada) {
    if (destino->dtFechaINI) destino->dtFechaINI->SetDate(ini);
    if (destino->dtFechaFIN) destino->dtFechaFIN->SetDate(fin);
    if (escritura == Escritura::Todo) {
      if (destino->lblPeriodo)
        destino->lblPeriodo->SetCaption("Período: " + std::to_string(num) + " " + cbTipoPeriodo->Text());
      if (destino->NumPeriodo) *destino->NumPeriodo = num;
    }
  }
  Close();
}

}  // namespace marvek
