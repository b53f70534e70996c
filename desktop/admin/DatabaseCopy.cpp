#include "DatabaseCopy.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <soci/soci.h>

#include "Bitacora.h"

namespace marvek::admin {
namespace {

// The header page: its flags word, and the bits of the backup-lock state in it.
constexpr std::streamoff kHeaderFlagsOffset = 42;
constexpr std::uint16_t kBackupStateMask = 0x0C00;

class BackupLock {
public:
  explicit BackupLock(soci::session& db) : db_(db) {
    db_ << "ALTER DATABASE BEGIN BACKUP";
    db_.commit();
  }
  ~BackupLock() {
    try {
      db_ << "ALTER DATABASE END BACKUP";
      db_.commit();
    } catch (const std::exception& e) {
      // The side file stays until the next end of backup; the copy is reported by the caller.
      RegistraError("Respaldo Manual", "Error al terminar el respaldo de la DB", e.what());
    }
  }
  BackupLock(const BackupLock&) = delete;
  BackupLock& operator=(const BackupLock&) = delete;

private:
  soci::session& db_;
};

}  // namespace

void ClearBackupState(const std::string& copy) {
  std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
  unsigned char flags[2] = {};
  if (!file.seekg(kHeaderFlagsOffset).read(reinterpret_cast<char*>(flags), 2))
    throw std::runtime_error("no se pudo leer la cabecera de " + copy);
  const std::uint16_t value = static_cast<std::uint16_t>(flags[0] | flags[1] << 8) & ~kBackupStateMask;
  flags[0] = static_cast<unsigned char>(value & 0xFF);
  flags[1] = static_cast<unsigned char>(value >> 8);
  if (!file.seekp(kHeaderFlagsOffset).write(reinterpret_cast<const char*>(flags), 2).flush())
    throw std::runtime_error("no se pudo escribir la cabecera de " + copy);
}

void CopyDatabaseLocked(soci::session& db, const std::string& databaseFile, const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::equivalent(databaseFile, target, error))
    throw std::runtime_error("la carpeta de respaldo es la de la base de datos");  // never touch the database
  try {
    {
      BackupLock lock(db);
      fs::copy_file(databaseFile, target, fs::copy_options::overwrite_existing);
    }
    ClearBackupState(target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(target, ignored);
    throw;
  }
}

}  // namespace marvek::admin
