#include "data/MinutosConChecada.h"

#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

namespace marvek::push {

std::set<DateTime> MinutosConChecada(SentenciasPreparadas& s, int claveEmpleado, const DateTime& desde,
                                     const DateTime& hasta) {
  Sentencia& q = s.Prepara("SELECT Fecha FROM Checadas WHERE ID = :ID AND Fecha BETWEEN :Desde AND :Hasta",
                           {Dato::Int, Dato::Fecha, Dato::Fecha}, {Dato::Fecha});
  q.Int(0, claveEmpleado).Fecha(1, InicioDelMinuto(desde)).Fecha(2, InicioDelMinuto(hasta).AddSeconds(59));
  std::set<DateTime> minutos;
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) minutos.insert(InicioDelMinuto(q.ColFecha(0)));
  return minutos;
}

}  // namespace marvek::push
