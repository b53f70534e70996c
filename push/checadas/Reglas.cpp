#include "checadas/Reglas.h"

namespace marvek::push {

bool ValidaChecadaDeteccion(const DateTime& checada, const DateTime& fecha, int minutosAntes, int minutosDespues) {
  return fecha.AddMinutes(-minutosAntes) < checada && checada <= fecha.AddMinutes(minutosDespues);
}

DateTime EnElDia(const DateTime& dia, int segundos) { return dia.DatePart().AddSeconds(segundos); }

void PlaneaTurno(const DateTime& dia, int entrada, int salida, int entradaComida, int salidaComida, Horario& ho) {
  const std::int64_t entradaMs = std::int64_t{entrada} * DateTime::kMsPerSecond;
  auto enElTurno = [&](int segundos) { return HoraEnFecha(dia, std::int64_t{segundos} * DateTime::kMsPerSecond, entradaMs); };
  ho.entrada = EnElDia(dia, entrada);
  ho.salida = enElTurno(salida);
  ho.entradaComida = enElTurno(entradaComida);
  ho.salidaComida = enElTurno(salidaComida);
}

Jornada CalculaJornada(const TiempoExtra& te, const Horario& ho, const DateTime& registroEntrada,
                       const DateTime& registroSalida, bool festivoOVacacion) {
  RegistrosDia dia;
  dia.Entrada = ho.entrada;
  dia.Salida = ho.salida;
  dia.RegistroEntrada = registroEntrada;
  dia.RegistroSalida = registroSalida;
  dia.MinutosPorTrabajar = ho.minutosPorTrabajar;
  const MinutosDia m = CalculaMinutosDia(dia, te, festivoOVacacion ? ReglaDia::FestivoOVacacion : ReglaDia::Normal);
  return {static_cast<int>(m.Trabajados), static_cast<int>(m.TiempoExtra), static_cast<int>(m.TiempoExtraAutorizado)};
}

Jornada CalculaJornadaAbierta(const TiempoExtra& te, const DateTime& registroEntrada,
                              const DateTime& registroSalida) {
  Jornada j;
  j.trabajados = static_cast<int>(MinutesBetween(registroEntrada, registroSalida));
  j.tiempoExtra = j.autorizado = static_cast<int>(RedondeaTiempoExtra(j.trabajados, te.RedondeoTiempoExtra));
  return j;
}

}  // namespace marvek::push
