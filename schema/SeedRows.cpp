// The fixed blocks of first rows: each data file becomes one INSERT per row,
// run through the statement runner under the block's object name.
#include <stdexcept>
#include <string>
#include <vector>

#include "CreateSchema.h"
#include "Database.h"
#include "SeedData.h"
#include "Seeds.h"
#include "Tables.h"
#include "Text.h"

namespace marvek::schema {
namespace {

struct Block {
  std::string_view file;
  std::string_view table;
  std::string_view objectName;
};

constexpr Block kBlocks[] = {
    {"Empresa", "Empresa", "Empresa"},
    {"Departamentos", "Departamentos", "Insert Departamentos"},
    {"Roles", "Roles", "InsertRoles"},
    {"TipoProceso", "TipoProceso", "InsertTipoProceso"},
    {"TipoVerificacion", "TipoVerificacion", "InsertTipoVerificacion"},
    {"TipoDia", "TipoDia", "TipoDia"},
    {"TipoChecada", "TipoChecada", "Insert TipoChecada"},
    {"Sucursales", "Sucursales", "Insert Sucursales"},
    {"Puestos", "Puestos", "Insert Puestos"},
    {"TipoDocumento", "TipoDocumento", "TipoDocumento"},
    {"Estados", "Estados", "Insert Estados"},
    {"ZonasHorarias", "ZonasHorarias", "InsertZonasHorarias"},
    {"BitacoraConceptos", "BitacoraConceptos", "Insert BitacoraConceptos"},
    {"Horarios", "Horarios", "Horarios"},
    {"CalendarioMaestro", "CalendarioMaestro", "CalendarioMaestro"},
    {"CalendarioDetalle", "CalendarioDetalle", "CalendarioDetalle"},
    {"ReglaVacacionalMaestro", "ReglaVacacionalMaestro", "ReglaVacacionalMaestro"},
    {"ReglaVacacionalDetalle", "ReglaVacacionalDetalle", "ReglaVacacionalDetalle"},
    {"Nacionalidades", "Nacionalidades", "Nacionalidades"},
    {"Continentes", "Continentes", "Continentes"},
    {"Paises", "Paises", "Paises"},
    {"Religiones", "Religiones", "Religiones"},
    {"Idiomas", "Idiomas", "Idiomas"},
    {"Deportes", "Deportes", "Deportes"},
    {"Pasatiempos", "Pasatiempos", "Pasatiempos"},
};

// A header column of this name gives the row's object name instead of a value.
constexpr std::string_view kObjectColumn = "@Objeto";

const Block& FindBlock(std::string_view name) {
  for (const Block& b : kBlocks)
    if (b.file == name) return b;
  throw std::logic_error("bloque de datos desconocido: " + std::string(name));
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

std::vector<std::vector<std::string>> Lines(std::string_view text) {
  std::vector<std::vector<std::string>> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (!Trim(line).empty()) out.push_back(Fields(line));
    start = end + 1;
  }
  return out;
}

bool IsNumericType(std::string_view type) {
  for (std::string_view prefix : {"INTEGER", "SMALLINT", "NUMERIC", "DECIMAL", "DOUBLE"})
    if (type.substr(0, prefix.size()) == prefix) return true;
  return false;
}

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') digits = true;
    else if (text[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

// A value as the INSERT writes it: numbers bare (checked), everything else quoted.
std::string Literal(const TableDef& table, const std::string& column, const std::string& value) {
  const ColumnDef* def = table.FindColumn(column);
  if (!def) throw std::logic_error("columna desconocida " + std::string(table.name) + "." + column);
  if (!IsNumericType(def->type)) return "'" + QuoteLiteral(value) + "'";
  if (!IsNumber(value)) throw std::logic_error("valor no numérico para " + column + ": " + value);
  return value;
}

// The INSERTs of the rows of a data file that pass the filter.
template <typename Filter>
std::vector<SchemaCreator::Statement> BlockStatements(std::string_view file, std::string_view table,
                                                      std::string_view objectName, Filter keep) {
  const TableDef& def = Table(table);
  const auto lines = Lines(SeedFile(file));
  if (lines.empty()) throw std::logic_error("archivo de datos vacío: " + std::string(file));
  const std::vector<std::string>& header = lines.front();
  std::vector<SchemaCreator::Statement> statements;
  for (size_t r = 1; r < lines.size(); ++r) {
    const std::vector<std::string>& row = lines[r];
    if (row.size() != header.size())
      throw std::logic_error("fila incompleta en " + std::string(file) + ": " + std::to_string(r + 1));
    if (!keep(header, row)) continue;
    std::string shown(objectName), columns, values;
    for (size_t c = 0; c < header.size(); ++c) {
      if (header[c] == kObjectColumn) {
        shown = row[c];
        continue;
      }
      columns += (columns.empty() ? "" : ", ") + Identifier(def, header[c]);
      values += (values.empty() ? "" : ", ") + Literal(def, header[c], row[c]);
    }
    statements.push_back({"INSERT INTO " + TableName(def) + " (" + columns + ") VALUES (" + values + ")", shown});
  }
  return statements;
}

template <typename Filter>
void RunBlock(SchemaCreator& creator, std::string_view file, std::string_view table, std::string_view objectName,
              Filter keep) {
  creator.ExecSchemaBlock(BlockStatements(file, table, objectName, keep));
}

bool KeepAll(const std::vector<std::string>&, const std::vector<std::string>&) { return true; }

}  // namespace

std::vector<SchemaCreator::Statement> RowStatements(std::string_view block) {
  const Block& b = FindBlock(block);
  return BlockStatements(b.file, b.table, b.objectName, KeepAll);
}

std::vector<SchemaCreator::Statement> RowStatements(std::string_view block, const std::function<bool(int key)>& keep) {
  const Block& b = FindBlock(block);
  return BlockStatements(b.file, b.table, b.objectName,
                         [&](const std::vector<std::string>&, const std::vector<std::string>& row) {
                           return keep(std::stoi(row.front()));
                         });
}

void InsertRows(SchemaCreator& creator, std::string_view block) {
  const Block& b = FindBlock(block);
  RunBlock(creator, b.file, b.table, b.objectName, KeepAll);
}

void InsertIncidenceCatalogue(SchemaCreator& creator) {
  constexpr int kSanction = 100, kVacation = 200;
  const IncidenceVariant variant = creator.Variant();
  if (variant == IncidenceVariant::Noi)
    RunBlock(creator, "CatalogoIncidenciasNOI", "CatalogoIncidencias", "Insert CatalogoIncidencias", KeepAll);
  const int lastKey = variant == IncidenceVariant::Noi ? 0 : variant == IncidenceVariant::Contpaqi ? 13 : 16;
  RunBlock(creator, "CatalogoIncidencias", "CatalogoIncidencias", "Incidencias",
           [&](const std::vector<std::string>&, const std::vector<std::string>& row) {
             const int key = std::stoi(row.front());
             return key <= lastKey || key == kSanction || key == kVacation;
           });
}

}  // namespace marvek::schema
