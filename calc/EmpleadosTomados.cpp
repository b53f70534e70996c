#include "EmpleadosTomados.h"

#include "BloqueoEmpleado.h"
#include "MinutosDia.h"
#include "SentenciasPreparadas.h"

namespace marvek {

std::optional<bool> EmpleadosTomados::BuscaChecada(SentenciasPreparadas& s, int claveEmpleado,
                                                   const DateTime& checada, const DateTime& desde,
                                                   const DateTime& hasta) {
  if (const std::optional<bool> conocida = MinutoGuardado(claveEmpleado, checada)) return conocida;
  const auto tomado = empleados_.find(claveEmpleado);
  if (tomado != empleados_.end()) {
    LeeMinutos(s, tomado->second, claveEmpleado, desde, hasta);
    return MinutoGuardado(claveEmpleado, checada);
  }
  const std::optional<bool> guardada = BloqueaEmpleadoYBuscaChecada(s, claveEmpleado, InicioDelMinuto(checada));
  if (guardada) empleados_[claveEmpleado];
  return guardada;
}

std::optional<bool> EmpleadosTomados::MinutoGuardado(int claveEmpleado, const DateTime& checada) const {
  const auto tomado = empleados_.find(claveEmpleado);
  if (tomado == empleados_.end()) return std::nullopt;
  const Conocido& conocido = tomado->second;
  const DateTime minuto = InicioDelMinuto(checada);
  if (conocido.minutos.count(minuto) != 0) return true;
  for (const auto& [desde, hasta] : conocido.leidos)
    if (desde <= minuto && minuto <= hasta) return false;
  return std::nullopt;
}

void EmpleadosTomados::Anota(int claveEmpleado, const DateTime& checada) {
  const auto tomado = empleados_.find(claveEmpleado);
  if (tomado != empleados_.end()) tomado->second.minutos.insert(InicioDelMinuto(checada));
}

// The read sees the transaction's own punches too, so the minutes read join those already known.
void EmpleadosTomados::LeeMinutos(SentenciasPreparadas& s, Conocido& conocido, int claveEmpleado,
                                  const DateTime& desde, const DateTime& hasta) {
  const DateTime primero = InicioDelMinuto(desde), ultimo = InicioDelMinuto(hasta);
  Sentencia& q = s.Prepara("SELECT Fecha FROM Checadas WHERE ID = :ID AND Fecha BETWEEN :Desde AND :Hasta",
                           {Dato::Int, Dato::Fecha, Dato::Fecha}, {Dato::Fecha});
  q.Int(0, claveEmpleado).Fecha(1, primero).Fecha(2, ultimo.AddSeconds(59));
  for (bool hay = q.Abre(); hay; hay = q.Siguiente()) conocido.minutos.insert(InicioDelMinuto(q.ColFecha(0)));
  conocido.leidos.emplace_back(primero, ultimo);
}

}  // namespace marvek
