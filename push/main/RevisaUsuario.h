// The checks of a user uploaded by a terminal before any statement: a user
// whose texts its columns cannot keep would fail in the database at every
// re-send of the upload, so it is logged and skipped instead.
#pragma once

#include <string>

#include "data/DataUsers.h"

namespace marvek::push {

// Why the user cannot be stored, or empty. The name is cut to its columns
// later; only its characters are checked.
std::string RevisaUsuario(const UploadedUser& user);

}  // namespace marvek::push
