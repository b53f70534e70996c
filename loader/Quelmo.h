// The attendance file loader: one punch file of one terminal, handed to the
// calculation engine record by record (origin 50). It reports to the text
// log and to standard error; its exit status says whether it could do its job.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "TRecordTerminal.h"

namespace soci {
class session;
}

namespace marvek {

class CalculaAsistencia;

// What a mode letter selects.
struct ModoCarga {
  char Letra;
  const char* ArchivoIni;   // settings file beside the executable
  const char* ClaveUsuario; // its key of the database user
  int LineasEncabezado;     // 2 or 4
  const char* Modelo;       // recorded with the punches
  bool BuscaEstacion;       // the serial must be a registered terminal
};

// The mode of that letter (capital letters only), or none.
std::optional<ModoCarga> BuscaModo(const std::string& letra);

// How a load ended.
enum class Carga {
  Completa,            // every record is stored, by this run or an earlier one; the file was deleted
  Pendiente,           // records of unregistered employees or employees without a plan wait; the file stays
  ConFallos,           // records that could not be stored, or lines refused as malformed; the file stays
  Detenida,            // an error stopped the load at a record; the file stays
  EncabezadoInvalido,  // empty serial or address, or an unregistered serial; the file stays
};

struct ResultadoCarga {
  Carga Fin = Carga::Completa;
  int Fallidos = 0;    // records whose registration stored nothing
  int Rechazadas = 0;  // malformed lines
};

// Removes double quotes, and one backslash at each end when the path both begins and ends with one.
std::string LimpiaRuta(std::string ruta);

// Reads the mode's settings and opens the connection; logs and answers null on failure.
// The password is enciphered in both settings files.
std::unique_ptr<soci::session> ConnectFromIni(const ModoCarga& modo);
// Writes velquora.ini into the folder, for the modes that read it, with the
// password enciphered with the installation's password passphrase; a file
// already there is kept. Answers whether it wrote one; throws when it cannot.
bool CreaVelquoraIni(const std::string& carpeta, const ConnectionParams& conexion,
                        const std::string& passphrase);

ResultadoCarga LoadAttendanceFile(soci::session& sql, CalculaAsistencia& motor, const std::string& ruta,
                         const ModoCarga& modo);

bool TienePlan(CalculaAsistencia& motor, int claveEmpleado);
bool ExisteClaveEmpleado(CalculaAsistencia& motor, int claveEmpleado);
int GetEstacion(CalculaAsistencia& motor, const std::string& serial);

// The whole program: arguments (without the program name) to exit status.
// 0 the file was loaded (also when it waits for employees to be registered),
// 1 it could not be, or not wholly (settings, connection, header, records that
// failed, malformed lines, an error in the middle), 2 the arguments are wrong.
int EjecutaQuelmo(const std::vector<std::string>& argumentos);

}  // namespace marvek
