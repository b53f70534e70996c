// TfrmFiltrarPorEmpleado ("Buscar Empleado"), the employee search: the
// operator looks one employee up by key, name, RFC, CURP or reference,
// sees its identifiers, department, plan and photo, and accepts; the key
// goes back into the opener's one-employee filter or to its TraeEmpleado.
#pragma once

#include <string>

#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

class TfrmFiltrarPorEmpleado : public ui::Form {
public:
  enum Tipo { PorClave = 0, PorRFC = 1, PorCURP = 2, PorReferencia = 3, PorNombre = 4 };

  explicit TfrmFiltrarPorEmpleado(MainState& state);

  PickerContract<int>& Contract() { return contract_; }
  static const PickerContract<int>::Chain& Chain();

  bool bEditing = false;
  int xClavesTipo = 1;

  ui::ComboBox* cbClaveEmpleado = nullptr;
  ui::ComboBox* cbNombre = nullptr;
  ui::ComboBox* cbClaves = nullptr;
  ui::Button* tbBusquedaPorRFC = nullptr;
  ui::Button* tbBusquedaPorCURP = nullptr;
  ui::Button* tbBusquedaPorReferencia = nullptr;
  ui::Label* lblClaveEmpleado = nullptr;
  ui::Label* lblNombre = nullptr;
  ui::Label* lblRFC = nullptr;
  ui::Label* lblCURP = nullptr;
  ui::Label* lblReferencia = nullptr;
  ui::Label* lblDepartamento = nullptr;
  ui::Label* lblPlanDeAsistencia = nullptr;
  ui::Image* imgFoto = nullptr;
  ui::Image* imgFotoFondo = nullptr;
  ui::Button* btnAceptar = nullptr;

  void FormCreate();
  void FormActivate();
  void TraeClaveEmpleado();
  void TraeNombre();
  void tbBusquedaPorRFCClick();
  void tbBusquedaPorCURPClick();
  void tbBusquedaPorReferenciaClick();
  // True when an employee was found and shown.
  bool TraeEmpleado(int aClaveEmpleado, const std::string& aOtraClave, int aTipo);
  void TraeFoto(int id);
  void Nuevo();
  void btnAceptarClick();

private:
  void LoadList(ui::ComboBox& box, const std::string& value, const std::string& order, bool skipBlank);
  void LoadIdentifiers(int tipo);
  void ShowFound(const std::vector<ui::Value>& row);
  MainState& state_;
  PickerContract<int> contract_;
};

}  // namespace marvek::employees
