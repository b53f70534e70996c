// A statement run through the database client directly, with its parameters
// given as question marks: for texts the session library would break, whose
// bodies name their own variables with a colon (a block of statements run in
// one round trip). Prepared once, run many times on the session's connection
// and open transaction; a failure throws the database's error as the session
// library does, status vector included.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <ibase.h>

#include "Sentencia.h"

namespace soci {
class session;
}

namespace marvek {

// One parameter's value, of the statement's type at that place.
struct ValorNativo {
  Dato dato = Dato::Int;
  std::int64_t entero = 0;
  std::tm fecha{};
  std::string texto;
};

class SentenciaNativa {
public:
  SentenciaNativa(soci::session& sql, const std::string& texto);
  // Freed quietly: the connection may be gone by then.
  ~SentenciaNativa();
  SentenciaNativa(const SentenciaNativa&) = delete;
  SentenciaNativa& operator=(const SentenciaNativa&) = delete;

  // Runs the statement (no result rows) with one value per question mark, in order.
  void Ejecuta(const std::vector<ValorNativo>& valores);

private:
  soci::session& sql_;
  isc_stmt_handle stmt_ = 0;
  std::vector<char> descripcion_;  // the XSQLDA of the parameters
};

}  // namespace marvek
