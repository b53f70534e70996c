/*
 * Queries the terminal user records within a scope and shows them in a grid, with passwords masked
 * and templates shortened. The select list, the added columns and the fixed indexes in the row
 * loop follow one order, so a change to one must be made in all, and in the kStoredUser constants.
 */
#include "StoredUsersGrid.h"

#include "SqlCommand.h"
#include "TerminalUser.h"
#include "TerminalUserList.h"
#include "TerminalUserRecord.h"
#include "Text.h"

namespace marvek::zkteco {
namespace {

constexpr std::size_t kShownChars = 20;
constexpr std::size_t kFaceFlagLength = 100;

// Drops the spaces from the finger's name; the caller adds the algorithm suffix.
std::string Title(int finger) {
  std::string title;
  for (const char* c = FingerNames()[finger]; *c; ++c)
    if (*c != ' ') title += *c;
  return title;
}

}  // namespace

void LoadStoredUsersGrid(soci::session& db, ui::Grid& grid, const employees::OperatorScope& scope,
                         const StoredUsersView& view) {
  employees::SqlCommand q("select U.ID, U.Nombre, U.Password, U.ClaveRol, U.ClaveDepartamento, "
                          "D.DescripcionDepartamento");
  for (int algorithm : {9, 10})
    for (int f = 0; f < kFingerCount; ++f) q << ", U." << *FingerTemplateColumn(algorithm, f);
  // The inner join drops users without an active employee; the left join keeps them for the scope
  // conditions to judge.
  q << ", U.TemplateFace, U.RFID from UsuariosTerminal U "
       "left join Departamentos D on D.ClaveDepartamento = U.ClaveDepartamento "
    << (view.activeEmployeesOnly ? "join Empleados E on E.ClaveEmpleado = U.ID and E.Status = 0 "
                                 : "left join Empleados E on E.ClaveEmpleado = U.ID ")
    << "where 1 = 1";
  employees::AddEmployeeScope(q, scope, "E");
  q << " order by U.ID";
  // Read before the grid is cleared, so a failing query leaves the old rows showing.
  std::vector<employees::DbRow> rows = q.Rows(db);

  grid.Clear();
  for (const char* name : {"ID", "Nombre", "Password", "Rol", "ClaveDepartamento", "Departamento"})
    grid.AddColumn({.name = name, .caption = name});
  for (const char* suffix : {" A9", " A10"})
    for (int f = 0; f < kFingerCount; ++f) grid.AddColumn({.name = Title(f) + suffix, .caption = Title(f) + suffix});
  grid.AddColumn({.name = "Template Rostro", .caption = "Template Rostro"});
  grid.AddColumn({.name = "RFID", .caption = "RFID"});
  for (employees::DbRow& row : rows) {
    row[2] = MaskedPassword(ui::ValueText(row[2]));
    // Columns 6 to 25 are the templates: finger 3 of algorithm 10 is 6 + 10 + 3 = 19.
    for (int column = 6; column < 26; ++column) row[column] = FirstCharacters(ui::ValueText(row[column]), kShownChars);
    const std::string face = ui::ValueText(row[26]);
    row[26] = view.faceAsFlag ? std::string(Trim(face).size() > kFaceFlagLength ? "Si" : "No")
                              : FirstCharacters(face, kShownChars);
  }
  grid.SetRows(std::move(rows));
  grid.FitColumns();
  if (grid.RowCount() > 0) grid.SetFocusedRow(0);
}

}  // namespace marvek::zkteco
