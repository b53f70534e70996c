// TfrmHVPropagar, the propagation of users: the ticked employees, with
// their faces and fingerprint templates, written to the ticked terminals in
// one "setUsers" job; the list filtered by one employee or by location
// through the shared employee pickers, inside the operator's scope.
#pragma once

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::hikvision {

class HVJob;

class TfrmHVPropagar : public ui::Form,
                       public employees::ClaveEmpleadoFilterOpener,
                       public employees::EmployeeFilterOpener {
public:
  explicit TfrmHVPropagar(MainState& state);

  ui::Grid* gcUsuarios = nullptr;
  ui::CheckBox* cbSelZH = nullptr;
  ui::CheckBox* cbNombreCompleto = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltrarEmpleado = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Button* btnActualizarTerminales = nullptr;
  ui::Grid* gcTerminales = nullptr;
  ui::CheckBox* cbSelTerminales = nullptr;
  ui::NumberEdit* edSegundos = nullptr;
  ui::Label* pnlStatus = nullptr;

  void InitDatos();
  bool InitUsuarios();
  bool AddUser(HVJob& job, int id);
  int AddAllUsers(HVJob& job);

  void btnActualizarTerminalesClick();
  void btnFiltrarEmpleadoClick();
  void btnFiltrarUbicacionClick();

private:
  MainState& state_;
};

}  // namespace marvek::hikvision
