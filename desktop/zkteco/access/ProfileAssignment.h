// The employee list of the windows that give terminal users an access
// profile (a group, or personal time zones): filtered by one employee or by
// location through the shared pickers, always inside the operator's scope,
// without salaries; and the application of a profile to the marked users in
// one transaction, counting only the users whose record was written.
#pragma once

#include <functional>
#include <string>

#include "Openers.h"
#include "ZkHost.h"
#include "ui/Ui.h"

namespace marvek::zkteco {

class ProfileAssignment : public employees::ClaveEmpleadoFilterOpener, public employees::EmployeeFilterOpener {
public:
  ProfileAssignment(ui::Form& form, ZkHost host, std::string opcion, std::string moduleWord);

  ui::CheckBox* cbSel = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnFiltrarEmpleado = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::Grid* gcEmpleados = nullptr;
  ui::Panel* pnlPerfil = nullptr;  // where the window puts its profile controls
  bool loaded = false;

  bool OpenDataEmpleados();
  // Writes the profile of every marked user in one transaction (update
  // names :ID for the user), tells the count, reloads, records the audit event.
  void Apply(const std::function<void(soci::session&, int id, int& written)>& update, const std::string& reference);
  ZkHost& Host() { return host_; }

private:
  ZkHost host_;
  std::string opcion_, module_;
};

}  // namespace marvek::zkteco
