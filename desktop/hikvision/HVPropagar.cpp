/*
 * Lists the employees that have a terminal user, each with a tick, beside the list of terminals,
 * and writes the ticked users to the ticked terminals in one job. InitUsuarios builds the user
 * list from cbNombreCompleto, fClaveEmpleado and Filter, and runs again after a refresh, a picker
 * or a change of that box. On the update button AddAllUsers walks the ticked rows, AddUser rereads
 * each user from the database into the job, GetAllDevices adds the terminals, and then the job is
 * run. The employee filter and the location filter replace each other.
 */
#include "HVPropagar.h"

#include "AlcanceChecadas.h"
#include "Bitacora.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "HVEstaciones.h"
#include "HVFiles.h"
#include "HVJob.h"
#include "HVTextos.h"
#include "HVUsuarios.h"
#include "MainState.h"
#include "ModuleWindow.h"
#include "PickerContract.h"
#include "Scope.h"
#include "SqlCommand.h"
#include "Text.h"

namespace marvek::hikvision {
namespace {

using employees::DbRow;
using employees::SqlCommand;

constexpr const char* kModule = "Propagar HIKVISION";
// In SQL a null joined with || makes the whole result null, so Coalesce keeps a missing surname
// from blanking the name. Without ApellidoMaterno the join ends in a space, which Trim removes. A
// query that uses this text must give Empleados the alias E.
constexpr const char* kNombreCompleto =
    "Trim(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || Coalesce(E.ApellidoMaterno, ''))";

// The text ends inside its Where clause so that InitUsuarios can add the filter conditions and
// then the Order By; the caller must bind Status. The inner join drops terminal users without an
// employee, while the left join keeps employees whose department is not found.
SqlCommand UserQuery(bool nombreCompleto) {
  SqlCommand q("Select U.ID, U.IDMask, ");
  q << (nombreCompleto ? kNombreCompleto : "U.Nombre") << " as Nombre, U.Card, "
    << "case when U.Rostro is null then cast('No' as varchar(2)) else cast('Si' as varchar(2)) end as Rostro";
  // Templates, like the face above, are only tested for null, so the list shows Si or No without
  // fetching them. The finger number makes the column name: 0 gives Huella0, the last one kDedos -
  // 1.
  for (int dedo = 0; dedo < kDedos; ++dedo)
    q << ", case when U.Huella" << std::to_string(dedo)
      << " is null then cast('No' as varchar(2)) else cast('Si' as varchar(2)) end as Huella"
      << std::to_string(dedo);
  q << ", E.ClaveDepartamento, D.DescripcionDepartamento as Departamento From HVUsuariosTerminal U "
       "Inner Join Empleados E On U.ID = E.ClaveEmpleado "
       "Left Join Departamentos D On E.ClaveDepartamento = D.ClaveDepartamento Where E.Status = :Status";
  return q;
}

}  // namespace

TfrmHVPropagar::TfrmHVPropagar(MainState& state) : ui::Form("TfrmHVPropagar"), state_(state) {
  SetCaption("Hikvision. Propagar ");
  SetWidth(1100);
  SetHeight(720);
  ui::Panel* bar = Add<ui::Panel>("pnlUsuarios", ui::Layout::Row);
  cbSelZH = bar->Add<ui::CheckBox>("cbSelZH", "Sel");
  // Set before OnChange is assigned, so no handler runs for it; InitUsuarios ticks the rows
  // itself.
  cbSelZH->SetChecked(true);
  cbNombreCompleto = bar->Add<ui::CheckBox>("cbNombreCompleto", "Nombre Completo");
  btnFiltrarUbicacion = bar->Add<ui::Button>("btnFiltrarUbicacion", "Ubicación");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  btnFiltrarEmpleado = bar->Add<ui::Button>("btnFiltrarEmpleado", "Empleado");
  btnFiltrarEmpleado->SetHint("Filtrar por Empleado");
  btnRefresh = bar->Add<ui::Button>("btnRefresh", "Refrescar");
  gcUsuarios = Add<ui::Grid>("gcUsuarios");
  gcUsuarios->SetStretch(true);
  ui::Panel* tbar = Add<ui::Panel>("pnlTerminales", ui::Layout::Row);
  cbSelTerminales = tbar->Add<ui::CheckBox>("cbSelTerminales", "Sel");
  btnActualizarTerminales = tbar->Add<ui::Button>("btnActualizarTerminales", "Actualizar Terminales");
  gcTerminales = Add<ui::Grid>("gcTerminales");
  gcTerminales->SetStretch(true);
  pnlStatus = Add<ui::Label>("pnlStatus");
  // Hidden, it keeps the wait in seconds that btnActualizarTerminalesClick hands to the job.
  edSegundos = Add<ui::NumberEdit>("edSegundos", kEsperaEnroll);
  edSegundos->SetVisible(false);

  ConTickAlternable(*gcUsuarios);
  ConTickAlternable(*gcTerminales);
  cbSelZH->OnChange = [this] { MarcaTodas(*gcUsuarios, cbSelZH->Checked()); };
  cbSelTerminales->OnChange = [this] { MarcaTodas(*gcTerminales, cbSelTerminales->Checked()); };
  cbNombreCompleto->OnChange = [this] { InitUsuarios(); };
  btnRefresh->OnClick = [this] {
    if (state_.ConnectDB()) InitUsuarios();
  };
  btnFiltrarEmpleado->OnClick = [this] { btnFiltrarEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };
  // Comes last because loading needs both grids and cbNombreCompleto to exist.
  InitDatos();
}

void TfrmHVPropagar::InitDatos() {
  InitUsuarios();
  // The && keeps a lost connection from being logged as a failure of the terminal list.
  if (state_.ConnectDB() && !CargaTerminales(state_, *gcTerminales, true, "Enroll"))
    EscribeBitacora(BitacoraStamp() + "|" + kModule + "|Error al abrir la lista de terminales");
}

// Without a connection the old rows stay and the result is false. After a failed read the grid is
// still cleared and given its columns, so it ends up empty but lookups by column name keep
// working.
bool TfrmHVPropagar::InitUsuarios() {
  if (!state_.ConnectDB()) return false;
  SqlCommand q = UserQuery(cbNombreCompleto->Checked());
  q.Bind("Status", Filter.fStatus);
  AgregaFiltroEmpleados(q, fClaveEmpleado, Filter, employees::OperatorScope::Of(state_));
  q << " Order By E.ClaveEmpleado";
  std::vector<DbRow> rows;
  const bool ok = Lectura(state_, kModule, "Error al leer la lista de usuarios", [&] { rows = q.Rows(state_.Session()); });
  gcUsuarios->Clear();
  // Rows are added by position, so the columns must follow the Select of UserQuery with Sel put in
  // front: Sel is 0, ID 1, Rostro 5 and Huella0 6.
  gcUsuarios->AddColumn({.name = "Sel", .caption = "Sel", .width = 40, .kind = ui::ColumnKind::Tick});
  for (const char* c : {"ID", "IDMask", "Nombre", "Card", "Rostro"}) gcUsuarios->AddColumn({.name = c, .caption = c});
  for (int dedo = 0; dedo < kDedos; ++dedo)
    gcUsuarios->AddColumn({.name = "Huella" + std::to_string(dedo), .caption = NombresDedos()[dedo]});
  gcUsuarios->AddColumn({.name = "ClaveDepartamento", .caption = "ClaveDepartamento"});
  gcUsuarios->AddColumn({.name = "Departamento", .caption = "Departamento"});
  for (DbRow& r : rows) {
    // The tick goes in as a bool, the type AddAllUsers tests for, and each reload starts with all
    // rows ticked.
    r.insert(r.begin(), true);
    gcUsuarios->AddRow(std::move(r));
  }
  gcUsuarios->FitColumns();
  if (gcUsuarios->RowCount() > 0) gcUsuarios->SetFocusedRow(0);
  if (!ok) EscribeBitacora(BitacoraStamp() + "|" + kModule + "|Error al abrir la lista de usuarios");
  return ok;
}

// Needs both the employee and the stored terminal user, and returns false when either row is
// absent or could not be read. The && at the end writes faces and templates only after the job has
// taken the user line they belong to.
bool TfrmHVPropagar::AddUser(HVJob& job, int id) {
  std::vector<DbRow> empleado, usuario;
  Lectura(state_, kModule, "Error al leer el usuario", [&] {
    SqlCommand e(std::string("Select ") + kNombreCompleto + " as Nombre From Empleados E Where E.ClaveEmpleado=:ID ");
    empleado = e.Bind("ID", id).Rows(state_.Session());
    SqlCommand u("Select IDMask, Nombre, Password, VerifyMode, Card, FechaINI, FechaFIN From HVUsuariosTerminal "
                 "Where ID=:ID ");
    usuario = u.Bind("ID", id).Rows(state_.Session());
  });
  if (empleado.empty() || usuario.empty()) return false;
  const DbRow& u = usuario.front();
  auto moment = [](const ui::Value& v, const DateTime& fallback) {
    // A null date does not hold a Moment, so get_if gives a null pointer and the fallback is used.
    const auto* m = std::get_if<ui::Moment>(&v);
    return m ? DateTime::FromParts(m->date.year, m->date.month, m->date.day, m->time.hour, m->time.minute,
                                   m->time.second)
             : fallback;
  };
  DateTime inicio = moment(u[5], InicioPorOmision());
  // A start in 1999 or earlier is replaced by the default, one in 2000 is kept. The end date has
  // no such limit.
  if (inicio.Year() < 2000) inicio = InicioPorOmision();
  const std::string numero = ui::ValueText(u[0]);
  // Filled by position from the Select above: u[2] is Password, u[3] VerifyMode, u[4] Card. The
  // number sent is IDMask (u[0]), while the queries go by ID.
  UserLine line{numero,
                cbNombreCompleto->Checked() ? ui::ValueText(empleado.front()[0]) : ui::ValueText(u[1]),
                inicio,
                moment(u[6], FinPorOmision()),
                ui::ValueText(u[2]),
                false,
                static_cast<int>(ui::ValueToInt(u[3])),
                ui::ValueText(u[4])};
  return job.AddUser(line) && EscribeBiometricos(state_, job, id, numero);
}

// Counts ticked rows, not users the job took, so 0 means that nothing was ticked. A user that
// AddUser cannot read is passed over and the loop goes on.
int TfrmHVPropagar::AddAllUsers(HVJob& job) {
  int selected = 0;
  for (int row = 0; row < gcUsuarios->RowCount(); ++row) {
    const ui::Value& tick = gcUsuarios->Cell(row, kSel);
    if (!std::holds_alternative<bool>(tick) || !std::get<bool>(tick)) continue;
    ++selected;
    AddUser(job, static_cast<int>(ui::ValueToInt(gcUsuarios->Cell(row, gcUsuarios->ColumnIndex("ID")))));
  }
  return selected;
}

void TfrmHVPropagar::btnActualizarTerminalesClick() {
  if (!AskYesNoNo("¡ Los datos de marvek de los empleados y las terminales seleccionadas serán sustituidas !\n"
                  "¿Desea continuar?"))
    return;
  if (gcUsuarios->RowCount() == 0) return InfoBox("No hay usuarios en la DB");
  if (gcTerminales->RowCount() == 0) return InfoBox("No hay terminales en la DB");
  HVJob job;
  if (!job.Held()) return;
  // Users go into the job first, terminals second, and Run comes last, so each early return leaves
  // before a command is sent.
  if (AddAllUsers(job) == 0) return InfoBox("No hay empleados seleccionados");
  if (GetAllDevices(state_, job, *gcTerminales) == 0) return InfoBox("No hay Terminales seleccionados");
  const JobEnd end = job.Run("setUsers", {}, TextosSeleccionadas(), static_cast<int>(edSegundos->IntValue()),
                             [this](const std::string& t) {
                               pnlStatus->SetCaption(t);
                               // Lets the window repaint while this click handler is still
                               // running.
                               ui::ProcessMessages();
                             });
  // Without an answer, the last text that Run reported stays on the label.
  if (end == JobEnd::Answered) pnlStatus->SetCaption(job.Answer());
}

void TfrmHVPropagar::btnFiltrarEmpleadoClick() {
  // The location fields are emptied before the picker opens, so one employee is not also narrowed
  // by an old department or branch. fStatus is left as it was.
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(state_), "HVPropagar", *this);
  if (state_.ConnectDB()) InitUsuarios();
}

void TfrmHVPropagar::btnFiltrarUbicacionClick() {
  // Zero drops the single employee, which would otherwise still limit the list chosen by location.
  fClaveEmpleado = 0;
  employees::FiltrarEmpleados(state_, "HVPropagar", *this, btnFiltrarUbicacion);
  if (state_.ConnectDB()) InitUsuarios();
}

}  // namespace marvek::hikvision
