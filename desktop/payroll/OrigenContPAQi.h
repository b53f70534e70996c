// The payroll program CONTPAQi's database, read only, reached through ODBC:
// the connection is built from its fields, each checked (a value that could
// change the connection's meaning is refused), never from typed connection
// text; table names are checked against the database's catalogue and
// quoted as identifiers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ConexionNOI.h"

namespace soci {
class session;
}

namespace marvek::payroll {

struct DatosODBC {
  std::string driver = "FreeTDS";  // the ODBC driver installed for SQL Server
  std::string servidor, baseDeDatos, usuario, clave;
  int puerto = 1433;
};

// "DRIVER={...};SERVER=...;PORT=...;DATABASE=...;UID=...;PWD=...;" with the
// fields given. Throws std::invalid_argument naming the field ("Falta definir
// el Servidor", "Falta definir la base de datos", "Falta el usuario", or a
// character that a connection string cannot hold). The server is left out
// when it is blank and the driver is a file driver (SQLite).
std::string CadenaODBC(const DatosODBC& datos);

class OrigenNomina {
public:
  virtual ~OrigenNomina() = default;
  virtual std::vector<std::string> Tablas() = 0;
  // A name that Tablas() does not hold is refused (std::invalid_argument).
  virtual TablaLeida Lee(const std::string& tabla) = 0;
};

// Throws what the driver manager throws (its message, without the password).
std::unique_ptr<OrigenNomina> ConectaODBC(const DatosODBC& datos);

}  // namespace marvek::payroll
