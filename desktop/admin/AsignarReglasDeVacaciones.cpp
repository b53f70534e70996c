#include "AsignarReglasDeVacaciones.h"

#include "Bitacora.h"
#include "ConfirmedKey.h"
#include "EmployeeList.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "ListColumns.h"
#include "MainMarvek.h"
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
  employees::SetListColumns(*gcRegistros, {{"ClaveEmpleado", "Clave"},
                                           {"Nombre", "Nombre"},
                                           {"ClaveRegla", "Regla"},
                                           {"DescripcionRegla", "Descripción Regla"},
                                           {"ClaveDepartamento", "Departamento"},
                                           {"DescripcionDepartamento", "Descripción Departamento"},
                                           {"ClavePuesto", "Puesto"},
                                           {"DescripcionPuesto", "Descripción Puesto"},
                                           {"ClaveSucursal", "Sucursal"},
                                           {"DescripcionSucursal", "Descripción Sucursal"},
                                           {"ClaveCentroDeCosto", "Centro de Costo"},
                                           {"DescripcionCentroDeCosto", "Descripción Centro de Costo"},
                                           {"ClavePlan", "Plan"},
                                           {"DescripcionPlan", "Descripción Plan"},
                                           {"RFC", "RFC"},
                                           {"CURP", "CURP"},
                                           {"Referencia", "Referencia"}});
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
  if (TfrmMainMarvek* main = TfrmMainMarvek::Instance()) main->dxStatusBar->SetPanelText(0, text);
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
    employees::SqlCommand query(
        "Select E.ClaveEmpleado, Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
        "Coalesce(E.ApellidoMaterno, ''), E.ClaveRegla, R.DescripcionRegla, E.ClaveDepartamento, "
        "D.DescripcionDepartamento, E.ClavePuesto, P.DescripcionPuesto, E.ClaveSucursal, S.DescripcionSucursal, "
        "E.ClaveCentroDeCosto, C.DescripcionCentroDeCosto, E.ClavePlan, PL.DescripcionPlan, E.RFC, E.CURP, "
        "E.Referencia From Empleados E "
        "Left Join ReglaVacacionalMaestro R On (R.ClaveRegla = E.ClaveRegla) "
        "Left Join Departamentos D On (D.ClaveDepartamento = E.ClaveDepartamento) "
        "Left Join Puestos P On (P.ClavePuesto = E.ClavePuesto) "
        "Left Join Sucursales S On (S.ClaveSucursal = E.ClaveSucursal) "
        "Left Join CentrosDeCosto C On (C.ClaveCentroDeCosto = E.ClaveCentroDeCosto) "
        "Left Join PlanAsistenciaMaestro PL On (PL.ClavePlan = E.ClavePlan) Where 1 = 1");
    AddEmployeeFilter(query, Filter, fClaveEmpleado, state_, "E");
    query << " Order By E.ClaveEmpleado";
    for (employees::DbRow row : query.Rows(state_.Session())) {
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
  employees::OpenPicker(std::make_unique<TfrmSeleccionarReglas>(state_), "AsignarReglasDeVacaciones", *this,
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
