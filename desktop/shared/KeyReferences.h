// The rows of other tables that name a key: a delete of the key is refused
// while any does, and the refusal says which rows they are, so that no row
// is left pointing at nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SqlCommand.h"

namespace soci {
class session;
}

namespace marvek {
class MainState;
}

namespace marvek::employees {

// A table whose rows name a key: a delete is refused while any does.
struct KeyReference {
  std::string table;
  std::vector<std::string> columns;  // a row refers when any of them holds the key
  std::string what;                  // how the refusal names the rows: "empleados"
};

// The refusal when the use of a key could not be read.
inline constexpr const char* kUsoNoComprobado = "No se pudo comprobar si la clave está en uso, consulte la bitácora";

// INTRO followed by the rows that name the key, "3 empleados, 1 usuarios";
// none when no row does. A failed read throws.
std::optional<std::string> InUseRefusal(soci::session& db, const std::vector<KeyReference>& references, int key,
                                        const std::string& intro);

// Appends " And Not Exists (...)" for each reference to a delete's condition:
// the delete checks again in its own transaction, so that a row added since
// the question stops it instead of being orphaned.
void AddNotReferenced(SqlCommand& command, const std::vector<KeyReference>& references, int key);

// "Delete From TABLE Where KEYCOLUMN = :Clave" with the key bound, deleting
// nothing while a reference names the key (AddNotReferenced).
SqlCommand DeleteUnlessReferenced(const std::string& table, const std::string& keyColumn,
                                  const std::vector<KeyReference>& references, int key);

// A module window's check before a delete, and after one that deleted
// nothing: when rows name the key, or their count cannot be read (logged
// under MODULE), the refusal is shown and the answer is true.
bool RefusedWhileInUse(MainState& state, std::string_view module, const std::vector<KeyReference>& references,
                       int key, const std::string& intro);

}  // namespace marvek::employees
