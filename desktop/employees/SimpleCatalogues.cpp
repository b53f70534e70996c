#include "SimpleCatalogues.h"

#include <stdexcept>

#include "Text.h"

namespace marvek::employees {

const SimpleCatalogue& PuestosCatalogue() {
  static const SimpleCatalogue c{
      "TfraPuestos",
      "Puestos",
      {"Puestos",
       "ClavePuesto",
       "Puesto",
       "gcPuestos",
       {{"ClavePuesto", "Clave Puesto"},
        {"DescripcionPuesto", "Descripción"},
        {"DescripcionPuestoCorta", "Descripción Corta"},
        {"SalarioDiario", "Salario Diario"}},
       32,
       33,
       34,
       {"Para registrar un nuevo Puesto oprima el botón Nuevo", "Error al añadir el puesto, consulte la bitácora",
        "Error al modificar el puesto, consulte la bitácora", "Seleccione el Puesto que desea suprimir",
        "El Puesto ya ha sido suprimido o no existe", "Error al suprimir el Puesto, consulte la bitácora",
        "¡Se suprimió el puesto de la DB!", "Marvek Server", "No se puede suprimir el puesto, lo usan: ",
        "Marvek Puestos"},
       {{"Marvek", "Error al leer la tabla de Puestos"},
        {"Marvek", "Error al abrir la tabla de Puestos"},
        {"Puestos", "Error al leer la tabla Puestos"},
        {"Puestos", "Error al leer la tabla Puestos"},
        {"Puestos", "Error al actualizar el Puesto en la DB"},
        {"Puestos", "Error al modificar el puesto en la DB"},
        {"Puestos", "Error al suprimir el puesto"}},
       {{"Empleados", {"ClavePuesto"}, "empleados"}}},
      {{"DescripcionPuesto", "edDescripcionPuesto", "Descripción: "},
       {"DescripcionPuestoCorta", "edDescripcionPuestoCorta", "Desc. Corta: "},
       {"SalarioDiario", "edSalarioDiario", "Salario Diario: ", true}}};
  return c;
}

const SimpleCatalogue& SucursalesCatalogue() {
  static const SimpleCatalogue c{
      "TfraSucursales",
      "Sucursales",
      {"Sucursales",
       "ClaveSucursal",
       "Sucursal",
       "gcSucursales",
       {{"ClaveSucursal", "Clave Sucursal"},
        {"DescripcionSucursal", "Descripción"},
        {"DescripcionSucursalCorta", "Descripción Corta"}},
       35,
       36,
       37,
       {"Para registrar un nuevo Sucursal oprima el botón Nuevo", "Error al añadir el sucursal, consulte la bitácora",
        "Error al modificar el sucursal, consulte la bitácora", "Seleccione el sucursal que desea suprimir",
        "El sucursal ya ha sido suprimido o no existe", "Error al suprimir el sucursal, consulte la bitácora",
        "¡Se suprimió el sucursal de la DB!", "Marvek", "No se puede suprimir la sucursal, la usan: ",
        "Marvek Sucursales"},
       {{"Marvek", "Error al leer la tabla de Sucursales"},
        {"Marvek", "Error al abrir la tabla de Sucursales"},
        {"Sucursales", "Error al leer la tabla Sucursales"},
        {"Sucursales", "Error al leer la tabla Sucursales"},
        {"Sucursales", "Error al actualizar la Sucursal en la DB"},
        {"Sucursales", "Error al modificar la Sucursal en la DB"},
        {"Sucursales", "Error al suprimir la Sucursal"}},
       {{"Empleados", {"ClaveSucursal"}, "empleados"}}},
      {{"DescripcionSucursal", "edDescripcionSucursal", "Descripción: "},
       {"DescripcionSucursalCorta", "edDescripcionSucursalCorta", "Desc. Corta: "}}};
  return c;
}

const SimpleCatalogue& CentrosDeCostoCatalogue() {
  static const SimpleCatalogue c{
      "TfraCentrosDeCosto",
      "Centros de Costo",
      {"CentrosDeCosto",
       "ClaveCentroDeCosto",
       "CentroDeCosto",
       "gcCentrosDeCosto",
       {{"ClaveCentroDeCosto", "Clave Centro De Costo"},
        {"DescripcionCentroDeCosto", "Descripción"},
        {"DescripcionCentroDeCostoCorta", "Descripción Corta"},
        {"CuentaContable", "Cuenta Contable"}},
       38,
       39,
       40,
       {"Para registrar un nuevo Centro de Costo oprima el botón Nuevo",
        "Error al añadir el Centro de Costo, consulte la bitácora",
        "Error al modificar el Centro de Costo, consulte la bitácora",
        "Seleccione el Centro de Costo que desea suprimir", "El Centro de Costo ya ha sido suprimido o no existe",
        "Error al suprimir el Centro de Costo, consulte la bitácora", "¡Se suprimió el Centro de Costo de la DB!",
        "Marvek", "No se puede suprimir el Centro de Costo, lo usan: ", "Marvek Centros de Costo"},
       {{"Marvek", "Error al leer la tabla de Centros de Costo"},
        {"Marvek", "Error al abrir la tabla de Centros de Costo"},
        {"Centros De Costo", "Error al leer la tabla CentrosDeCosto"},
        {"Centros de Costo", "Error al leer la tabla CentrosDeCosto"},
        {"Centros de Costo", "Error al actualizar el Centro de Costo en la DB"},
        {"Centros de Costo", "Error al modificar el Centro de Costo en la DB"},
        {"Centros de Costo", "Error al suprimir el Centro de Costo"}},
       {{"Empleados", {"ClaveCentroDeCosto"}, "empleados"}}},
      {{"DescripcionCentroDeCosto", "edDescripcionCentroDeCosto", "Descripción: "},
       {"DescripcionCentroDeCostoCorta", "edDescripcionCentroDeCostoCorta", "Desc. Corta: ", false, true},
       {"CuentaContable", "edCuentaContable", "Cuenta Contable: ", false, true}}};
  return c;
}

// The audit concepts of the suite have none for document types: the three
// writes use the free codes that follow the suite's last catalogue concepts.
const SimpleCatalogue& TipoDocumentoCatalogue() {
  static const SimpleCatalogue c{
      "TfrmTipoDocumento",
      "Tipos de Documentos",
      {"TipoDocumento",
       "ClaveDocumento",
       "Documento",
       "gcTipoDocumento",
       {{"ClaveDocumento", "Clave"}, {"Descripcion", "Descripción"}},
       82,
       83,
       84,
       {"Para registrar un nuevo Tipo de Documento oprima el botón Nuevo",
        "Error al añadir el Tipo de Documento, consulte la bitácora",
        "Error al modificar el Tipo de Documento, consulte la bitácora",
        "Seleccione el tipo de documento que desea suprimir", "El tipo de documento ya ha sido suprimido o no existe",
        "Error al suprimir el Tipo de Documento, consulte la bitácora", "¡Se suprimió el Tipo de Documento de la DB!",
        "Marvek", "No se puede suprimir el tipo de documento, lo usan: ", "Marvek Tipo de Documento"},
       {{"Marvek", "Error al leer la tabla de Tipos de Documento"},
        {"Marvek", "Error al abrir la tabla de Tipos de Documentos"},
        {"Tipo Documento", "Error al leer la tabla TipoDocumento"},
        {"Tipo Documento", "Error al leer la tabla TipoDocumento"},
        {"Tipo Documento", "Error al actualizar el Tipo de Documento en la DB"},
        {"Tipo Documento", "Error al modificar el Tipo de Documento en la DB"},
        {"Tipo Documento", "Error al suprimir el Tipo de Documento"}},
       {{"Documentos", {"ClaveDocumento"}, "documentos de empleados"}}},
      {{"Descripcion", "edDescripcion", "Descripción: "}}};
  return c;
}

SimpleCatalogueWindow::SimpleCatalogueWindow(MainState& state, const SimpleCatalogue& catalogue)
    : CatalogueWindow(state, catalogue.className, catalogue.caption, catalogue.definition), catalogue_(catalogue) {
  for (const SimpleField& f : catalogue.fields) {
    ui::Panel* row = pnlForm->Add<ui::Panel>("pnl" + f.control, ui::Layout::Row);
    row->Add<ui::Label>("lbl" + f.control, f.caption)->SetWidth(130);
    if (f.money) {
      auto* number = row->Add<ui::NumberEdit>(f.control);
      number->SetDecimals(2);
      controls_.push_back(number);
    } else {
      controls_.push_back(row->Add<ui::Edit>(f.control));
    }
    controls_.back()->SetStretch(true);
  }
  FormCreate();
}

ui::Control& SimpleCatalogueWindow::Field(const std::string& column) {
  for (std::size_t i = 0; i < catalogue_.fields.size(); ++i)
    if (EqualsNoCase(catalogue_.fields[i].column, column)) return *controls_[i];
  throw std::logic_error("no hay un campo " + column);
}

void SimpleCatalogueWindow::ClearField(const SimpleField& field) {
  ui::Control& control = Field(field.column);
  if (auto* number = dynamic_cast<ui::NumberEdit*>(&control)) number->SetValue(0);
  else if (auto* edit = dynamic_cast<ui::Edit*>(&control)) edit->SetText("");
}

void SimpleCatalogueWindow::ClearOnOpen() {
  for (std::size_t i = 0; i < catalogue_.fields.size(); ++i)
    if (i == 0 || catalogue_.fields[i].clearedOnOpen) ClearField(catalogue_.fields[i]);
}

void SimpleCatalogueWindow::ShowRecord(int row) {
  for (std::size_t i = 0; i < catalogue_.fields.size(); ++i) {
    const ui::Value& value = FocusedCell(row, catalogue_.fields[i].column);
    if (auto* number = dynamic_cast<ui::NumberEdit*>(controls_[i])) number->SetValue(ui::ValueToDouble(value));
    else if (auto* edit = dynamic_cast<ui::Edit*>(controls_[i])) edit->SetText(ui::ValueText(value));
  }
}

void SimpleCatalogueWindow::ClearForNew() {
  for (const SimpleField& f : catalogue_.fields)
    if (f.clearedOnNew) ClearField(f);
}

std::string SimpleCatalogueWindow::DescriptionText() const {
  return static_cast<const ui::Edit*>(controls_.front())->Text();
}

ColumnValues SimpleCatalogueWindow::FormValues(bool) const {
  ColumnValues values;
  for (std::size_t i = 0; i < catalogue_.fields.size(); ++i) {
    if (auto* number = dynamic_cast<const ui::NumberEdit*>(controls_[i]))
      values.emplace_back(catalogue_.fields[i].column, number->Value());
    else
      values.emplace_back(catalogue_.fields[i].column, static_cast<const ui::Edit*>(controls_[i])->Text());
  }
  return values;
}

}  // namespace marvek::employees
