/*
 * Builds connection parameters from one settings section, with the main connection's server and
 * port as fallback; ArchivoZKConnection only supplies the default Settings and the installation's
 * passphrase.
 */
#include "ArchivoZKConnection.h"

#include "Installation.h"
#include "Settings.h"
#include "TextCipher.h"

namespace marvek::zkteco {

ConnectionParams ReadArchivoZKSection(const Settings& settings, const std::string& passwordPassphrase) {
  ConnectionParams p;
  p.server = settings.Get(kArchivoZKSection, "Server", settings.Get("Firebird", "Server", "localhost"));
  p.port = settings.GetInt(kArchivoZKSection, "Port",
                           settings.GetInt("Firebird", "Port", ConnectionParams::kDefaultPort));
  p.database = settings.Get(kArchivoZKSection, "DataBase", "database.fdb");
  p.user = settings.Get(kArchivoZKSection, "UserName", "sysdba");
  const std::string stored = settings.Get(kArchivoZKSection, "Password");
  // Deciphering is skipped when no password is stored, so p.password keeps its default and the
  // cipher is not given an empty text.
  if (!stored.empty()) p.password = DescifraTexto(stored, passwordPassphrase);
  return p;
}

ConnectionParams ArchivoZKConnection() {
  return ReadArchivoZKSection(Settings(), CurrentInstallation().passwordPassphrase);
}

}  // namespace marvek::zkteco
