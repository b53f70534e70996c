// The employee lists: every column of the filtered employees, and the short
// list. Both filter by the employee search and the employee filter dialog,
// keep to the operator's scope (also for one chosen employee), switch their
// view and print through their stored design keys.
#pragma once

#include "GrupoImpresion.h"
#include "ListaReporte.h"
#include "Openers.h"

namespace marvek::reports {

class TListaEmpleados : public TListaReporte,
                        public employees::ClaveEmpleadoFilterOpener,
                        public employees::EmployeeFilterOpener {
public:
  struct Vistas {
    std::vector<std::string> nombres;              // the items of "Vista: "
    std::vector<std::vector<std::string>> campos;  // the columns each shows; empty: all
  };

  TListaEmpleados(MainState& state, const std::string& windowClass, const std::string& opcion,
                  std::vector<ColumnaLista> columnas, Vistas vistas, Plantilla plantilla, bool conArchivo);

  ui::Button* btnFiltrarEmpleado = nullptr;
  ui::Button* btnFiltrarUbicacion = nullptr;
  ui::ComboBox* cbVista = nullptr;
  ui::Button* btnImprimir = nullptr;
  ui::Menu* PopupMenuImprimir = nullptr;

  void btnFiltrarEmpleadoClick();
  void btnFiltrarUbicacionClick();
  void cbVistaPropertiesChange();
  void btnImprimirClick();

protected:
  virtual std::vector<CampoSelect> Campos() const = 0;
  virtual std::string Desde() const = 0;
  void Consulta(employees::SqlCommand& command, std::vector<std::string>& columnas) override;

private:
  std::string opcion_;
  Vistas vistas_;
};

class TfrmReporteEmpleados : public TListaEmpleados {
public:
  explicit TfrmReporteEmpleados(MainState& state);

protected:
  std::vector<CampoSelect> Campos() const override;
  std::string Desde() const override;
};

class TfrmReporteEmpleadosAbreviado : public TListaEmpleados {
public:
  explicit TfrmReporteEmpleadosAbreviado(MainState& state);

protected:
  std::vector<CampoSelect> Campos() const override;
  std::string Desde() const override;
};

std::string DisenoEmpleados();
std::string DisenoEmpleadosAbreviado();

}  // namespace marvek::reports
