// The manager's two pickers: a terminal of the registry and an employee by
// name. Each is modal, placed below its button, and hands the chosen key
// back to the main window's look-up before it closes.
#pragma once

#include <functional>

#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::push::manager {

class TfrmSeleccionarEstacionesADMS : public ui::Form {
public:
  // `onChoose` gets the chosen station.
  TfrmSeleccionarEstacionesADMS(soci::session* db, std::function<void(int)> onChoose);
  ui::Grid* grdEstaciones = nullptr;

private:
  std::function<void(int)> onChoose_;
};

class TfrmSeleccionarEmpleadosADMS : public ui::Form {
public:
  TfrmSeleccionarEmpleadosADMS(soci::session* db, std::function<void(int)> onChoose);
  ui::Edit* edNombre = nullptr;
  ui::Button* btnBuscar = nullptr;
  ui::Grid* grdEmpleados = nullptr;
  void btnBuscarClick();

private:
  soci::session* db_;
  std::function<void(int)> onChoose_;
};

}  // namespace marvek::push::manager
