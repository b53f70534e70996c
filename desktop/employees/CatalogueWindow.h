// The catalogue-window pattern: a read-only list of the catalogue beside a
// form, with New, Save and Delete, key search on Enter, the status texts of
// the main window, confirmations, one transaction per write followed by its
// audit event, the highest key + 1 as proposed key and the four exports.
// A key's dependent rows can go with it in the delete's transaction.
// Each catalogue describes its table, list, texts and references in a
// CatalogueDefinition and adds its own fields through the hooks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KeyReferences.h"
#include "ListColumns.h"
#include "SqlCommand.h"
#include "ui/Ui.h"

namespace marvek {
class MainState;
}

namespace marvek::employees {



// A table whose rows name a catalogue key: a delete is refused while any does.
using CatalogueReference = KeyReference;

struct CatalogueTexts {
  std::string saveKeyZero, insertFailed, updateFailed, deleteKeyZero, deleteMissing, deleteFailed, deleted;
  std::string deleteFailedTitle = "Marvek";
  std::string inUse;  // "No se puede suprimir el departamento, lo usan: " followed by the references
  std::string exportTitle;
};

// Module word and message of each log line (the exception's text follows).
struct LogText {
  std::string module, message;
};
struct CatalogueLog {
  LogText openData, openFailed, exists, max, insert, update, remove;
};

struct CatalogueDefinition {
  std::string table, keyColumn;
  std::string keyName;  // the key controls are edClave + keyName and lblClave + keyName
  std::string grid;     // the list's name
  std::vector<ListColumn> list;  // the first one is the key
  int auditInsert = 0, auditUpdate = 0, auditDelete = 0;
  CatalogueTexts texts;
  CatalogueLog log;
  std::vector<CatalogueReference> references;
};

using ColumnValues = std::vector<std::pair<std::string, ui::Value>>;

class CatalogueWindow : public ui::Form {
public:
  ~CatalogueWindow() override;

  ui::Button* btnNuevo = nullptr;
  ui::Button* btnGuardar = nullptr;
  ui::Button* btnSuprimir = nullptr;
  ui::NumberEdit* edClave = nullptr;  // the key field (edClaveDepartamento ...)
  ui::Label* lblClave = nullptr;      // the shown key (lblClaveDepartamento ...)
  ui::Panel* pnlForm = nullptr;       // where the catalogue's own fields stand
  ui::Grid* gcLista = nullptr;
  ui::Button* btnExportaExcel = nullptr;
  ui::Button* btnExportaXML = nullptr;
  ui::Button* btnExportaTXT = nullptr;
  ui::Button* btnExportaHTML = nullptr;
  bool bEditing = false;

  // The pattern's operations.
  bool OpenData();
  void RefreshData();
  bool BuscaReg(int key);
  void Nuevo();
  // Empty optional: the test itself failed (logged and shown).
  std::optional<bool> Existe(int key);
  // Shows the refusal the check gives, or the failure of its read; true when the action must stop.
  bool Refused(const std::function<std::optional<std::string>()>& check);
  // Highest key + 1; -1 on failure (logged).
  int Max();
  bool Insert(int key);
  bool Update(int key);
  // The key's row and its dependent rows in one transaction, only while nothing refers to the key;
  // false (nothing deleted) otherwise or on failure (logged).
  bool Delete(int key);

  void FormCreate();
  void btnNuevoClick();
  void btnGuardarClick();
  void btnSuprimirClick();
  void edClaveKeyDown();
  void gcListaFocusedRecordChanged();

  // The key the form shows (the shown key, else the key field).
  int FormKey() const;
  // The last status text written into the main window's status bar.
  const std::string& StatusText() const { return status_; }
  const CatalogueDefinition& Definition() const { return definition_; }

protected:
  CatalogueWindow(MainState& state, std::string className, std::string caption, const CatalogueDefinition& definition);

  // The catalogue's own fields: opening, showing the focused row, New, what a write stores.
  virtual void ClearOnOpen() {}
  virtual void ShowRecord(int row) = 0;
  virtual void ClearForNew() = 0;
  virtual std::string DescriptionText() const = 0;
  virtual ColumnValues FormValues(bool forUpdate) const = 0;
  // A refusal shown before a save or a delete (reserved keys); none by default.
  virtual std::optional<std::string> SaveRefusal(int) { return std::nullopt; }
  virtual std::optional<std::string> DeleteRefusal(int) { return std::nullopt; }
  // The deletes of the rows that belong to the key and go with it, in the delete's transaction.
  virtual std::vector<SqlCommand> DependentDeletes(int) const { return {}; }

  // The list's column of that table column; -1 when the list has none.
  int ListColumnOf(const std::string& column) const;
  const ui::Value& FocusedCell(int row, const std::string& column) const;
  void SetStatus(const std::string& text);
  // The colour sample's click on a saved row: the chooser, and only when the
  // operator accepts, the six colour columns of the key, the list reloaded and
  // put back on the same position.
  void ChangeColours(ui::Control& sample, int key, const LogText& failure);
  void LogError(const LogText& text, const std::exception& e) const;
  MainState& State() { return state_; }

private:
  // The commands in one transaction, then the audit event (none for concept 0).
  bool Write(const std::vector<SqlCommand>& commands, int audit, int key, const LogText& log);
  std::optional<std::string> InUse(int key);
  void UpdateListRow(int key);
  void Export(void (*exporter)(const ui::Grid&, const std::string&));

  MainState& state_;
  const CatalogueDefinition& definition_;
  std::string status_;
};

}  // namespace marvek::employees
