// The boxes of a second Firebird connection that the operator types:
// server, database file (with its chooser), user, password (hidden) and
// port, and the parameters they make.
#pragma once

#include "Database.h"
#include "ui/Ui.h"

namespace marvek::payroll {

struct CajasConexion {
  ui::Edit* edServer = nullptr;
  ui::Edit* edDataBase = nullptr;
  ui::Button* btnDataBase = nullptr;
  ui::Edit* edUserName = nullptr;
  ui::Edit* edPassword = nullptr;
  ui::NumberEdit* edPort = nullptr;

  // Adds the boxes to the page, the server on the local machine and port 3050.
  static CajasConexion Crea(ui::Control& page);
  ConnectionParams Params() const;
  void Muestra(const ConnectionParams& params);
};

}  // namespace marvek::payroll
