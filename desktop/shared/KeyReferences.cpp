/*
 * Builds SQL that finds rows naming a key, used two ways: as counts that word a refusal for the
 * user, and as conditions inside the delete itself. Both go through AddReferenceCondition, so
 * question and delete agree on what counts as a reference.
 */
#include "KeyReferences.h"

#include "MainState.h"
#include "ModuleWindow.h"

namespace marvek::employees {
namespace {

// " c0 = :p0 Or c1 = :p1 ...": a row of the reference's table that holds the key.
void AddReferenceCondition(SqlCommand& command, const KeyReference& r, int key, const std::string& prefix) {
  // A reference needs at least one column, or the Where clause would end empty.
  for (std::size_t i = 0; i < r.columns.size(); ++i) {
    const std::string parameter = prefix + std::to_string(i);
    command << (i ? " Or " : "") << r.columns[i] << " = :" << parameter;
    command.Bind(parameter, key);
  }
}

}  // namespace

std::optional<std::string> InUseRefusal(soci::session& db, const std::vector<KeyReference>& references, int key,
                                        const std::string& intro) {
  std::string uses;
  for (const KeyReference& r : references) {
    SqlCommand count;
    count << "Select Count(*) From " << r.table << " Where ";
    AddReferenceCondition(count, r, key, "Clave");
    const long long n = count.Scalar(db);
    if (n > 0) uses += (uses.empty() ? "" : ", ") + std::to_string(n) + " " + r.what;
  }
  if (uses.empty()) return std::nullopt;
  return intro + uses;
}

void AddNotReferenced(SqlCommand& command, const std::vector<KeyReference>& references, int key) {
  for (std::size_t r = 0; r < references.size(); ++r) {
    command << " And Not Exists (Select 1 From " << references[r].table << " Where ";
    // The reference's index and the underscore keep parameter names apart within one command:
    // without the underscore, reference 1 column 10 and reference 11 column 0 would both be
    // Ref110.
    AddReferenceCondition(command, references[r], key, "Ref" + std::to_string(r) + "_");
    command << ")";
  }
}

SqlCommand DeleteUnlessReferenced(const std::string& table, const std::string& keyColumn,
                                  const std::vector<KeyReference>& references, int key) {
  SqlCommand remove;
  remove << "Delete From " << table << " Where " << keyColumn << " = :Clave";
  remove.Bind("Clave", key);
  AddNotReferenced(remove, references, key);
  return remove;
}

bool RefusedWhileInUse(MainState& state, std::string_view module, const std::vector<KeyReference>& references,
                       int key, const std::string& intro) {
  // Starts as the refusal, so that a read that throws before the assignment still blocks the
  // delete; only a finished count can clear it.
  std::optional<std::string> refusal = kUsoNoComprobado;
  Lectura(state, module, "Error al leer los registros que usan la clave",
          [&] { refusal = InUseRefusal(state.Session(), references, key, intro); });
  if (refusal) InfoBox(*refusal);
  return refusal.has_value();
}

}  // namespace marvek::employees
