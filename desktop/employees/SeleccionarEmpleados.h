// TfrmSeleccionarEmpleados, the employee list picker: the operator types part
// of a name, searches, and double-clicks an employee, whose key goes back to
// the opener's TraeEmpleado (with a further call for some openers).
#pragma once

#include <memory>
#include <string>

#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

class TfrmSeleccionarEmpleados : public ui::Form {
public:
  explicit TfrmSeleccionarEmpleados(MainState& state);

  PickerContract<int>& Contract() { return contract_; }
  static const PickerContract<int>::Chain& Chain();

  ui::Edit* edNombre = nullptr;
  ui::Button* sbSeleccionaEmpleado = nullptr;
  ui::Grid* gcEmpleados = nullptr;

  void FormCreate();
  bool OpenData();
  void gcEmpleadosDBTableViewDblClick();

private:
  MainState& state_;
  PickerContract<int> contract_;
};

// The program's folder, as the employee list picker records it for the
// windows that name their temporary report files after it.
const std::string& ProgramFolderText();

}  // namespace marvek::employees
