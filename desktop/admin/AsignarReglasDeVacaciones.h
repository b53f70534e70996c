// TfrmAsignarReglasDeVacaciones: one vacation rule given to many employees
// at once. The operator lists employees by the filters, ticks them, chooses
// the rule and assigns it; each employee is written in a transaction of its
// own, so a failure stops nothing. A click in a row's "Sel" cell toggles it
// (the grid's editable tick).
#pragma once

#include <string>

#include "Openers.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::admin {

class TfrmAsignarReglasDeVacaciones : public ui::Form,
                                      public employees::TraeReglaOpener,
                                      public employees::ClaveEmpleadoFilterOpener,
                                      public employees::EmployeeFilterOpener {
public:
  explicit TfrmAsignarReglasDeVacaciones(MainState& state);

  ui::NumberEdit* edClaveRegla = nullptr;
  ui::Button* btnBuscaRegla = nullptr;
  ui::Label* lblClaveRegla = nullptr;
  ui::Label* lblDescripcionRegla = nullptr;
  ui::Button* btnAplicaRegla = nullptr;
  ui::Button* btnFiltrarEmpleado = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::Button* btnRefresh = nullptr;
  ui::CheckBox* cxSel = nullptr;
  ui::Grid* gcRegistros = nullptr;

  bool TraeRegla(int claveRegla) override;
  bool OpenDataEmpleados();
  bool UpdateRegla(int claveEmpleado, int claveRegla);

  void FormCreate();
  void btnAplicaReglaClick();
  void btnBuscaReglaClick();
  void edClaveReglaKeyDown();
  void btnFiltrarEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void btnRefreshClick();
  void cxSelClick();

  const std::string& StatusText() const { return status_; }

private:
  void SetStatus(const std::string& text);
  MainState& state_;
  std::string status_;
};

}  // namespace marvek::admin
