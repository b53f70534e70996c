// The writes of one step of a registration (the punch row and the day's slot,
// an open day's end and its minutes) sent to the database together: each
// statement costs a round trip to the server, more than the server's own
// work on it, so consecutive writes with no read between them go as one
// block of statements. The block is atomic, as each statement is: a failure
// leaves none of them done, and the caller undoes the step as before.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SentenciaNativa.h"

namespace soci {
class session;
}

namespace marvek {

class EscriturasJuntas {
public:
  explicit EscriturasJuntas(soci::session& sql) : sql_(sql) {}
  ~EscriturasJuntas();
  EscriturasJuntas(const EscriturasJuntas&) = delete;
  EscriturasJuntas& operator=(const EscriturasJuntas&) = delete;

  // Whether a write now waits for the others of its step instead of running.
  bool Juntando() const { return juntando_ > 0; }
  // A write of the step: its text (colon-named parameters) and values, in order.
  void Anota(Sentencia& sentencia, std::vector<ValorNativo> valores);
  // Sends what waits: a lone write as itself, several as one block. Runs before every read, so that a
  // read sees the step's writes.
  void Envia();

  // Runs escrituras as one step: the writes they make wait and go together when they end, or before
  // a read among them. When escrituras throws, what waits is dropped: the caller undoes the step.
  void Junta(const std::function<void()>& escrituras);

private:
  struct Escritura {
    Sentencia* sentencia;
    std::vector<ValorNativo> valores;
  };
  soci::session& sql_;
  int juntando_ = 0;
  std::vector<Escritura> pendientes_;
  std::map<std::string, std::unique_ptr<SentenciaNativa>> bloques_;
};

// Whether the text inserts, changes or deletes rows: the statements a block may hold.
bool EsEscrituraDeFilas(const std::string& texto);

// The block of statements that runs the texts in order, each text's
// colon-named parameters turned into the block's own, declared from the types;
// the block's parameters are question marks in the same order.
std::string TextoDelBloque(const std::vector<std::string>& textos, const std::vector<std::vector<Dato>>& tipos);

}  // namespace marvek
