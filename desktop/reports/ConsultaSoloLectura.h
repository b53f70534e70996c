// A query typed by an operator, run so that it can only read: over an
// attachment of its own that holds only the suite's read-only role, inside a
// read-only transaction that is rolled back afterwards, and only when the
// server itself reports the prepared statement as a plain SELECT.
#pragma once

#include <functional>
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

// Column names as the select list gives them, and the rows.
using ResultadoConsulta = Resultado;

// The pieces of a statement's text: code, quoted strings or names, comments.
enum class Tramo { Codigo, Cadena, Comentario };
void RecorreTexto(const std::string& sql, const std::function<void(Tramo, std::string_view)>& tramo);

// The text with each ":name" parameter outside strings, quoted names and
// comments replaced by "?", and the number of parameters.
std::string MarcadoresPosicionales(const std::string& sql, int& parametros);

// The text touches a generator or builds statements in a block (also
// through comments, quotes or line breaks between the words).
bool UsaGeneradoresOBloques(const std::string& sql);

// Runs the text; the first parameter receives 100, the others stay null.
// Throws ConsultaNoPermitida for anything but a SELECT, DatabaseError with
// the server's message otherwise.
ResultadoConsulta EjecutaSoloLectura(ConnectionParams params, const std::string& sql);

}  // namespace marvek::reports
