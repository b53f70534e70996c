/*
 * Lists the vacation rules and hands the key of the double-clicked one to the window that opened
 * the list. The constructor connects and loads the grid at once, so the rules are there when the
 * window appears; the opener has to be registered in the contract before the double click.
 */
#include "SeleccionarReglas.h"

#include "Bitacora.h"
#include "ListColumns.h"
#include "MainState.h"
#include "SqlCommand.h"

namespace marvek::employees {
namespace {

using Chain = employees::PickerContract<int>::Chain;

// Four opener names share one action, TraeRegla with the chosen key. The chain is static because
// the contract keeps only a reference to it.
const Chain& RuleChain() {
  using employees::Calls;
  using employees::TraeReglaOpener;
  static const Chain chain = {Calls<int>("ReglasVacacionales", &TraeReglaOpener::TraeRegla),
                              Calls<int>("AsignarReglasDeVacaciones", &TraeReglaOpener::TraeRegla),
                              Calls<int>("Expedientes", &TraeReglaOpener::TraeRegla),
                              Calls<int>("HerramientasEmpleados", &TraeReglaOpener::TraeRegla)};
  return chain;
}

}  // namespace

TfrmSeleccionarReglas::TfrmSeleccionarReglas(MainState& state)
    : ui::Form("TfrmSeleccionarReglas"), state_(state), contract_(RuleChain()) {
  SetCaption("Seleccionar Reglas de Vacaciones");
  gcReglas = Add<ui::Grid>("gcReglas");
  gcReglas->SetStretch(true);
  employees::SetListColumns(*gcReglas, {{"ClaveRegla", "Clave Regla"},
                                        {"DescripcionRegla", "Descripción"},
                                        {"Fecha", "Fecha de Modificación"}});
  SetWidth(560);
  SetHeight(380);
  gcReglas->OnDblClick = [this] { gcReglasDblClick(); };
  ui::AddPickHint(*this);
  // Connecting comes first because OpenData reads through the session. OpenData's own result is
  // not needed here: after a failure the window still opens, without rows.
  state_.ConnectDB();
  OpenData();
}

// Clears the grid before reading, so a failed query leaves no old rules on display; the error is
// logged and false returned.
bool TfrmSeleccionarReglas::OpenData() {
  gcReglas->ClearRows();
  try {
    employees::SqlCommand query(
        "Select ClaveRegla, DescripcionRegla, Fecha From ReglaVacacionalMaestro Order By ClaveRegla");
    for (const employees::DbRow& row : query.Rows(state_.Session())) gcReglas->AddRow(row);
    gcReglas->FitColumns();
    return true;
  } catch (const std::exception& e) {
    RegistraError("Seleccionar Reglas de Vacaciones", "Error al leer la tabla ReglaVacacionalMaestro", e.what());
    return false;
  }
}

void TfrmSeleccionarReglas::gcReglasDblClick() {
  const int row = gcReglas->FocusedRow();
  if (row < 0) return;
  // Cell 0 is ClaveRegla, the first column of the SELECT, so that order has to be kept. The window
  // closes unless the hand-back asks for another choice.
  if (contract_.HandBack(static_cast<int>(ui::ValueToInt(gcReglas->Cell(row, 0))))) Close();
}

}  // namespace marvek::employees
