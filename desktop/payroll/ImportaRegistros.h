// The one way the imports copy rows of an outside table into this system:
// each record in one transaction of its own, existing keys updated and new
// ones inserted; a key that two rows give is taken from the first and
// refused for the next; a record whose existence test fails is refused; a
// write that fails ends the run. The result counts what was imported and
// refused.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ConexionNOI.h"

namespace soci {
class session;
}

namespace marvek::payroll {

struct ResultadoImportacion {
  int importados = 0, rechazados = 0;
  std::vector<std::string> avisos;  // one per refused record
  std::string error;                // the failure that ended the run; empty when it ran to the end
  // "Fin del Proceso: N importados, M rechazados".
  std::string Resumen() const;
  // The summary and the first refusals, one a line.
  std::string Detalle() const;
};

// Row i of n is about to be imported.
using Avance = std::function<void(int i, int n)>;

// One row of a table read, its columns by name (in any case).
class FilaLeida {
public:
  FilaLeida(const TablaLeida& t, const employees::DbRow& row);
  bool Tiene(const char* columna) const;
  ui::Value Valor(const char* columna) const;
  // Without the blanks that pad a Char column.
  std::string Texto(const char* columna) const;
  // The first n characters.
  std::string Primeros(const char* columna, std::size_t n) const;
  // 0 when it is not a whole number.
  int Entero(const char* columna) const;
  int EnteroO(const char* columna, int siFalta) const { return Tiene(columna) ? Entero(columna) : siFalta; }

private:
  const employees::DbRow& row_;
  std::map<std::string, std::size_t> indices_;
};

struct Existencia {
  const char* tabla;    // fixed names of this system, never input
  const char* columna;
  const char* modulo;   // of the log line of a failed test
  const char* mensaje;  // of the log line of a failed test
};

struct Importador {
  const char* clave;                                         // the outside column of the key, for the refusals
  std::function<std::optional<int>(const FilaLeida&)> claveDe;  // empty: the row is not taken
  std::function<std::optional<std::string>(const FilaLeida&)> rechazo = nullptr;
  std::vector<Existencia> existencias;  // the first says whether the record exists
  // Writes the record; `paso` names the statement running, for the log line of a failure.
  std::function<void(soci::session&, const FilaLeida&, int clave, const std::vector<bool>& existe, std::string& paso)>
      escribe;
};

ResultadoImportacion ImportaRegistros(soci::session& db, const TablaLeida& tabla, const Importador& importador,
                                      const Avance& avance);

// The terminal user of an imported employee: updated (keeping its card and
// password) when it exists, else inserted without them.
void EscribeUsuarioTerminal(soci::session& db, int id, const std::string& nombre, int departamento, bool existe,
                            std::string& paso);

// Runs one statement of a record's transaction, naming it first.
void EjecutaPaso(soci::session& db, const employees::SqlCommand& command, std::string& paso, const std::string& nombre);

}  // namespace marvek::payroll
