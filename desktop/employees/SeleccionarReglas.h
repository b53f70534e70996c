// TfrmSeleccionarReglas, the vacation-rule picker: every rule with its
// description and date, and the key of a double-clicked row handed back to
// the window that opened it.
#pragma once

#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

class TfrmSeleccionarReglas : public ui::Form {
public:
  explicit TfrmSeleccionarReglas(MainState& state);

  PickerContract<int>& Contract() { return contract_; }
  ui::Grid* gcReglas = nullptr;

  bool OpenData();
  void gcReglasDblClick();

private:
  MainState& state_;
  PickerContract<int> contract_;
};

}  // namespace marvek::employees
