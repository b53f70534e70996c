// TfraDepartamentos, the department catalogue: names, ledger account, parent
// department, head (an employee), hierarchy type and the two colours, on the
// catalogue-window pattern. It opens the department picker for the parent
// and the employee pickers for the head.
#pragma once

#include <optional>
#include <string>

#include "CatalogueWindow.h"
#include "ConfirmedKey.h"
#include "Openers.h"

namespace marvek::employees {

const CatalogueDefinition& DepartamentosDefinition();

class TfraDepartamentos : public CatalogueWindow, public TraeEmpleadoOpener, public TraeDepartamentoPadreOpener {
public:
  explicit TfraDepartamentos(MainState& state);

  ui::Edit* edDescripcionDepartamento = nullptr;
  ui::Edit* edDescripcionDepartamentoCorta = nullptr;
  ui::Edit* edCuentaContable = nullptr;
  ConfirmedKeyGroup jefe;   // edClaveEmpleado, sbSeleccionaEmpleado, lblClaveEmpleado, lblNombre
  ui::Button* btnFiltrarPorEmpleado = nullptr;
  ui::ComboBox* cbJerarquia = nullptr;
  ui::Panel* pnlClavePadre = nullptr;
  ConfirmedKeyGroup padre;  // edClavePadre, sbSeleccionaDepartamentoPadre, lblClaveDepartamentoPadre, lblDescripcionDepartamentoPadre
  ui::Panel* pnlColor = nullptr;

  // Call-backs of the pickers, and the lookups of the form.
  bool TraeDepartamentoPadre(int aClaveDepartamento) override;
  bool TraeEmpleado(int aClaveEmpleado) override;
  void TraeColor(int key);

  void cbJerarquiaPropertiesChange();
  void pnlColorClick();
  void sbSeleccionaEmpleadoClick();
  void btnFiltrarPorEmpleadoClick();
  void sbSeleccionaDepartamentoPadreClick();

protected:
  void ShowRecord(int row) override;
  void ClearForNew() override;
  std::string DescriptionText() const override { return edDescripcionDepartamento->Text(); }
  ColumnValues FormValues(bool forUpdate) const override;
  std::optional<std::string> SaveRefusal(int key) override;

private:
  // Whether the department would become its own ancestor with that parent.
  bool MakesCycle(int key, int parent);
  bool LookupParent(int key, bool operatorChoice);
  bool LookupHead(int key, bool operatorChoice);
  void LogLookupError(const std::exception& e) const;
};

}  // namespace marvek::employees
