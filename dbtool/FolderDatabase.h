// The database of a program folder: made with the whole schema and its first
// rows when its file does not exist yet, brought up to the complete structure
// when it does (scripts/new-program-folder).
#pragma once

#include "CreateSchema.h"
#include "Database.h"

namespace marvek::dbtool {

enum class FolderDatabase { Existing, ExistingWithErrors, Created, CreatedWithErrors };

// Creates the file named by params.database (a local path) when missing, or
// upgrades the one there; throws DatabaseError when the file cannot be created.
FolderDatabase EnsureFolderDatabase(const ConnectionParams& params, schema::SchemaFeedback& feedback);

}  // namespace marvek::dbtool
