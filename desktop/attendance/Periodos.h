// TfraPeriodos ("Definir Periodos"): generates the payroll periods of one
// year for one period type, lists them and deletes them. A tabbed child of
// the main window.
#pragma once

#include <vector>

#include "PeriodRules.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

class TfraPeriodos : public ui::Form {
 public:
  explicit TfraPeriodos(MainState& state);

  ui::ComboBox* cbTipoPeriodo = nullptr;
  ui::NumberEdit* seYear = nullptr;
  ui::GroupBox* gbSemanal = nullptr;
  ui::ComboBox* cbIniciarEn = nullptr;
  ui::GroupBox* gbCatorcenal = nullptr;
  ui::DateEdit* dtCatorcenal = nullptr;
  ui::GroupBox* gbEspecial = nullptr;
  ui::DateEdit* dtEspecial = nullptr;
  ui::NumberEdit* seDias = nullptr;
  ui::Button* btnGenerar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::Grid* gcPeriodos = nullptr;

  void FormCreate();
  void cbTipoPeriodoChange();
  void btnGenerarClick();
  void btnSuprimirClick();
  bool OpenData();
  // The periods that the chosen type, year and options give.
  std::vector<PayrollPeriod> PeriodosElegidos() const;

 private:
  MainState& state_;
  bool bEditing = false;
};

}  // namespace marvek
