#include "FolderDatabase.h"

#include <filesystem>

namespace marvek::dbtool {

FolderDatabase EnsureFolderDatabase(const ConnectionParams& params, schema::SchemaFeedback& feedback) {
  if (std::filesystem::exists(params.database)) {
    schema::SchemaCreator creator(feedback);
    creator.SetConnection(params);
    return creator.UpgradeSchema() ? FolderDatabase::Existing : FolderDatabase::ExistingWithErrors;
  }
  return schema::CreateDatabaseWithSchema(params, feedback) ? FolderDatabase::Created
                                                            : FolderDatabase::CreatedWithErrors;
}

}  // namespace marvek::dbtool
