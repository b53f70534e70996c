// The catalogues whose form is plain text and number fields beside the key:
// positions (TfraPuestos), branches (TfraSucursales), cost centres
// (TfraCentrosDeCosto) and document types (TfrmTipoDocumento), each a table
// of fields over the catalogue-window pattern.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CatalogueWindow.h"

namespace marvek::employees {

struct SimpleField {
  std::string column;
  std::string control;  // edDescripcionPuesto ...
  std::string caption;
  bool money = false;          // a number with two decimals shown ("Salario Diario")
  bool clearedOnOpen = false;  // beside key and description, which opening always clears
  bool clearedOnNew = true;
};

struct SimpleCatalogue {
  std::string className, caption;
  CatalogueDefinition definition;
  std::vector<SimpleField> fields;  // the first one is the description
};

class SimpleCatalogueWindow : public CatalogueWindow {
public:
  SimpleCatalogueWindow(MainState& state, const SimpleCatalogue& catalogue);

  // The field of a column; throws when the window has none.
  ui::Control& Field(const std::string& column);

protected:
  void ClearOnOpen() override;
  void ShowRecord(int row) override;
  void ClearForNew() override;
  std::string DescriptionText() const override;
  ColumnValues FormValues(bool forUpdate) const override;

private:
  void ClearField(const SimpleField& field);
  const SimpleCatalogue& catalogue_;
  std::vector<ui::Control*> controls_;
};

const SimpleCatalogue& PuestosCatalogue();
const SimpleCatalogue& SucursalesCatalogue();
const SimpleCatalogue& CentrosDeCostoCatalogue();
const SimpleCatalogue& TipoDocumentoCatalogue();

class TfraPuestos : public SimpleCatalogueWindow {
public:
  explicit TfraPuestos(MainState& state) : SimpleCatalogueWindow(state, PuestosCatalogue()) {}
};
class TfraSucursales : public SimpleCatalogueWindow {
public:
  explicit TfraSucursales(MainState& state) : SimpleCatalogueWindow(state, SucursalesCatalogue()) {}
};
class TfraCentrosDeCosto : public SimpleCatalogueWindow {
public:
  explicit TfraCentrosDeCosto(MainState& state) : SimpleCatalogueWindow(state, CentrosDeCostoCatalogue()) {}
};
class TfrmTipoDocumento : public SimpleCatalogueWindow {
public:
  explicit TfrmTipoDocumento(MainState& state) : SimpleCatalogueWindow(state, TipoDocumentoCatalogue()) {}
};

}  // namespace marvek::employees
