/*
 * Copies access profiles from the database to the ticked terminals, one terminal at a time. The
 * button hands EscribeTerminal to the batch, which calls it for a terminal and shows the returned
 * text as its status. EscribeTerminal looks up how the terminal is reached: QueueForPush stores a
 * task with the users' numbers, while WriteOverSdk connects and sends each user through WriteUser.
 * PerfilMode decides throughout whether the group or the three time zones are handled, and both
 * routes leave out users whose profile is of the other kind.
 */
#include "PropagarMarvek.h"

#include <soci/soci.h>

#include "AlcanceChecadas.h"
#include "Bitacora.h"
#include "FiltrarEmpleados.h"
#include "FiltrarPorEmpleado.h"
#include "PickerContract.h"
#include "SelColumn.h"
#include "SqlCommand.h"
#include "TaskQueue.h"
#include "TerminalKey.h"
#include "Text.h"
#include "ZkDb.h"

namespace marvek::zkteco {
namespace {

constexpr const char* kTitle = "Marvek Server";
// The values follow the field order of PerfilMode. Five neighbouring fields are plain strings, so
// two of them swapped would still compile.
const PerfilMode kPersonal{false,
                           "TfrmPropagarMarvekPersonal",
                           "Propagar Perfil de Marvek Personal",
                           "PropagarMarvekPersonal",
                           "Propagar Perfil de Marvek Personal",
                           "Error al aplicar la ZH",
                           62};
const PerfilMode kGrupo{true,
                        "TfrmPropagarMarvekGrupo",
                        "Propagar Perfil de Marvek por Grupo",
                        "PropagarMarvekGrupo",
                        "Propagar Perfil de Marvek por Grupo",
                        "Error al aplicar el Grupo",
                        63};

// The profile columns of the grid, in the order in which OpenDataUsuarios selects them after the
// four common ones. A change here needs the same change in that select.
std::vector<std::string> ProfileColumns(bool porGrupo) {
  if (porGrupo) return {"ClaveGrupo", "DescripcionGrupo", "MarvekPorGrupo"};
  return {"ClaveZH1", "ClaveZH2", "ClaveZH3", "MarvekPorGrupo"};
}

// Reads a cell by column name, so callers do not depend on the Sel column shifting the positions.
// ClaveGrupo exists only in the group window and ClaveZH1 to ClaveZH3 only in the personal one, so
// the mode must be tested before asking for them.
int Int(const ui::Grid& grid, int row, const std::string& column) {
  return static_cast<int>(ui::ValueToInt(grid.Cell(row, grid.ColumnIndex(column))));
}

}  // namespace

// Members are initialised in the order the class declares them: the users' panel first, which
// places it above the batch's controls, then batch, then host_. The batch must come before host_,
// because host is moved from there and would reach the batch emptied.
TfrmPropagarMarvek::TfrmPropagarMarvek(ZkHost host, PerfilMode mode)
    : ui::Form(mode.formName),
      pnlUsuarios(Add<ui::Panel>("pnlUsuarios", ui::Layout::Column)),
      batch(*this, host, mode.moduleWord, NetworkTerminals()),
      host_(std::move(host)),
      mode_(mode) {
  SetCaption(mode.caption);
  SetWidth(1000);
  SetHeight(720);
  pnlUsuarios->SetStretch(true);
  ui::Panel* bar = pnlUsuarios->Add<ui::Panel>("pnlFiltros", ui::Layout::Row);
  cbSelZH = bar->Add<ui::CheckBox>("cbSelZH", "Sel");
  btnFiltrarUbicacion = bar->Add<ui::Button>("btnFiltrarUbicacion", "Ubicación");
  btnFiltrarUbicacion->SetHint("Filtrar por ubicación");
  btnFiltrarEmpleado = bar->Add<ui::Button>("btnFiltrarEmpleado", "Empleado");
  btnFiltrarEmpleado->SetHint("Filtrar por Empleado");
  btnRefresh = bar->Add<ui::Button>("btnRefresh", "Refrescar");
  btnActualizarTerminales = bar->Add<ui::Button>("btnActualizarTerminales", "Actualizar Terminales");
  gcUsuarios = pnlUsuarios->Add<ui::Grid>("gcUsuarios");
  gcUsuarios->SetStretch(true);

  WireSelColumn(*gcUsuarios, *cbSelZH);
  // Starts checked to match the rows, which InitUsuarios ticks after loading.
  cbSelZH->SetChecked(true);
  btnRefresh->OnClick = [this] {
    if (host_.state.ConnectDB()) InitUsuarios();
  };
  btnFiltrarEmpleado->OnClick = [this] { btnFiltrarEmpleadoClick(); };
  btnFiltrarUbicacion->OnClick = [this] { btnFiltrarUbicacionClick(); };
  btnActualizarTerminales->OnClick = [this] { btnActualizarTerminalesClick(); };

  batch.Status("");
  // A failed load of the users is logged but does not stop the terminals from being loaded.
  if (!InitUsuarios()) EscribeBitacora(BitacoraEvento({mode_.moduleWord, "Error al abrir la tabla de KVUsuarios"}));
  batch.InitDatos("Error al abrir la tabla de KVTerminales");
}

// Unlike the bare query, this also ticks every row, so the default after a load or a new filter is
// to send all the users shown.
bool TfrmPropagarMarvek::InitUsuarios() {
  if (!host_.state.ConnectDB() || !OpenDataUsuarios()) return false;
  TickAll(*gcUsuarios, true);
  return true;
}

// Employees are left joined, yet the condition on E.Status drops a terminal user without an
// employee record, since a null status equals nothing. MarvekPorGrupo is selected in both modes
// because it tells which window a user belongs to.
bool TfrmPropagarMarvek::OpenDataUsuarios() {
  employees::SqlCommand q("select U.ID, U.Nombre, U.ClaveDepartamento, D.DescripcionDepartamento as Departamento, ");
  q << (mode_.porGrupo ? "U.ClaveGrupo, G.DescripcionGrupo, U.MarvekPorGrupo " : "U.ClaveZH1, U.ClaveZH2, U.ClaveZH3, U.MarvekPorGrupo ")
    << "from UsuariosTerminal U left join Empleados E on E.ClaveEmpleado = U.ID "
       "left join Departamentos D on D.ClaveDepartamento = U.ClaveDepartamento "
    << (mode_.porGrupo ? "left join Grupos G on G.ClaveGrupo = U.ClaveGrupo " : "") << "where E.Status = :Status";
  q.Bind("Status", Filter.fStatus);
  AgregaFiltroEmpleados(q, fClaveEmpleado, Filter, employees::OperatorScope::Of(host_.state));
  q << " order by E.ClaveEmpleado";
  try {
    std::vector<employees::DbRow> rows = q.Rows(host_.state.Session());
    gcUsuarios->Clear();
    gcUsuarios->AddColumn(SelColumn());
    for (const char* c : {"ID", "Nombre", "ClaveDepartamento", "Departamento"})
      gcUsuarios->AddColumn({.name = c, .caption = c});
    for (const std::string& c : ProfileColumns(mode_.porGrupo)) gcUsuarios->AddColumn({.name = c, .caption = c});
    for (employees::DbRow& r : rows) {
      // Makes room for the Sel column; InitUsuarios ticks the rows afterwards.
      r.insert(r.begin(), false);
      gcUsuarios->AddRow(std::move(r));
    }
    gcUsuarios->FitColumns();
    if (gcUsuarios->RowCount() > 0) gcUsuarios->SetFocusedRow(0);
    return true;
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraError(mode_.moduleWord, "Error al leer la tabla KVUsuarios", e.what()));
    return false;
  }
}

// Drops the name and location filters before the employee is picked, so that only the status still
// narrows the choice.
void TfrmPropagarMarvek::btnFiltrarEmpleadoClick() {
  Filter.fNombre.clear();
  Filter.fClavePlan = Filter.fClaveDepartamento = Filter.fClavePuesto = Filter.fClaveSucursal =
      Filter.fClaveCentroDeCosto = 0;
  employees::OpenPicker(std::make_unique<employees::TfrmFiltrarPorEmpleado>(host_.state), mode_.opcion, *this,
                        btnFiltrarEmpleado);
  if (host_.state.ConnectDB()) InitUsuarios();
}

void TfrmPropagarMarvek::btnFiltrarUbicacionClick() {
  // The reverse case: a previously picked employee would otherwise limit the location's list to
  // one person.
  fClaveEmpleado = 0;
  employees::FiltrarEmpleados(host_.state, mode_.opcion, *this, btnFiltrarUbicacion);
  if (host_.state.ConnectDB()) InitUsuarios();
}

// The question defaults to No because the data on the terminals is replaced. The checks for empty
// grids come after it and stop the run before a terminal is contacted.
void TfrmPropagarMarvek::btnActualizarTerminalesClick() {
  if (ui::AskYesNo("¡ Los datos de marvek de los empleados y las terminales seleccionadas serán sustituidas !\r\n"
                   "¿Desea continuar?",
                   kTitle, ui::Answer::No) != ui::Answer::Yes)
    return;
  if (gcUsuarios->RowCount() == 0) return ui::MessageInformation("No hay usuarios en la DB", "Marvek Enroll");
  if (batch.gcTerminales->RowCount() == 0) return ui::MessageInformation("No hay terminales en la DB", "Marvek Enroll");
  const BatchOutcome outcome = batch.Run("Actualizando terminales...", *btnActualizarTerminales,
                                         [this](const BatchTerminal& t) { return EscribeTerminal(t); });
  if (outcome == BatchOutcome::Cancelled) return batch.Status("¡ Proceso cancelado por el usuario !");
  batch.gcTerminales->FitColumns();
  // The audit event is recorded once for the whole run, not per terminal, and not for a cancelled
  // or failed one.
  if (outcome != BatchOutcome::Failed) host_.state.RegBitacora(mode_.concepto, "");
}

// Keeps the ticked users whose MarvekPorGrupo agrees with the window. In the group window a user
// with MarvekPorGrupo 1 and group 5 is kept, while one with group 0 or MarvekPorGrupo 0 is left
// out; the personal window keeps the latter. WriteUser applies the same rule row by row, so the
// two must be changed together.
std::vector<int> TfrmPropagarMarvek::UsersToWrite() const {
  std::vector<int> ids;
  for (int row : TickedRows(*gcUsuarios)) {
    const bool porGrupo = Int(*gcUsuarios, row, "MarvekPorGrupo") > 0;
    if (porGrupo != mode_.porGrupo || (mode_.porGrupo && Int(*gcUsuarios, row, "ClaveGrupo") <= 0)) continue;
    ids.push_back(Int(*gcUsuarios, row, "ID"));
  }
  return ids;
}

std::string TfrmPropagarMarvek::EscribeTerminal(const BatchTerminal& t) {
  int adms = 0;
  std::string serial;
  try {
    // Serial may be null; without an indicator SOCI would throw on it and the terminal would end
    // as failed.
    soci::indicator ind = soci::i_null;
    int estacion = t.estacion;
    batch.Db() << "select ADMS, Serial from Terminales where Estacion = :Estacion", soci::use(estacion),
        soci::into(adms), soci::into(serial, ind);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraEvento({mode_.moduleWord, std::string("Error: ") + e.what()}));
    return zkem::OutcomeText(zkem::WriteOutcome::Failed);
  }
  // A nonzero ADMS means that the terminal is served through the queue, so no connection to it is
  // opened from here.
  if (adms != 0) return QueueForPush(t, Trim(serial));
  return WriteOverSdk(t);
}

// Success here means queued, not yet written on the terminal, which is why the status text gives
// the number of users added instead of the usual outcome.
std::string TfrmPropagarMarvek::QueueForPush(const BatchTerminal& t, const std::string& serial) {
  const std::vector<int> ids = UsersToWrite();
  // With nobody to send, the terminal counts as done and no task is stored.
  if (ids.empty()) return zkem::OutcomeText(zkem::WriteOutcome::Done);
  int added = 0;
  std::string busy;
  const bool ok = WriteGuarded(batch.Db(), mode_.moduleWord, "Error al actualizar tareas de propagar", [&] {
    try {
      added = push::manager::TaskQueue(batch.Db()).AppendUsers(push::manager::TareaPropagarUsuarios,
                                                               {t.estacion, serial}, ids);
    } catch (const push::manager::QueueBusy& e) {
      // The text is kept for the status cell, and the exception is thrown on so that WriteGuarded
      // still treats the write as failed. Other errors leave busy empty and show the general
      // failure text.
      busy = e.what();
      throw;
    }
  });
  if (!ok) return busy.empty() ? zkem::OutcomeText(zkem::WriteOutcome::Failed) : busy;
  return "En cola para ADMS: " + std::to_string(added) + " usuarios";
}

// False means that the terminal refused the user. A user who does not belong to this window
// returns true, so being passed over is not counted as an error.
bool TfrmPropagarMarvek::WriteUser(zkem::TCZKEM& sdk, int row) {
  const int id = Int(*gcUsuarios, row, "ID");
  if (mode_.porGrupo) {
    const int grupo = Int(*gcUsuarios, row, "ClaveGrupo");
    if (grupo <= 0 || Int(*gcUsuarios, row, "MarvekPorGrupo") <= 0) return true;
    return sdk.SetUserGroup(1, id, grupo);
  }
  if (Int(*gcUsuarios, row, "MarvekPorGrupo") != 0) return true;
  // The three zones travel as one text in the order 1, 2, 3: zones 1, 2 and 0 become "1:2:0".
  const std::string zones = std::to_string(Int(*gcUsuarios, row, "ClaveZH1")) + ":" +
                            std::to_string(Int(*gcUsuarios, row, "ClaveZH2")) + ":" +
                            std::to_string(Int(*gcUsuarios, row, "ClaveZH3"));
  return sdk.SetUserTZStr(1, id, zones);
}

std::string TfrmPropagarMarvek::WriteOverSdk(const BatchTerminal& t) {
  using zkem::WriteOutcome;
  const zkem::NoAccessWording wording =
      mode_.porGrupo ? zkem::NoAccessWording::AccessControl : zkem::NoAccessWording::TimeZones;
  // Declared outside the try block so that the catch below can still end the connection.
  zkem::TerminalConnection connection(batch.NewSdk());
  try {
    const std::optional<int> key = batch.TraePassword(t.estacion);
    // Without a key no connection is tried, so the terminal does not see a guessed one.
    if (!key) return zkem::OutcomeText(WriteOutcome::Failed);
    if (!connection.Open(t.ip, t.port, *key)) {
      batch.Status(zkem::WriterFailureText(connection.ErrorCode(), t.ip));
      EscribeBitacora(zkem::FailureLogLine(mode_.moduleWord, connection.ErrorCode(), t.estacion, t.ip));
      return zkem::OutcomeText(connection.KeyRefused() ? WriteOutcome::Protected : WriteOutcome::Failed);
    }
    connection.Lock();
    if (!connection.HasAccessControl()) {
      connection.End(false);
      return zkem::OutcomeText(WriteOutcome::NoAccessControl, wording);
    }
    // One refused user does not stop the rest; the flag only turns the final outcome into
    // DoneWithErrors.
    bool errors = false;
    const int rows = gcUsuarios->RowCount();
    for (int row = 0; row < rows; ++row) {
      // Lets a press on the cancel button arrive before bCancelar is tested. Both happen for
      // unticked rows too, so a long stretch of them does not delay the cancel.
      ui::ProcessMessages();
      if (batch.bCancelar) {
        batch.Status("¡ Proceso cancelado por el usuario !");
        // Ends as a completed run does, since users from earlier rows may already be on the
        // terminal; nothing here takes them back.
        connection.End(true);
        return zkem::OutcomeText(WriteOutcome::Cancelled);
      }
      if (!IsTicked(*gcUsuarios, row)) continue;
      batch.Status("Escribiendo datos de marvek del usuario: " + std::to_string(Int(*gcUsuarios, row, "ID")) +
                   ", estación " + std::to_string(t.estacion) + " en " + t.ip + " registro " + std::to_string(row + 1) +
                   " de " + std::to_string(rows));
      ui::ProcessMessages();
      if (!WriteUser(connection.Sdk(), row)) {
        errors = true;
        EscribeBitacora(BitacoraEvento({mode_.moduleWord, mode_.failedUser, std::to_string(t.estacion), t.ip}));
      }
    }
    connection.End(true);
    return zkem::OutcomeText(errors ? WriteOutcome::DoneWithErrors : WriteOutcome::Done);
  } catch (const std::exception& e) {
    EscribeBitacora(BitacoraEvento({mode_.moduleWord, std::string("Error: ") + e.what()}));
    connection.End(false);
    return zkem::OutcomeText(WriteOutcome::Failed);
  }
}

// Both windows differ only in the mode they pass; all behaviour stays in the base class.
TfrmPropagarMarvekPersonal::TfrmPropagarMarvekPersonal(ZkHost host) : TfrmPropagarMarvek(std::move(host), kPersonal) {}
TfrmPropagarMarvekGrupo::TfrmPropagarMarvekGrupo(ZkHost host) : TfrmPropagarMarvek(std::move(host), kGrupo) {}

}  // namespace marvek::zkteco
