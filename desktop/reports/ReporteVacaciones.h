// The vacation lists: every vacation day given (or only those still to
// come), and per employee and year of seniority of the employee's rule the
// allowance, the days enjoyed and pending, the accumulated days and the
// balance. Both filter by one employee and keep to the operator's scope.
#pragma once

#include "ListaReporte.h"
#include "Openers.h"

namespace marvek::reports {

class TListaVacaciones : public TListaReporte, public employees::ClaveEmpleadoFilterOpener {
public:
  TListaVacaciones(MainState& state, DefinicionLista definicion, std::string opcion);

  ui::Button* btnFiltrarPorEmpleado = nullptr;

  void btnFiltrarPorEmpleadoClick();

protected:
  // The condition on one employee and the scope, over E.
  void AgregaEmpleadoYAlcance(employees::SqlCommand& command, const std::string& columnaClave);

private:
  std::string opcion_;
};

class TfrmReporteVacaciones : public TListaVacaciones {
public:
  explicit TfrmReporteVacaciones(MainState& state);
  ui::CheckBox* cbPorDisfrutar = nullptr;

protected:
  void Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) override;
};

class TfrmResumenVacaciones : public TListaVacaciones {
public:
  explicit TfrmResumenVacaciones(MainState& state);

  // A double click on "Disfrutados" or "Por Disfrutar" lists that employee's days.
  void gcRegistrosDBTableViewCellDblClick(int row, int column);

protected:
  void Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) override;

private:
  int columnaPulsada_ = -1;
};

}  // namespace marvek::reports
