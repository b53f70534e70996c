#include "SentenciasPreparadas.h"

namespace marvek {

Sentencia& SentenciasPreparadas::Prepara(const std::string& texto, const std::vector<Dato>& parametros,
                                         const std::vector<Dato>& columnas) {
  auto& s = sentencias_[texto];
  if (!s) {
    s = std::make_unique<Sentencia>(sql_, texto, parametros, columnas);
    s->EnviaCon(&juntas_);
  }
  return *s;
}

}  // namespace marvek
