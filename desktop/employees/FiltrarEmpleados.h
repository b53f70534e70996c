// TfrmFiltrarEmpleados ("Filtrar Empleados por..."), the employee filter: a
// range of keys, a status, part of the name and one plan, department,
// position, branch and cost centre, each confirmed by its lookup. The opener
// fills it from its filter fields; acceptance writes the nine fields back.
#pragma once

#include <string>

#include "ConfirmedKey.h"
#include "Openers.h"
#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

class TfrmFiltrarEmpleados : public ui::Form,
                             public TraeDepartamentoOpener,
                             public TraePuestoOpener,
                             public TraeSucursalOpener,
                             public TraeCentroDeCostoOpener,
                             public TraePlanOpener {
public:
  explicit TfrmFiltrarEmpleados(MainState& state);
  ~TfrmFiltrarEmpleados() override;

  PickerContract<EmployeeFilter>& Contract() { return contract_; }
  static const PickerContract<EmployeeFilter>::Chain& Chain();
  // Whether the opener of that name shows its five location keys in the dialog.
  static bool FillsLocationGroups(const std::string& opcion);

  ui::NumberEdit* edClaveEmpleadoINI = nullptr;
  ui::NumberEdit* edClaveEmpleadoFIN = nullptr;
  ui::ComboBox* cbStatus = nullptr;
  ui::Edit* edNombre = nullptr;
  ConfirmedKeyGroup plan, departamento, puesto, sucursal, centroDeCosto;
  ui::Button* btnAceptar = nullptr;

  void FormCreate();
  // Fills the dialog from the opener's fields (the location groups only when asked).
  void Fill(const EmployeeFilter& filter, bool locationGroups);
  // The nine values acceptance hands back.
  EmployeeFilter Values() const;

  bool TraeDepartamento(int aClaveDepartamento) override;
  bool TraePuesto(int aClavePuesto) override;
  bool TraeSucursal(int aClaveSucursal) override;
  bool TraeCentroDeCosto(int aClaveCentroDeCosto) override;
  bool TraePlan(int clavePlan) override;

  void edClaveEmpleadoINIKeyDown();
  void edClaveEmpleadoFINKeyDown();
  void btnBuscaPlanClick();
  void sbSeleccionaDepartamentosClick();
  void sbSeleccionaPuestosClick();
  void sbSeleccionaSucursalesClick();
  void sbSeleccionaCentrosDeCostoClick();
  void btnAceptarClick();

private:
  // False, after telling the operator, for a range that starts after it ends.
  bool RangeIsValid() const;
  void OpenLocationPicker(const char* picker, const ConfirmedKeyGroup& group);
  MainState& state_;
  PickerContract<EmployeeFilter> contract_;
};

// Opens the filter for an opener (its one-employee filter, when it has one,
// cleared first) and hands back how it ended; the opener reloads its list
// afterwards whatever the result.
PickerResult FiltrarEmpleados(MainState& state, const std::string& opcion, EmployeeFilterOpener& opener,
                              const ui::Control* pressed = nullptr);

}  // namespace marvek::employees
