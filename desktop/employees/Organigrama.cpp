/*
 * Draws the departments as an organisation chart, with one query for the roots and one more for
 * each drawn department, and exports the chart as a bitmap. The first show and the refresh button
 * both go through NodosPadre, which empties the chart, reads the roots and has NodosHijo walk down
 * recursively from each. The set of claimed keys ends the walk, and a second list maps box numbers
 * back to department keys; both are cleared together with the chart and must stay in step with it.
 * Failed reads are only logged, while a failed export is also shown to the operator.
 */
#include "Organigrama.h"

#include "AppPath.h"
#include "Bitacora.h"
#include "ChartPainter.h"
#include "GuiApplication.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "ProgramImages.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::employees {

namespace {

constexpr const char* kModulo = "Organigrama";
// Departments with this Jerarquia become the roots. Among the others, 0 hangs the box under its
// parent and a different value puts it beside the parent.
constexpr int kJerarquiaMasAlta = 2;
constexpr int kDependiente = 0;

struct Departamento {
  int clave = 0;
  std::string descripcion;
  int jerarquia = 0;
  ui::Colour fondo;
  std::string titular;
};

// The condition goes straight into the SQL text, so it has to be a fixed string containing :Valor,
// which the second argument fills. Columns are read by position, so a change to the select list
// means changing the indexes too. A failed read throws, and both callers catch it.
std::vector<Departamento> Lee(MainState& state, const std::string& where, int value) {
  SqlCommand query(
      "Select D.ClaveDepartamento, D.DescripcionDepartamento, D.Jerarquia, D.Jerarquia, D.ClavePadre, D.Red, D.Green, "
      "D.Blue, D.Titular, Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
      "Coalesce(E.ApellidoMaterno, '') As Nombre From Departamentos D Left Outer Join Empleados E On "
      "(E.ClaveEmpleado = D.Titular) Where " +
      where + " Order By D.ClaveDepartamento");
  query.Bind("Valor", value);
  std::vector<Departamento> out;
  for (const DbRow& r : query.Rows(state.Session())) {
    auto number = [&](std::size_t i) { return static_cast<int>(ui::ValueToInt(r[i])); };
    // A department without a head shows no name.
    std::string titular = ui::ValueText(r[9]);
    // With no matching employee the Coalesce calls leave just the two joining spaces, which only
    // Trim turns into an empty text.
    if (Trim(titular).empty()) titular.clear();
    out.push_back({number(0), ui::ValueText(r[1]), number(2),
                   ui::Colour{static_cast<std::uint8_t>(number(5)), static_cast<std::uint8_t>(number(6)),
                              static_cast<std::uint8_t>(number(7))},
                   titular});
  }
  return out;
}

void RegistraFalla(const std::exception& e) {
  EscribeBitacora(BitacoraStamp() + "|Organigrama|Error al leer la tabla|Error: |" + e.what());
}

}  // namespace

TfrmOrganigrama::TfrmOrganigrama(MainState& state) : ui::Form("TfrmOrganigrama"), state_(state) {
  SetCaption("Organigrama");
  SetWidth(900);
  SetHeight(620);
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* top = Add<ui::Panel>("pnlBarra", ui::Layout::Row);
  btnRefresh = top->Add<ui::Button>("btnRefresh");
  btnRefresh->SetImageIndex(imagen::kReproceso);
  btnZoom = top->Add<ui::Button>("btnZoom", "Zoom");
  btnZoom->SetHint("Zoom");
  btnRotate = top->Add<ui::Button>("btnRotate", "Rotar");
  btnRotate->SetHint("Rotar");
  btnExport = top->Add<ui::Button>("btnExport");
  btnExport->SetImageIndex(imagen::kPropagar);
  btnExport->SetHint("Exportar a BMP");
  dxOrgChart = Add<ui::OrgChart>("dxOrgChart");
  dxOrgChart->SetStretch(true);
  dxOrgChart->SetDefaultSize(100, 80);
  dxOrgChart->SetZoom(true);
  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  btnZoom->OnClick = [this] { btnZoomClick(); };
  btnRotate->OnClick = [this] { btnRotateClick(); };
  btnExport->OnClick = [this] { btnExportClick(); };
  // An empty white area tells the operator nothing: the chart is drawn when the window first shows.
  OnShow = [this] {
    // The flag is set before drawing, so a first drawing that fails or finds no roots is not
    // repeated on a later show; btnRefresh does that.
    if (dibujado_) return;
    dibujado_ = true;
    NodosPadre();
  };
}

void TfrmOrganigrama::btnRefreshClick() { NodosPadre(); }

// The index is the order in which boxes were added, starting at 0, so this relies on the chart
// numbering its boxes the same way. A number outside the list throws std::out_of_range.
int TfrmOrganigrama::DepartamentoDe(int box) const { return departamentoDe_.at(box); }

void TfrmOrganigrama::NodosPadre() {
  dxOrgChart->Clear();
  dibujados_.clear();
  departamentoDe_.clear();
  std::vector<Departamento> raices;
  try {
    raices = Lee(state_, "D.Jerarquia = :Valor", kJerarquiaMasAlta);
  } catch (const std::exception& e) {
    RegistraFalla(e);
    return;
  }
  if (raices.empty()) {
    ui::ShowMessage("No hay departamentos con \"Más alta jerarquía\"");
    return;
  }
  // The roots are drawn as roots only, even when they name a parent.
  for (const Departamento& d : raices) dibujados_.insert(d.clave);
  // All root keys are claimed before the first walk starts. With roots 1 and 5, where 5 names 1 as
  // its parent, the walk from 1 finds 5 already in the set and skips it.
  for (const Departamento& d : raices) {
    const int box = dxOrgChart->AddRoot({d.descripcion + "\n\r\n\r" + d.titular, ui::BoxShape::RoundRect, 180, 0, d.fondo});
    departamentoDe_.push_back(d.clave);
    NodosHijo(d.clave, box);
  }
  dxOrgChart->FullExpand();
}

void TfrmOrganigrama::NodosHijo(int clave, int box) {
  std::vector<Departamento> hijos;
  try {
    hijos = Lee(state_, "D.ClavePadre = :Valor", clave);
  } catch (const std::exception& e) {
    // Only this branch stops: boxes already drawn stay, and the caller goes on with its next
    // department.
    RegistraFalla(e);
    return;
  }
  for (const Departamento& d : hijos) {
    // A department already drawn closes a cycle of parents (or is a root).
    if (!dibujados_.insert(d.clave).second) continue;
    const ui::ChartBox caja{Trim(d.descripcion) + "\n\r\n\r" + Trim(d.titular), ui::BoxShape::Rectangle, 160,
                            d.jerarquia != kDependiente ? 60 : 0, d.fondo};
    const int nueva = d.jerarquia == kDependiente ? dxOrgChart->AddChild(box, caja) : dxOrgChart->InsertAfter(box, caja);
    // The key is recorded before going deeper; after the recursive call it would land behind its
    // descendants' keys and no longer match its box number.
    departamentoDe_.push_back(d.clave);
    NodosHijo(d.clave, nueva);
  }
}

void TfrmOrganigrama::btnZoomClick() { dxOrgChart->SetZoom(!dxOrgChart->Zoom()); }

void TfrmOrganigrama::btnRotateClick() { dxOrgChart->SetRotated(!dxOrgChart->Rotated()); }

void TfrmOrganigrama::btnExportClick() {
  const std::string folder = EnsureAppFolder("Exportaciones");
  const auto chosen = ui::SaveFileDialog("Marvek 3 - Organigarma", {{" ", {"*.bmp"}}}, folder, "Organigrama.bmp");
  if (!chosen || Trim(*chosen).empty()) {
    ui::ShowMessage("Seleccione un Nombre de Archivo");
    return;
  }
  std::string path = *chosen;
  const std::size_t slash = path.find_last_of('/');
  // Only a dot after the last slash counts as an extension: "/datos.v2/plano" becomes
  // "/datos.v2/plano.bmp", while "plano.png" stays as it is.
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".bmp";
  report::EnsureGuiApplication();
  if (!ui::qt::SaveOrgChartBitmap(*dxOrgChart, path)) {
    // A file that cannot be written is told, not passed off as saved.
    RegistraError(kModulo, "Error al exportar el Organigrama", path);
    ErrorBox("Error al exportar el Organigrama: " + path);
    return;
  }
  ui::OpenDocument(path);
}

}  // namespace marvek::employees
