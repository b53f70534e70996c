#include "Tables.h"

#include <stdexcept>

#include "Objects.h"
#include "Text.h"

namespace marvek::schema {
namespace {

const TableDef* FindIn(const std::vector<TableDef>& tables, std::string_view name) {
  for (const TableDef& t : tables) {
    if (t.QuotedNames() ? t.name == name : EqualsNoCase(std::string(t.name), std::string(name))) return &t;
  }
  return nullptr;
}

}  // namespace

const ColumnDef* TableDef::FindColumn(std::string_view column) const {
  for (const ColumnDef& c : columns)
    if (EqualsNoCase(std::string(c.name), std::string(column))) return &c;
  return nullptr;
}

const TableDef& Table(std::string_view name) {
  if (const TableDef* t = FindIn(ToolTables(), name)) return *t;
  if (const TableDef* t = FindIn(UpgradeOnlyTables(), name)) return *t;
  throw std::out_of_range("tabla desconocida: " + std::string(name));
}

std::string Identifier(const TableDef& table, std::string_view name) {
  if (table.QuotedNames()) return "\"" + std::string(name) + "\"";
  return std::string(name);
}

std::string TableName(const TableDef& table) { return Identifier(table, table.name); }

std::string ColumnDdl(const TableDef& table, const ColumnDef& column) {
  std::string ddl = Identifier(table, column.name) + " " + std::string(column.type);
  if (!column.defaultValue.empty()) ddl += " DEFAULT " + std::string(column.defaultValue);
  if (column.notNull) ddl += " NOT NULL";
  return ddl;
}

std::string CreateTableDdl(const TableDef& table) {
  std::string ddl = "CREATE TABLE " + TableName(table) + " (";
  const char* sep = "\n  ";
  for (const ColumnDef& c : table.columns) {
    ddl += sep + ColumnDdl(table, c);
    sep = ",\n  ";
  }
  if (!table.primaryKey.empty()) {
    ddl += ",\n  PRIMARY KEY (";
    for (size_t i = 0; i < table.primaryKey.size(); ++i)
      ddl += (i ? ", " : "") + Identifier(table, table.primaryKey[i]);
    ddl += ")";
  }
  return ddl + "\n)";
}

std::string AddColumnDdl(const TableDef& table, const ColumnDef& column) {
  return "ALTER TABLE " + TableName(table) + " ADD " + ColumnDdl(table, column);
}

std::string GrantTableDdl(const TableDef& table) {
  // The rights table is written by the database administrator only: an
  // operator who could write it could raise their own rights.
  const bool readOnly = std::string_view(table.name) == "UsuariosSistema";
  return std::string("GRANT ") + (readOnly ? "SELECT" : "ALL") + " ON " + TableName(table) + " TO ROLE " + kSuiteRole;
}

}  // namespace marvek::schema
