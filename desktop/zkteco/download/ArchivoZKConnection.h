// The database the punch-file window hands its records to, over a connection
// of its own: section "ArchivoZK" of the settings file, with the keys
// DataBase (default "database.fdb"), UserName (default "sysdba") and
// Password (enciphered as the main connection's; none is built in); the
// server and port are the main connection's unless the section names them.
#pragma once

#include <string>

#include "Database.h"

namespace marvek {
class Settings;
}

namespace marvek::zkteco {

inline constexpr const char* kArchivoZKSection = "ArchivoZK";

// Throws CipherError when the stored password cannot be read.
ConnectionParams ReadArchivoZKSection(const Settings& settings, const std::string& passwordPassphrase);
// The same from the settings file beside the executable.
ConnectionParams ArchivoZKConnection();

}  // namespace marvek::zkteco
