#include "AsignarReglasDeVacaciones.h"

#include "Bitacora.h"
#include "ConfirmedKey.h"
#include "EmployeeList.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "MainStatus.h"
#include "MainState.h"
#include "SeleccionarReglas.h"
#include "SqlCommand.h"

namespace marvek::admin {
namespace {

constexpr const char* kTitle = "Marvek";
constexpr int kSelColumn = 0;
constexpr int kKeyColumn = 1;

}  // namespace

TfrmAsignarReglasDeVacaciones::TfrmAsignarReglasDeVacaciones(MainState& state)
    : ui::Form("TfrmAsignarReglasDeVacaciones"), state_(state) {
  SetCaption("Asignar Reglas de Vacaciones");
  SetDefaultCloseAction(ui::CloseAction::Free);
  ui::Panel* rule = Add<ui::Panel>("pnlRegla", ui::Layout::Row);
  rule->Add<ui::Label>("lblReglaTitulo", "Regla: ");
  edClaveRegla = rule->Add<ui::NumberEdit>("edClaveRegla");
  edClaveRegla->SetWidth(80);
  btnBuscaRegla = rule->Add<ui::Button>("btnBuscaRegla", "...");
  btnBuscaRegla->SetHint("Seleccionar Reglas de Vacaciones");
  lblClaveRegla = rule->Add<ui::Label>("lblClaveRegla");
  lblClaveRegla->SetWidth(50);
  lblDescripcionRegla = rule->Add<ui::Label>("lblDescripcionRegla");
  lblDescripcionRegla->SetStretch(true);
  btnAplicaRegla = rule->Add<ui::Button>("btnAplicaRegla", "Asignar");
  btnAplicaRegla->SetHint("Asignar Regla de Vacaciones");
  ui::Panel* filters = Add<ui::Panel>("pnlFiltros", ui::Layout::Row);
  cxSel = filters->Add<ui::CheckBox>("cxSel", "Sel");
  btnFiltrarEmpleado = filters->Add<ui::Button>("btnFiltrarEmpleado", "Buscar Empleado");
  btnFiltrarUbicacion = filters->Add<ui::Button>("btnFiltrarUbicacion", "Filtrar");
  btnFiltrarUbicacion->SetHint("Filtrar Empleados por...");
  btnRefresh = filters->Add<ui::Button>("btnRefresh", "Actualizar");
  gcRegistros = Add<ui::Grid>("gcRegistros");
  gcRegistros->SetStretch(true);
  employees::SetListColumns(*gcRegistros, EmployeeRuleColumns());
  gcRegistros->InsertColumn(kSelColumn, {"Sel", "Sel", 60, true, true, ui::ColumnKind::Tick});

  btnAplicaRegla->OnClick = [this] { btnAplicaReglaClick(); };
  btnBuscaRegla->OnClick = [this] { btnBuscaReglaClick(); };
  edClaveRegla->OnEnterKey = [this] { edClaveReglaKeyDown(); };
  btnFiltrarEmpleado->OnClick = [this] { btnFiltrarEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnRefresh->OnClick = [this] { btnRefreshClick(); };
  cxSel->OnChange = [this] { cxSelClick(); };
  FormCreate();
}

void TfrmAsignarReglasDeVacaciones::FormCreate() {
  lblClaveRegla->SetCaption("");
  lblDescripcionRegla->SetCaption("");
  Filter = {};
  fClaveEmpleado = 0;
  state_.ConnectDB();
}

void TfrmAsignarReglasDeVacaciones::SetStatus(const std::string& text) {
  status_ = text;
  ShowMainStatus(text);
}

bool TfrmAsignarReglasDeVacaciones::TraeRegla(int claveRegla) {
  try {
    employees::SqlCommand query("Select DescripcionRegla From ReglaVacacionalMaestro Where ClaveRegla = :Clave");
    query.Bind("Clave", claveRegla);
    const std::vector<employees::DbRow> rows = query.Rows(state_.Session());
    if (rows.empty()) {
      ui::MessageInformation("La Regla de Vacaciones no ha sido registrada", kTitle);
      return false;
    }
    lblClaveRegla->SetCaption(std::to_string(claveRegla));
    edClaveRegla->SetValue(claveRegla);
    lblDescripcionRegla->SetCaption("  " + ui::ValueText(rows.front().front()));
    return true;
  } catch (const std::exception& e) {
    RegistraError("Asignar Reglas de Vacaciones", "Error al leer las Reglas de Vacaciones", e.what());
    return false;
  }
}

bool TfrmAsignarReglasDeVacaciones::OpenDataEmpleados() {
  gcRegistros->ClearRows();
  try {
    for (employees::DbRow row : EmployeeRuleList(state_, Filter, fClaveEmpleado)) {
      row.insert(row.begin(), false);
      gcRegistros->AddRow(std::move(row));
    }
    return true;
  } catch (const std::exception& e) {
    RegistraError("Asignar Reglas de Vacaciones", "Error al leer la tabla Empleados", e.what());
    return false;
  }
}

bool TfrmAsignarReglasDeVacaciones::UpdateRegla(int claveEmpleado, int claveRegla) {
  try {
    employees::SqlCommand update("Update Empleados Set ClaveRegla = :Regla Where ClaveEmpleado = :Clave");
    update.Bind("Regla", claveRegla).Bind("Clave", claveEmpleado);
    update.Write(state_.Session());
    return true;
  } catch (const std::exception& e) {
    RegistraError("Asignar Reglas", "", e.what());
    return false;
  }
}

void TfrmAsignarReglasDeVacaciones::btnAplicaReglaClick() {
  const int rule = employees::KeyOfText(lblClaveRegla->Caption());
  if (rule == 0) return ui::MessageInformation("Seleccione una Regla de Vacaciones", kTitle);
  const int count = gcRegistros->RowCount();
  for (int r = 0; r < count; ++r) {
    if (ui::ValueToInt(gcRegistros->Cell(r, kSelColumn)) == 0) continue;
    SetStatus("Aplicando Regla al registro: " + std::to_string(r) + " de " + std::to_string(count));
    ui::ProcessMessages();
    UpdateRegla(static_cast<int>(ui::ValueToInt(gcRegistros->Cell(r, kKeyColumn))), rule);
  }
  SetStatus("Fin del Proceso");
  state_.RegBitacora(21, "");
}

void TfrmAsignarReglasDeVacaciones::edClaveReglaKeyDown() { TraeRegla(static_cast<int>(edClaveRegla->IntValue())); }

void TfrmAsignarReglasDeVacaciones::btnBuscaReglaClick() {
  employees::OpenPicker(std::make_unique<employees::TfrmSeleccionarReglas>(state_), "AsignarReglasDeVacaciones", *this,
                        btnBuscaRegla);
}

void TfrmAsignarReglasDeVacaciones::btnFiltrarEmpleadoClick() {
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "AsignarReglasDeVacaciones",
                        *this);
  if (state_.ConnectDB()) OpenDataEmpleados();
}

void TfrmAsignarReglasDeVacaciones::btnFiltrarUbicacionClick() {
  fClaveEmpleado = 0;
  employees::FiltrarEmpleados(state_, "AsignarReglasDeVacaciones", *this, btnFiltrarUbicacion);
  if (state_.ConnectDB()) OpenDataEmpleados();
}

void TfrmAsignarReglasDeVacaciones::btnRefreshClick() {
  if (state_.ConnectDB()) OpenDataEmpleados();
}

void TfrmAsignarReglasDeVacaciones::cxSelClick() {
  for (int r = 0; r < gcRegistros->RowCount(); ++r) gcRegistros->SetCell(r, kSelColumn, cxSel->Checked());
}

}  // namespace marvek::admin
