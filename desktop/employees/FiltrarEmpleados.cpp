/*
 * Lets the operator edit an employee filter and writes it back into the window that asked for it.
 * FiltrarEmpleados builds the dialog, fills it from the opener's Filter and shows it under the
 * opener's name; on acceptance Values collects the fields, and the entry of Chain with that name
 * stores them. The five location keys pass through the Trae methods whether they are typed, picked
 * or filled in. For the pickers of those keys the dialog is itself an opener, under the name
 * "FiltrarEmpleados".
 */
#include "FiltrarEmpleados.h"

#include <memory>

#include "CataloguePickers.h"
#include "LocationLookup.h"
#include "MainState.h"
#include "PlanPickerBridge.h"

namespace marvek::employees {
namespace {

const char* const kModule = "Filtrar Empleados";

// Replaces the opener's whole Filter instead of merging it, so a field left blank in the dialog
// also clears the former value.
ChainEntry<EmployeeFilter> WritesFilter(const char* opcion) {
  return Entry<EmployeeFilterOpener, EmployeeFilter>(opcion, [](EmployeeFilterOpener& o, const EmployeeFilter& f) {
    o.Filter = f;
    return Reply::Accepted;
  });
}

}  // namespace

// The opener names that can receive the filter. They must match the opcion passed to
// FiltrarEmpleados, so a new window that uses this dialog needs its name in the list. Built once
// and shared by the dialogs.
const PickerContract<EmployeeFilter>::Chain& TfrmFiltrarEmpleados::Chain() {
  static const PickerContract<EmployeeFilter>::Chain chain = [] {
    PickerContract<EmployeeFilter>::Chain c;
    for (const char* opcion :
         {"RegistroManual", "ControlAsistencia", "ReporteEmpleados", "HVPropagar", "PropagarMarvekPersonal",
          "PropagarMarvekGrupo", "ReporteEmpleadosAbreviado", "ReporteAsistencia", "ReporteAsistenciaPorColumna",
          "ReportePuntualidad", "ReporteTiempoExtra", "ReporteTiempoLaborado", "ReporteDiasIncompletos",
          "ReporteAsistenciaDelDia", "ReporteIncidencias", "NOI", "iNominas", "HerramientasEmpleados",
          "AsignarGrupos", "Reproceso", "AplicarIncidencias", "AsignarReglasDeVacaciones", "Vacaciones",
          "ResumenTiempoExtra", "ResumenTiempoLaborado", "ResumenPuntualidad", "ResumenIncidencias",
          "AsignarZonasHorarias"})
      c.push_back(WritesFilter(opcion));
    return c;
  }();
  return chain;
}

// For these two openers the location groups are not filled from the filter. Values still reads the
// five groups, so acceptance replaces the opener's location keys with what the dialog holds at
// that moment.
bool TfrmFiltrarEmpleados::FillsLocationGroups(const std::string& opcion) {
  return opcion != "AsignarGrupos" && opcion != "AsignarZonasHorarias";
}

TfrmFiltrarEmpleados::TfrmFiltrarEmpleados(MainState& state)
    : ui::Form("TfrmFiltrarEmpleados"), state_(state), contract_(Chain()) {
  SetCaption("Filtrar Empleados por...");
  SetWidth(560);
  SetHeight(330);
  SetPlacement(ui::Placement::CentreMainForm);
  ui::Panel* range = Add<ui::Panel>("pnlRango", ui::Layout::Row);
  range->Add<ui::Label>("lblClaveEmpleadoINI", "Clave de:  ")->SetWidth(130);
  edClaveEmpleadoINI = range->Add<ui::NumberEdit>("edClaveEmpleadoINI");
  range->Add<ui::Label>("lblClaveEmpleadoFIN", "a");
  edClaveEmpleadoFIN = range->Add<ui::NumberEdit>("edClaveEmpleadoFIN");
  ui::Panel* status = Add<ui::Panel>("pnlStatus", ui::Layout::Row);
  status->Add<ui::Label>("lblStatus", "Estatus: ")->SetWidth(130);
  // The position in this list is the status value itself: Fill and Values exchange it directly
  // with fStatus, so "Baja Temporal" is 1 and "Baja" is 2. Reordering the texts would change the
  // meaning of the filter.
  cbStatus = status->Add<ui::ComboBox>("cbStatus", std::vector<std::string>{"Alta", "Baja Temporal", "Baja"});
  cbStatus->SetItemIndex(0);
  ui::Panel* name = Add<ui::Panel>("pnlNombre", ui::Layout::Row);
  name->Add<ui::Label>("lblNombre", "Nombre: ")->SetWidth(130);
  edNombre = name->Add<ui::Edit>("edNombre");
  edNombre->SetStretch(true);
  plan = AddConfirmedKeyGroup(*this, "Plan de Asistencia: ", "edClavePlan", "btnBuscaPlan",
                              "Seleccionar Plan de Asistencia", "lblClavePlan", "lblDescripcionPlan");
  departamento = AddConfirmedKeyGroup(*this, "Departamento: ", "edClaveDepartamento", "sbSeleccionaDepartamentos",
                                      "Seleccionar un Departamento", "lblClaveDepartamento",
                                      "lblDescripcionDepartamento");
  puesto = AddConfirmedKeyGroup(*this, "Puesto: ", "edClavePuesto", "sbSeleccionaPuestos", "Seleccionar un Puesto",
                                "lblClavePuesto", "lblDescripcionPuesto");
  sucursal = AddConfirmedKeyGroup(*this, "Sucursal: ", "edClaveSucursal", "sbSeleccionaSucursales",
                                  "Seleccionar una Sucursal", "lblClaveSucursal", "lblDescripcionSucursal");
  centroDeCosto = AddConfirmedKeyGroup(*this, "Centro de Costo: ", "edClaveCentroDeCosto",
                                       "sbSeleccionaCentrosDeCosto", "Seleccionar un Centro De Costo",
                                       "lblClaveCentroDeCosto", "lblDescripcionCentroDeCosto");
  ui::Panel* buttons = Add<ui::Panel>("pnlBotones", ui::Layout::Row);
  buttons->Add<ui::Panel>("pnlBotonesEspacio")->SetStretch(true);
  btnAceptar = buttons->Add<ui::Button>("btnAceptar", "Aceptar");
  btnAceptar->SetHint("Aplicar filtro");

  // Each range box has its own handler.
  edClaveEmpleadoINI->OnEnterKey = [this] { edClaveEmpleadoINIKeyDown(); };
  edClaveEmpleadoFIN->OnEnterKey = [this] { edClaveEmpleadoFINKeyDown(); };
  // A typed key goes to the same methods that Fill calls and that the pickers reach through the
  // opener interfaces, so a location is looked up in one way however it arrives.
  plan.OnLookup([this](int key) { return TraePlan(key); });
  departamento.OnLookup([this](int key) { return TraeDepartamento(key); });
  puesto.OnLookup([this](int key) { return TraePuesto(key); });
  sucursal.OnLookup([this](int key) { return TraeSucursal(key); });
  centroDeCosto.OnLookup([this](int key) { return TraeCentroDeCosto(key); });
  plan.sbSelecciona->OnClick = [this] { btnBuscaPlanClick(); };
  departamento.sbSelecciona->OnClick = [this] { sbSeleccionaDepartamentosClick(); };
  puesto.sbSelecciona->OnClick = [this] { sbSeleccionaPuestosClick(); };
  sucursal.sbSelecciona->OnClick = [this] { sbSeleccionaSucursalesClick(); };
  centroDeCosto.sbSelecciona->OnClick = [this] { sbSeleccionaCentrosDeCostoClick(); };
  btnAceptar->OnClick = [this] { btnAceptarClick(); };
  FormCreate();
}

TfrmFiltrarEmpleados::~TfrmFiltrarEmpleados() = default;

// Runs at the end of the constructor, so the connection is requested before Fill starts its
// lookups.
void TfrmFiltrarEmpleados::FormCreate() { state_.ConnectDB(); }

void TfrmFiltrarEmpleados::Fill(const EmployeeFilter& f, bool locationGroups) {
  edClaveEmpleadoINI->SetValue(f.fClaveEmpleadoINI);
  edClaveEmpleadoFIN->SetValue(f.fClaveEmpleadoFIN);
  cbStatus->SetItemIndex(f.fStatus);
  edNombre->SetText(f.fNombre);
  // The range, status and name are filled for any opener; what follows depends on
  // FillsLocationGroups.
  if (!locationGroups) return;
  // The keys are not simply put into the boxes: the lookup runs for each one, as it does for a
  // typed key.
  TraePlan(f.fClavePlan);
  TraeDepartamento(f.fClaveDepartamento);
  TraePuesto(f.fClavePuesto);
  TraeSucursal(f.fClaveSucursal);
  TraeCentroDeCosto(f.fClaveCentroDeCosto);
}

EmployeeFilter TfrmFiltrarEmpleados::Values() const {
  EmployeeFilter f;
  f.fClaveEmpleadoINI = static_cast<int>(edClaveEmpleadoINI->IntValue());
  f.fClaveEmpleadoFIN = static_cast<int>(edClaveEmpleadoFIN->IntValue());
  // Without a selection the index is -1; the filter then gets 0, "Alta", the same as a new dialog.
  f.fStatus = std::max(cbStatus->ItemIndex(), 0);
  f.fNombre = edNombre->Text();
  // Key() is read from the groups as they stand, which is why btnAceptarClick settles pending keys
  // before it calls this method.
  f.fClavePlan = plan.Key();
  f.fClaveDepartamento = departamento.Key();
  f.fClavePuesto = puesto.Key();
  f.fClaveSucursal = sucursal.Key();
  f.fClaveCentroDeCosto = centroDeCosto.Key();
  return f;
}

// This and the next four methods override the opener interfaces in the class's base list. They
// differ only in the catalogue constant and the group they pass to TraeUbicacion.
bool TfrmFiltrarEmpleados::TraeDepartamento(int key) {
  return TraeUbicacion(state_, kDepartamento, key, departamento, kModule);
}
bool TfrmFiltrarEmpleados::TraePuesto(int key) { return TraeUbicacion(state_, kPuesto, key, puesto, kModule); }
bool TfrmFiltrarEmpleados::TraeSucursal(int key) { return TraeUbicacion(state_, kSucursal, key, sucursal, kModule); }
bool TfrmFiltrarEmpleados::TraeCentroDeCosto(int key) {
  return TraeUbicacion(state_, kCentroDeCosto, key, centroDeCosto, kModule);
}
bool TfrmFiltrarEmpleados::TraePlan(int key) { return TraeUbicacion(state_, kPlan, key, plan, kModule); }

bool TfrmFiltrarEmpleados::RangeIsValid() const {
  // A final key of 0 leaves the range open, so 500 to 0 is accepted while 500 to 100 is refused.
  // Equal ends are accepted and select a single key.
  if (edClaveEmpleadoFIN->IntValue() > 0 && edClaveEmpleadoINI->IntValue() > edClaveEmpleadoFIN->IntValue()) {
    ui::MessageInformation("La clave inicial no puede ser mayor que la clave final", "Marvek");
    return false;
  }
  return true;
}

// Pressing Enter in either box just shows the warning; the result is dropped because
// btnAceptarClick checks the range again.
void TfrmFiltrarEmpleados::edClaveEmpleadoINIKeyDown() { RangeIsValid(); }
void TfrmFiltrarEmpleados::edClaveEmpleadoFINKeyDown() { RangeIsValid(); }

void TfrmFiltrarEmpleados::btnBuscaPlanClick() {
  AbrePlanes(state_, "FiltrarEmpleados", *this, plan.sbSelecciona);
}

// The dialog passes itself as opener, so a chosen key comes back through its Trae methods. The
// group supplies the button that was pressed.
void TfrmFiltrarEmpleados::OpenLocationPicker(const char* picker, const ConfirmedKeyGroup& group) {
  OpenPicker(NewCataloguePicker(state_, picker), "FiltrarEmpleados", *this, group.sbSelecciona);
}

void TfrmFiltrarEmpleados::sbSeleccionaDepartamentosClick() {
  OpenLocationPicker("TfrmSeleccionarDepartamentos", departamento);
}
void TfrmFiltrarEmpleados::sbSeleccionaPuestosClick() { OpenLocationPicker("TfrmSeleccionarPuestos", puesto); }
void TfrmFiltrarEmpleados::sbSeleccionaSucursalesClick() { OpenLocationPicker("TfrmSeleccionarSucursales", sucursal); }
void TfrmFiltrarEmpleados::sbSeleccionaCentrosDeCostoClick() {
  OpenLocationPicker("TfrmSeleccionarCentrosDeCosto", centroDeCosto);
}

void TfrmFiltrarEmpleados::btnAceptarClick() {
  // Keys typed but not yet looked up are settled first; otherwise Values could read a group before
  // its key is confirmed. If that or the range check fails, the dialog stays open with its
  // contents.
  if (!ConfirmPendingKeys({&plan, &departamento, &puesto, &sucursal, &centroDeCosto})) return;
  if (!RangeIsValid()) return;
  // Hands the values over before closing, while the controls still hold them.
  contract_.HandBack(Values());
  Close();
}

PickerResult FiltrarEmpleados(MainState& state, const std::string& opcion, EmployeeFilterOpener& opener,
                              const ui::Control* pressed) {
  // Happens before the dialog is shown, so the one-employee filter is gone even if the operator
  // closes the dialog without accepting.
  if (auto* single = dynamic_cast<ClaveEmpleadoFilterOpener*>(&opener)) single->fClaveEmpleado = 0;
  auto dialog = std::make_unique<TfrmFiltrarEmpleados>(state);
  // Must come before OpenPicker, which takes ownership of the dialog.
  dialog->Fill(opener.Filter, TfrmFiltrarEmpleados::FillsLocationGroups(opcion));
  return OpenPicker(std::move(dialog), opcion, opener, pressed);
}

}  // namespace marvek::employees
