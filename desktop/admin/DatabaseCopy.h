// A consistent copy of the database file while other programs keep using
// it: the engine's physical backup lock holds the file's pages still (the
// changes go to a side file meanwhile) while it is copied, and the lock is
// always released, also when the copy fails. The copy is then marked as a
// normal database, so that it opens by itself once restored.
#pragma once

#include <string>

namespace soci {
class session;
}

namespace marvek::admin {

// Copies the database file to target (replacing it); throws on any failure,
// leaving no partial copy behind.
void CopyDatabaseLocked(soci::session& db, const std::string& databaseFile, const std::string& target);

// Clears the backup-lock state that a file copied under the lock carries in its header.
void ClearBackupState(const std::string& copy);

}  // namespace marvek::admin
