#include "ProgramFolder.h"

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <filesystem>
#include <fstream>

#include "AppPath.h"
#include "Installation.h"
#include "Settings.h"
#include "TextCipher.h"

namespace marvek {
namespace {

namespace fs = std::filesystem;

void WriteSettings(const std::string& path, const ConnectionParams& c, const Installation& inst) {
  std::ofstream(path, std::ios::trunc) << "[Marvek]\r\nSkin=Blue\r\n";
  const Settings s(path);
  s.Set("Firebird", "Server", c.server);
  s.Set("Firebird", "DataBase", c.database);
  s.Set("Firebird", "UserName", c.user);
  s.Set("Firebird", "Password", CifraTexto(c.password, inst.passwordPassphrase));
  s.Set("Firebird", "GP", c.IsEmbedded() ? "1" : "0");
  s.SetInt("Firebird", "Port", c.port);
  s.Set("DB", "DataBase", "Firebird");
  s.Set("Server", "Port", "5000");
}

}  // namespace

void CreateProfileStore(const std::string& path) {
  soci::session db(*soci::factory_sqlite3(), "db=" + path);
  db << "create table if not exists Empresas (ID integer primary key, Empresa text, Server text, DB text, "
        "UserName text, Password text)";
}

PreparedFolder PrepareProgramFolder(const ProgramFolderOptions& options) {
  const std::string dir = WithTrailingSeparator(fs::absolute(options.folder).lexically_normal().string());
  fs::create_directories(dir);
  for (const char* sub : {"DB", "Bitacora", "HVTmp", "Reportes", "Exportaciones", "Reprocesos", "Respaldos", "Ayuda"})
    fs::create_directories(dir + sub);

  PreparedFolder out;
  const std::string instPath = dir + Installation::kFileName;
  if (!fs::exists(instPath)) {
    Installation::Generate().Save(instPath);
    out.installationCreated = true;
  }
  Installation::AddMissingValues(instPath);
  const Installation inst = Installation::Load(instPath);

  const std::string iniPath = dir + "Marvek.ini";
  if (!fs::exists(iniPath)) {
    ConnectionParams c = options.connection;
    if (c.database.empty()) c.database = dir + "DB/MarvekDB.fdb";
    if (c.IsEmbedded() && c.password.empty()) c.password = inst.defaultDbPassword;
    WriteSettings(iniPath, c, inst);
    out.settingsCreated = true;
  }
  out.connection = ReadFirebirdSection(Settings(iniPath), inst.passwordPassphrase);

  const std::string profiles = dir + "Empresas.db";
  if (!fs::exists(profiles)) {
    CreateProfileStore(profiles);
    out.profilesCreated = true;
  }
  return out;
}

}  // namespace marvek
