// The loader's connection: the Firebird section of its mode's settings file.
#include <soci/soci.h>

#include "AppPath.h"
#include "Aviso.h"
#include "Database.h"
#include "IniFile.h"
#include "Installation.h"
#include "Quelmo.h"
#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"

namespace marvek {

namespace {

constexpr const char* kSeccion = "Firebird";

bool FaltaArchivo(const ModoCarga& modo, const IniFile& ini) {
  if (ini.Exists()) return false;
  if (modo.Letra == 'W')
    AvisaSinFecha("Error: El archivo de configuración " + ini.Path() + " no se encuentra");
  else
    AvisaSinFecha("Error: El archivo de configuración no se encuentra");
  return true;
}

}  // namespace

std::unique_ptr<soci::session> ConnectFromIni(const ModoCarga& modo) {
  const IniFile ini(AppPath() + modo.ArchivoIni);
  if (FaltaArchivo(modo, ini)) return nullptr;
  const auto lee = [&](const char* clave) { return Trim(ini.ReadString(kSeccion, clave)); };
  ConnectionParams p;
  p.server = lee("Server");
  p.database = lee("DataBase");
  p.user = lee(modo.ClaveUsuario);
  std::string password = lee("Password");
  const auto puertoLeido = ini.Read(kSeccion, "Port");
  const std::string puerto = puertoLeido ? Trim(*puertoLeido) : "3050";
  try {
    if (!password.empty()) password = Trim(DescifraTexto(password, CurrentInstallation().passwordPassphrase));
  } catch (const std::exception& e) {
    Avisa(std::string("Error al leer archivo ini: ") + e.what());
    password.clear();
  }
  p.password = password;
  if (p.server.empty() || p.database.empty() || p.user.empty() || p.password.empty() || puerto.empty()) {
    AvisaSinFecha("Error en los parametros de conexión con la DB");
    return nullptr;
  }
  p.port = ToIntDef(puerto, ConnectionParams::kDefaultPort);
  try {
    return OpenSession(p);
  } catch (const DatabaseError& e) {
    Avisa(std::string("Marvek|Error al conectarse a la DB|") + e.what());
  } catch (const std::exception& e) {
    Avisa(std::string("Marvek|Error Error al conectarse a la DB|") + e.what());
  }
  return nullptr;
}

bool CreaVelquoraIni(const std::string& carpeta, const ConnectionParams& c, const std::string& passphrase) {
  const ModoCarga modo = *BuscaModo("W");
  const IniFile ini(WithTrailingSeparator(carpeta) + modo.ArchivoIni);
  if (ini.Exists()) return false;
  for (const auto& [clave, valor] :
       {std::pair<const char*, std::string>{"Server", c.server}, {"DataBase", c.database}, {modo.ClaveUsuario, c.user},
        {"Password", CifraTexto(c.password, passphrase)}, {"Port", std::to_string(c.port)}})
    if (!ini.Write(kSeccion, clave, valor)) throw std::runtime_error("no se pudo escribir " + ini.Path());
  return true;
}

}  // namespace marvek
