// The grid of the terminal user records the user transfer windows show: id,
// name, password (masked), role, department, the first characters of the
// twenty finger templates, the face and the card, ordered by id, within the
// operator's scope.
#pragma once

#include "Scope.h"
#include "ui/Ui.h"

namespace soci {
class session;
}

namespace marvek::zkteco {

struct StoredUsersView {
  bool activeEmployeesOnly = false;  // users of employees in "Alta" only
  bool faceAsFlag = false;           // "Si"/"No" for a face, else its first characters
};

inline constexpr int kStoredUserId = 0, kStoredUserNombre = 1, kStoredUserRol = 3, kStoredUserRFID = 27;

// Clears the grid and loads it; throws on a database error.
void LoadStoredUsersGrid(soci::session& db, ui::Grid& grid, const employees::OperatorScope& scope,
                         const StoredUsersView& view);

}  // namespace marvek::zkteco
