// TfrmFiltrarPorPeriodo ("Seleccionar Periodo"): the modal list from which
// every window that works over a payroll period takes one. Its opener sets
// Opcion, ptr_Frame or ptr_Form (the fields the picker writes), gFecha, the
// type and the year, shows it modally and frees it; a double click writes
// the focused period into the opener by Opcion and closes.
//
//   auto picker = std::make_unique<TfrmFiltrarPorPeriodo>(state);
//   picker->Opcion = "ReporteAsistencia";
//   picker->ptr_Frame = &periodFields;   // dtFechaINI, dtFechaFIN, lblPeriodo, cbTipoPeriodo, NumPeriodo
//   picker->gFecha = FromUiDate(dtFechaINI->Date());
//   picker->ShowModal();
#pragma once

#include <string>

#include "DateTime.h"
#include "ui/Ui.h"

namespace marvek {

class MainState;

// What an opener provides for the picker to write.
struct PeriodoDestino {
  ui::DateEdit* dtFechaINI = nullptr;
  ui::DateEdit* dtFechaFIN = nullptr;
  ui::Label* lblPeriodo = nullptr;
  ui::ComboBox* cbTipoPeriodo = nullptr;  // repainted only
  int* NumPeriodo = nullptr;
};

class TfrmFiltrarPorPeriodo : public ui::Form {
 public:
  explicit TfrmFiltrarPorPeriodo(MainState& state);

  std::string Opcion;
  PeriodoDestino* ptr_Frame = nullptr;  // tabbed child openers
  PeriodoDestino* ptr_Form = nullptr;   // summary windows
  DateTime gFecha;

  ui::ComboBox* cbTipoPeriodo = nullptr;
  ui::NumberEdit* seYear = nullptr;
  ui::Grid* gcPeriodos = nullptr;

  void FormShow();
  void OpenData();
  void gcPeriodosDblClick();

  // What Opcion writes: all four fields, only the two dates, or nothing.
  enum class Escritura { Nada, Fechas, Todo };
  static Escritura EscrituraDe(const std::string& opcion);

 private:
  void FocoEnFecha();
  MainState& state_;
  bool loaded_ = false;
};

}  // namespace marvek
