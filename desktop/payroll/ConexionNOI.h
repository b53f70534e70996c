// The connection to NOI's own database, read only: its settings in section
// "FirebirdNOI" of the settings file (password enciphered), and the names of
// its tables sorted into the four kinds the imports read. Nothing here has
// a built-in login: user and password come from the settings or the operator.
#pragma once

#include <string>
#include <vector>

#include "Database.h"
#include "SqlCommand.h"

namespace marvek {
class Settings;
}

namespace marvek::payroll {

inline constexpr const char* kSeccionNOI = "FirebirdNOI";

// The boxes' values from the settings: blank keys give the local machine,
// port 3050 and empty texts.
ConnectionParams LeeConfigNOI(const Settings& settings, const std::string& passphrase);
// False when the settings file does not exist (nothing written).
bool GuardaConfigNOI(const Settings& settings, const ConnectionParams& params, const std::string& passphrase);

struct TablasNOI {
  std::vector<std::string> faltas, empleados, departamentos, puestos;
};
// Absence types "FT...", employees "TB..." (neither "LIBRES" nor an upper-case
// C in the name), departments "DEPTOS...", positions "PUESTOS...".
TablasNOI ClasificaTablasNOI(const std::vector<std::string>& nombres);
// The user tables and views of a database, as the server orders them.
std::vector<std::string> NombresDeTablas(soci::session& db);

// A table read whole: its column names and rows.
struct TablaLeida {
  std::string nombre;
  std::vector<std::string> columnas;
  std::vector<employees::DbRow> filas;
  bool leida = false;
};
// Reads every row of a table of the database; a name that its catalogue
// does not hold is refused (std::invalid_argument), and the name goes into
// the statement as a quoted identifier.
TablaLeida LeeTabla(soci::session& db, const std::string& nombre);

}  // namespace marvek::payroll
