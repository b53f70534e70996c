// The schema's objects beside its tables: the suite's database role, the
// generators and the indexes, with their DDL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvek::schema {

// The database role of the suite. Every table is granted to it (all rights)
// and every generator or sequence (USAGE), instead of to every login of the
// server; operators receive the role and the programs connect with it.
inline constexpr const char* kSuiteRole = "MARVEK_SUITE";
// The read-only role of the suite: SELECT on every table and nothing else.
// The custom queries connect with it, so no text an operator types there can
// change the database.
inline constexpr const char* kQueryRole = "MARVEK_CONSULTA";

struct GeneratorDef {
  std::string_view name;
  std::string_view table;   // the table and column it numbers
  std::string_view column;
};

struct IndexDef {
  std::string_view name;
  std::string_view table;
  std::vector<std::string_view> columns;  // ascending, not unique
};

// The generators and indexes of a new database.
const std::vector<GeneratorDef>& Generators();
const std::vector<IndexDef>& Indexes();
const GeneratorDef& Generator(std::string_view name);
const IndexDef& Index(std::string_view name);

std::string CreateRoleDdl();
// "CREATE GENERATOR Name" (start value 0: the first Gen_ID(Name, 1) gives 1).
std::string CreateGeneratorDdl(std::string_view generator);
// USAGE of a generator or sequence to the suite's role.
std::string GrantGeneratorDdl(std::string_view generator);
std::string CreateIndexDdl(const IndexDef& index);

}  // namespace marvek::schema
