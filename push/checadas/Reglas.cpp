#include "checadas/Reglas.h"

namespace marvek::push {

bool ValidaChecadaDeteccion(const DateTime& checada, const DateTime& fecha, int minutosAntes, int minutosDespues) {
  return fecha.AddMinutes(-minutosAntes) < checada && checada <= fecha.AddMinutes(minutosDespues);
}

DateTime EnElDia(const DateTime& dia, int segundos) { return dia.DatePart().AddSeconds(segundos); }

void PlaneaTurno(const DateTime& dia, int entrada, int salida, int entradaComida, int salidaComida, THorario& ho) {
  constexpr std::int64_t ms = DateTime::kMsPerSecond;
  PlaneaTurnoEnFecha(dia, entrada * ms, salida * ms, entradaComida * ms, salidaComida * ms, ho);
}

bool CierraNocturnoPush(const DateTime& registroEntrada, const DateTime& checada, int despues, int antes) {
  return checada.DayOfYear() > registroEntrada.DayOfYear() ||
         (checada.Year() > registroEntrada.Year() && registroEntrada.Hour() >= despues && checada.Hour() <= antes);
}

}  // namespace marvek::push
