// A numbered list of a personnel page: a grid of a fixed number of rows
// numbered 1..N in the column "ID", which the operator fills in place. A
// load copies the employee's stored rows, in ID order, into rows 1, 2, 3...;
// a save deletes the employee's rows and inserts each filled row with its
// position as ID (an unfilled row still uses up its number). "Suprimir"
// clears the current row, which is then no longer stored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::employees {

struct ListField {
  std::string name;     // the field and, when stored, the column
  std::string caption;  // the grid's column caption
  ui::ColumnKind kind = ui::ColumnKind::Text;
  bool editable = true;
  int width = 100;
  bool stored = true;         // a column of the table
  ui::Value whenEmpty = {};   // what an empty cell stores (empty: null)
  // What "Suprimir" leaves in the cell (a button cell shows it in every empty row too).
  std::function<ui::Value()> cleared = [] { return ui::Value{}; };
  // An edited value it refuses is cleared (a percentage beyond 100, a choice not offered).
  std::function<bool(const ui::Value&)> accepts = {};
};

struct NumberedListSpec {
  std::string table;  // also the key column "ClaveEmpleado" and the number "ID"
  int rows = 0;
  std::vector<ListField> fields;  // after ID
  // Whether a row (values of the fields, without ID) is stored.
  std::function<bool(const std::vector<ui::Value>&)> filled;
  // The load's select, with :ClaveEmpleado, giving the fields that are read, in order.
  std::string loadSql;
  std::vector<std::string> loaded;  // the fields the load's columns fill
};

class NumberedList {
public:
  NumberedList(ui::Control& parent, const std::string& gridName, NumberedListSpec layout);

  ui::Grid* grid = nullptr;
  ui::Menu* mnuLista = nullptr;
  ui::MenuItem* mnuSuprimir = nullptr;

  // Rows 1..N, empty, the first one current.
  void Nuevo();
  // Throws on a failed read.
  void Load(soci::session& db, int clave);
  // The save's statements, inside the caller's transaction.
  void Save(soci::session& db, int clave);
  void mnuSuprimirClick();

  int Column(const std::string& field) const;
  const ui::Value& Cell(int row, const std::string& field) const;
  void SetCell(int row, const std::string& field, ui::Value value);
  // The fields of a row, without ID.
  std::vector<ui::Value> Fields(int row) const;
  bool Filled(int row) const;
  int RowCount() const { return spec_.rows; }

private:
  NumberedListSpec spec_;
};

// Trimmed text of a cell; empty for no value.
std::string TrimmedText(const ui::Value& value);
// A whole number from 0 to 100 (or an empty cell).
bool IsPercent(const ui::Value& value);

}  // namespace marvek::employees
