#include "data/EstacionTerminal.h"

#include <string>

#include "SentenciasPreparadas.h"

namespace marvek::push {

int GetEstacion(SentenciasPreparadas& s, const std::string& serial) {
  Sentencia& q = s.Prepara("SELECT FIRST 1 Estacion FROM Terminales WHERE Serial = :Serial", {Dato::Texto}, {Dato::Int});
  q.Cadena(0, serial);
  return q.Abre() ? static_cast<int>(q.ColInt(0)) : 0;
}

}  // namespace marvek::push
