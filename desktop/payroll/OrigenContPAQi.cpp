/*
 * Reads tables of another database over ODBC. ConectaODBC has CadenaODBC check the data and build
 * the connection string, then opens the session that the returned object owns. Lee accepts only
 * names that Tablas lists, so each read queries the catalogue first.
 */
#include "OrigenContPAQi.h"

#include <soci/odbc/soci-odbc.h>
#include <soci/soci.h>

#include <algorithm>
#include <stdexcept>

#include "Text.h"

namespace marvek::payroll {
namespace {

// A connection-string value: no separators, braces or control characters.
std::string Valor(const std::string& value, const char* campo) {
  // The unsigned type matters: with a signed char, the bytes of accented letters would be negative
  // and be refused as control characters.
  for (unsigned char c : value)
    if (c == ';' || c == '{' || c == '}' || c < 0x20)
      throw std::invalid_argument(std::string("El campo ") + campo + " contiene caracteres no válidos");
  return value;
}

bool EsDeArchivo(const std::string& driver) { return ToUpperAscii(driver).find("SQLITE") != std::string::npos; }

class OrigenODBC : public OrigenNomina {
public:
  explicit OrigenODBC(const std::string& cadena) : db_(*soci::factory_odbc(), cadena) {}

  std::vector<std::string> Tablas() override {
    std::vector<std::string> nombres;
    // SQL Server lists them in its information schema; a SQLite file in its master table.
    for (const char* sql : {"Select TABLE_NAME From INFORMATION_SCHEMA.TABLES Order By TABLE_NAME",
                            "Select name From sqlite_master Where type in ('table', 'view') Order By name"}) {
      // A query the database does not know throws and the next one is tried; names collected
      // before the error are dropped. If both fail, the list is empty and Lee refuses any table.
      try {
        soci::rowset<std::string> rows = db_.prepare << sql;
        for (const std::string& n : rows) nombres.push_back(n);
        return nombres;
      } catch (const soci::soci_error&) {
        nombres.clear();
      }
    }
    return nombres;
  }

  TablaLeida Lee(const std::string& tabla) override {
    const std::vector<std::string> catalogo = Tablas();
    if (std::find(catalogo.begin(), catalogo.end(), tabla) == catalogo.end())
      throw std::invalid_argument("Seleccione una tabla válida");
    std::string identificador = "\"";
    // Table names cannot be bound as parameters, so the name is quoted and its inner quotes
    // doubled: a"b becomes "a""b".
    for (char c : tabla) identificador += c == '"' ? std::string("\"\"") : std::string(1, c);
    TablaLeida t;
    t.nombre = tabla;
    t.filas = employees::SqlCommand("Select * From " + identificador + "\"").Rows(db_, &t.columnas);
    t.leida = true;
    return t;
  }

private:
  soci::session db_;
};

}  // namespace

// Server and user are required unless the driver name contains "SQLITE" in any case; a file
// database then gets no SERVER or PORT. Values are trimmed except the password, where spaces may
// count, and empty user or password fields are omitted.
std::string CadenaODBC(const DatosODBC& d) {
  const bool archivo = EsDeArchivo(d.driver);
  if (Trim(d.driver).empty()) throw std::invalid_argument("Falta definir el controlador ODBC");
  if (!archivo && Trim(d.servidor).empty()) throw std::invalid_argument("Falta definir el Servidor");
  if (Trim(d.baseDeDatos).empty()) throw std::invalid_argument("Falta definir la base de datos");
  if (!archivo && Trim(d.usuario).empty()) throw std::invalid_argument("Falta el usuario");
  std::string cadena = "DRIVER={" + Valor(Trim(d.driver), "Controlador") + "};";
  if (!archivo) cadena += "SERVER=" + Valor(Trim(d.servidor), "Servidor") + ";PORT=" + std::to_string(d.puerto) + ";";
  cadena += "DATABASE=" + Valor(Trim(d.baseDeDatos), "Base de Datos") + ";";
  if (!Trim(d.usuario).empty()) cadena += "UID=" + Valor(Trim(d.usuario), "Usuario") + ";";
  if (!d.clave.empty()) cadena += "PWD=" + Valor(d.clave, "Clave") + ";";
  return cadena;
}

std::unique_ptr<OrigenNomina> ConectaODBC(const DatosODBC& datos) {
  return std::make_unique<OrigenODBC>(CadenaODBC(datos));
}

}  // namespace marvek::payroll
