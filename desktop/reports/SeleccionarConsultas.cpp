/*
 * Lets the operator search the saved queries by description and pick one. The constructor builds
 * the controls, connects them and runs a first search; a double click then passes the key of the
 * focused row to the contract, which was given the opener's TraeConsulta at construction.
 */
#include "SeleccionarConsultas.h"

#include "Bitacora.h"
#include "MainState.h"
#include "SqlCommand.h"

namespace marvek::reports {
namespace {

using Chain = employees::PickerContract<int>::Chain;

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const Chain& ConsultaChain() {
  static const Chain chain = {employees::Calls<int>("ConsultasPersonalizadas", &TraeConsultaOpener::TraeConsulta)};
  return chain;
}

}  // namespace

TfrmSeleccionarConsultas::TfrmSeleccionarConsultas(MainState& state)
    : ui::Form("TfrmSeleccionarConsultas"), state_(state), contract_(ConsultaChain()) {
  SetCaption("Seleccionar Consultas");
  auto* top = Add<ui::Panel>("pnlBuscar", ui::Layout::Row);
  top->Add<ui::Label>("lblDescripcion", "Descripción");
  edDescripcionConsulta = top->Add<ui::Edit>("edDescripcionConsulta");
  edDescripcionConsulta->SetStretch(true);
  bbBuscar = top->Add<ui::Button>("bbBuscar");
  bbBuscar->SetHint("Ejecutar Consulta");
  cxViewConsultas = Add<ui::Grid>("cxViewConsultas");
  cxViewConsultas->SetStretch(true);
  // The columns stand in the order of the fields in the Select, since whole rows are added to the
  // grid; the key must stay first because the double click reads cell 0.
  for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
           {"Clave", "Clave"}, {"Descripcion", "Descrípción"}, {"Archivo", "Archivo"}}) {
    ui::Column c;
    c.name = name;
    c.caption = caption;
    cxViewConsultas->AddColumn(c);
  }
  SetWidth(620);
  SetHeight(400);
  bbBuscar->OnClick = [this] { bbBuscarClick(); };
  edDescripcionConsulta->OnEnterKey = [this] { bbBuscarClick(); };
  cxViewConsultas->OnDblClick = [this] { cxViewConsultasDblClick(); };
  ui::AddPickHint(*this);
  // Runs last, once the grid exists. With the search box empty the pattern is "%%", which lists
  // every query that has a description.
  bbBuscarClick();
}

bool TfrmSeleccionarConsultas::bbBuscarClick() {
  cxViewConsultas->ClearRows();
  try {
    employees::SqlCommand query(
        "Select ClaveConsulta, DescripcionConsulta, ReportFile From Consultas Where Upper(DescripcionConsulta) Like "
        "Upper(:Descripcion) Order By ClaveConsulta");
    // Typing "nom" searches for "%nom%" in either case; a % or _ typed by the operator acts as a
    // wildcard.
    query.Bind("Descripcion", "%" + edDescripcionConsulta->Text() + "%");
    for (const employees::DbRow& row : query.Rows(state_.Session())) cxViewConsultas->AddRow(row);
    cxViewConsultas->FitColumns();
    if (cxViewConsultas->RowCount() > 0) cxViewConsultas->SetFocusedRow(0);
    return true;
  } catch (const std::exception& e) {
    RegistraError("Seleccionar Consultas", "Error al leer la tabla Consultas", e.what());
    return false;
  }
}

void TfrmSeleccionarConsultas::cxViewConsultasDblClick() {
  const int row = cxViewConsultas->FocusedRow();
  if (row < 0) return;
  // The window closes only when the contract accepts the key; otherwise it stays open for another
  // choice.
  if (contract_.HandBack(static_cast<int>(ui::ValueToInt(cxViewConsultas->Cell(row, 0))))) Close();
}

}  // namespace marvek::reports
