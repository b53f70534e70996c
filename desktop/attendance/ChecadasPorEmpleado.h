// TfrmChecadasPorEmpleado ("Registros"): the raw punches of one employee
// between two dates, read-only, opened modally from a day of the attendance
// control grid. The opener sets the key and name labels and both dates.
#pragma once

#include "ui/Ui.h"

namespace marvek {

class MainState;

class TfrmChecadasPorEmpleado : public ui::Form {
 public:
  explicit TfrmChecadasPorEmpleado(MainState& state);

  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Grid* gcChecadas = nullptr;

  void FormShow();
  bool OpenData();

 private:
  void FechaChange();
  MainState& state_;
  bool ligado_ = false;
};

}  // namespace marvek
