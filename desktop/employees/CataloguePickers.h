// The catalogue pickers: small modal windows that list one catalogue
// read-only and hand the key of a double-clicked row back to their opener
// by the picker contract. One class serves the whole family; each member is
// a row of a table (caption, query, scope, placement, log word) with its
// chain of openers.
#pragma once

#include <memory>
#include <string>

#include "PickerContract.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {

// The chosen row: its key and the text of its second column (description, language, sport...).
struct CatalogueChoice {
  int clave = 0;
  std::string descripcion;
};

struct CataloguePickerDefinition;

class CataloguePicker : public ui::Form {
public:
  CataloguePicker(MainState& state, const CataloguePickerDefinition& definition);

  PickerContract<CatalogueChoice>& Contract() { return contract_; }
  const CataloguePickerDefinition& Definition() const { return definition_; }

  ui::Grid* gcLista = nullptr;
  // Countries only: the continent filter and its refresh button.
  ui::ComboBox* cbContinentes = nullptr;
  ui::Button* btnRefresh = nullptr;

  void FormCreate();
  bool OpenData();
  void gcListaDblClick();

private:
  void LoadRows(const std::vector<std::vector<ui::Value>>& rows);
  MainState& state_;
  const CataloguePickerDefinition& definition_;
  PickerContract<CatalogueChoice> contract_;
};

// The members, by class name ("TfrmSeleccionarDepartamentos"); throws for an unknown one.
const CataloguePickerDefinition& CataloguePickerNamed(const std::string& className);
std::unique_ptr<CataloguePicker> NewCataloguePicker(MainState& state, const std::string& className);
// Every member's class name, in the order of the family.
std::vector<std::string> CataloguePickerNames();

}  // namespace marvek::employees
