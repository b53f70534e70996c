// The statements of one connection: each fixed text is prepared on its first
// use and kept prepared for every later run on that connection.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EscriturasJuntas.h"
#include "Sentencia.h"

namespace soci {
class session;
}

namespace marvek {

class SentenciasPreparadas {
public:
  explicit SentenciasPreparadas(soci::session& sql) : sql_(sql), juntas_(sql) {}
  SentenciasPreparadas(const SentenciasPreparadas&) = delete;
  SentenciasPreparadas& operator=(const SentenciasPreparadas&) = delete;

  soci::session& Sql() { return sql_; }
  // The prepared statement of that text; the types count only on first use.
  Sentencia& Prepara(const std::string& texto, const std::vector<Dato>& parametros,
                     const std::vector<Dato>& columnas = {});
  // Runs escrituras as one step whose writes reach the database together (EscriturasJuntas).
  void JuntaEscrituras(const std::function<void()>& escrituras) { juntas_.Junta(escrituras); }

private:
  soci::session& sql_;
  EscriturasJuntas juntas_;
  std::map<std::string, std::unique_ptr<Sentencia>> sentencias_;
};

}  // namespace marvek
