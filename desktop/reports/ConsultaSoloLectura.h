// A query typed by an operator, run so that it can only read: over an
// attachment of its own, as the query login that owns nothing and holds only
// the suite's read-only role (whoever is signed in), inside a read-only
// transaction that is rolled back afterwards, and only when the server itself
// reports the prepared statement as a plain SELECT. A run ends at its time-out
// or when cancelled, and keeps at most a set number of rows.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Database.h"
#include "ReportFrame.h"
#include "ui/Value.h"

namespace marvek::reports {

// The statement is not a plain SELECT.
class ConsultaNoPermitida : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The run was stopped: cancelled by the operator or at the time-out.
class ConsultaInterrumpida : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Column names as the select list gives them, and the rows.
using ResultadoConsulta = Resultado;

struct Consulta {
  ResultadoConsulta resultado;
  bool recortada = false;  // the query had more rows than were kept
};

struct LimitesConsulta {
  std::chrono::milliseconds tiempoMaximo{30'000};
  std::size_t filasMaximas = 100'000;
};
// [Consultas] TiempoMaximo (seconds) and FilasMaximas of Marvek.ini; a missing
// or non-positive value keeps the default.
LimitesConsulta LeeLimitesConsulta();

// Stops a run from any thread through the client library's cancel call.
class CancelacionConsulta {
public:
  // The operator's "Cancelar".
  void Cancela() { Detiene(false); }
  // The time-out.
  void VencePlazo() { Detiene(true); }
  bool Detenida() const;
  bool PorPlazo() const;

  // How to cancel the run's statement while its attachment is open; when
  // already stopped, it is called at once.
  void Conecta(std::function<void()> cancela);
  void Desconecta();

private:
  void Detiene(bool plazo);
  mutable std::mutex mutex_;
  std::function<void()> cancela_;
  bool detenida_ = false, plazo_ = false;
};

// The connection of the signed-in operator turned into the query login's:
// same server and database, the database's query login (schema::QueryLogin)
// with the installation's password. Throws DatabaseError when the
// installation has no password for it.
ConnectionParams ConexionDeConsulta(ConnectionParams params, const std::string& login);

// The pieces of a statement's text: code, quoted strings or names (also
// q'{...}' literals, whose quotes inside do not end them), comments.
enum class Tramo { Codigo, Cadena, Comentario };
void RecorreTexto(const std::string& sql, const std::function<void(Tramo, std::string_view)>& tramo);

// The text with each ":name" parameter outside strings, quoted names and
// comments replaced by "?", and the number of parameters.
std::string MarcadoresPosicionales(const std::string& sql, int& parametros);

// The text touches a generator or builds statements in a block (also
// through comments, quotes or line breaks between the words).
bool UsaGeneradoresOBloques(const std::string& sql);

// Runs the text over params as given (see ConexionDeConsulta); the first
// parameter receives 100, the others stay null. Throws ConsultaNoPermitida
// for anything but a SELECT, ConsultaInterrumpida when cancelled or past the
// time-out, DatabaseError with the server's message otherwise.
Consulta EjecutaSoloLectura(ConnectionParams params, const std::string& sql, const LimitesConsulta& limites,
                            CancelacionConsulta& cancelacion);

}  // namespace marvek::reports
