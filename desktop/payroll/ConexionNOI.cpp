/*
 * Reads and stores the settings of the NOI connection, and looks up and reads that database's
 * tables. The table names from NombresDeTablas feed both ClasificaTablasNOI, which sorts them by
 * prefix, and LeeTabla, which checks a requested name against them before building its statement.
 */
#include "ConexionNOI.h"

#include <soci/soci.h>

#include <algorithm>
#include <stdexcept>

#include "Settings.h"
#include "Text.h"
#include "TextCipher.h"

namespace marvek::payroll {
namespace {

bool Empieza(const std::string& nombre, const char* prefijo) { return StartsWith(ToUpperAscii(nombre), prefijo); }

}  // namespace

ConnectionParams LeeConfigNOI(const Settings& settings, const std::string& passphrase) {
  ConnectionParams p;
  p.server = settings.Get(kSeccionNOI, "Server", "localhost");
  p.database = settings.Get(kSeccionNOI, "DataBase");
  p.user = settings.Get(kSeccionNOI, "UserName");
  p.port = settings.GetInt(kSeccionNOI, "Port", ConnectionParams::kDefaultPort);
  const std::string stored = settings.Get(kSeccionNOI, "Password");
  // An empty stored value means no password and is not deciphered.
  if (!stored.empty()) p.password = DescifraTexto(stored, passphrase);
  return p;
}

bool GuardaConfigNOI(const Settings& settings, const ConnectionParams& p, const std::string& passphrase) {
  if (!settings.Exists()) return false;
  // The chain stops at the first key that cannot be set: the ones after it are not tried and the
  // result is false.
  return settings.Set(kSeccionNOI, "Server", p.server) && settings.Set(kSeccionNOI, "DataBase", p.database) &&
         settings.Set(kSeccionNOI, "UserName", p.user) &&
         settings.Set(kSeccionNOI, "Password", CifraTexto(Trim(p.password), passphrase)) &&
         settings.SetInt(kSeccionNOI, "Port", p.port);
}

TablasNOI ClasificaTablasNOI(const std::vector<std::string>& nombres) {
  TablasNOI t;
  for (const std::string& n : nombres) {
    if (Empieza(n, "FT")) t.faltas.push_back(n);
    // The prefix and "LIBRES" ignore case, but the C is looked for in the name as given: "TB01" is
    // taken and "TBC01" is not.
    if (Empieza(n, "TB") && ToUpperAscii(n).find("LIBRES") == std::string::npos && n.find('C') == std::string::npos)
      t.empleados.push_back(n);
    if (Empieza(n, "DEPTOS")) t.departamentos.push_back(n);
    if (Empieza(n, "PUESTOS")) t.puestos.push_back(n);
  }
  return t;
}

std::vector<std::string> NombresDeTablas(soci::session& db) {
  std::vector<std::string> nombres;
  soci::transaction tr(db);
  // Firebird pads these names with spaces; without the Trim the exact comparison in LeeTabla would
  // not find them. The coalesce counts a null system flag as a user table.
  soci::rowset<std::string> rows = db.prepare << "Select Trim(RDB$RELATION_NAME) From RDB$RELATIONS "
                                                 "Where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
  for (const std::string& n : rows) nombres.push_back(n);
  tr.commit();
  return nombres;
}

TablaLeida LeeTabla(soci::session& db, const std::string& nombre) {
  const std::vector<std::string> catalogo = NombresDeTablas(db);
  // The comparison is exact, case included, as a quoted identifier in Firebird also is.
  if (std::find(catalogo.begin(), catalogo.end(), nombre) == catalogo.end())
    throw std::invalid_argument("La tabla " + nombre + " no existe en la base de datos");
  // A table name cannot be a bound parameter, so it is quoted and its inner quotes are doubled:
  // A"B becomes "A""B".
  std::string identificador = "\"";
  for (char c : nombre) identificador += c == '"' ? std::string("\"\"") : std::string(1, c);
  identificador += "\"";
  TablaLeida t;
  t.nombre = nombre;
  t.filas = employees::SqlCommand("Select * From " + identificador).Rows(db, &t.columnas);
  t.leida = true;
  return t;
}

}  // namespace marvek::payroll
