#include "MinutosDia.h"

#include <cstdlib>
#include <stdexcept>

namespace marvek {

DateTime InicioDelMinuto(const DateTime& t) { return t.AddMs(-(t.TimeOfDayMs() % DateTime::kMsPerMinute)); }

std::int64_t MinutosEnteros(const DateTime& a, const DateTime& b) {
  return std::llabs(b.Ms() - a.Ms()) / DateTime::kMsPerMinute;
}

bool ValidaChecada(int minutosAntes, int minutosDespues, const DateTime& checada, const DateTime& fecha) {
  return checada >= fecha.AddMinutes(-minutosAntes) && checada <= fecha.AddMinutes(minutosDespues);
}

DateTime HoraEnFecha(const DateTime& fecha, std::int64_t horaMs, std::int64_t entradaMs) {
  DateTime t = fecha.DatePart().AddMs(horaMs);
  if (horaMs / DateTime::kMsPerHour < entradaMs / DateTime::kMsPerHour) t = t.AddDays(1);
  return t;
}

void PlaneaTurnoEnFecha(const DateTime& fecha, std::int64_t entradaMs, std::int64_t salidaMs,
                        std::int64_t entradaComidaMs, std::int64_t salidaComidaMs, THorario& h) {
  h.Entrada = HoraEnFecha(fecha, entradaMs, entradaMs);
  h.Salida = HoraEnFecha(fecha, salidaMs, entradaMs);
  h.EntradaComida = HoraEnFecha(fecha, entradaComidaMs, entradaMs);
  h.SalidaComida = HoraEnFecha(fecha, salidaComidaMs, entradaMs);
}

std::int64_t RedondeaTiempoExtra(std::int64_t minutos, int redondeo) {
  const std::int64_t paso = redondeo == 0 ? 60 : redondeo == 1 ? 30 : 0;
  if (paso == 0 || minutos <= 0) return minutos;
  minutos -= minutos % paso;
  return minutos < paso ? 0 : minutos;
}

std::int64_t MinutosDeRetardo(const DateTime& entrada, const DateTime& registro) {
  return registro > entrada ? MinutosEnteros(entrada, registro) : 0;
}

namespace {

std::int64_t Trabajados(const RegistrosDia& d, const TTiempoExtra& extra, ReglaDia regla) {
  const int antes = extra.TiempoExtraAntes, despues = extra.TiempoExtraDespues;
  const auto& E = d.Entrada;
  const auto& S = d.Salida;
  const auto& RE = d.RegistroEntrada;
  const auto& RS = d.RegistroSalida;
  if (antes == 1 && despues == 1) {
    if (RE < E) return MinutosEnteros(RE, RS);
    return RS < S ? MinutosEnteros(E, S) : MinutosEnteros(E, RS);
  }
  if (antes == 1 && despues == 0) return RE < E ? MinutosEnteros(RE, S) : MinutosEnteros(E, S);
  if (antes == 0 && despues == 1) return RS < S ? MinutosEnteros(E, S) : MinutosEnteros(E, RS);
  if (antes == 0 && despues == 0) return MinutosEnteros(E, S);
  return regla == ReglaDia::AjusteDeDia ? MinutosEnteros(RE, RS) : 0;
}

void Redondea(MinutosDia& m, int redondeo) {
  if (redondeo >= 2 || m.TiempoExtra <= 0) return;
  m.TiempoExtra = RedondeaTiempoExtra(m.TiempoExtra, redondeo);
  m.TiempoExtraAutorizado = RedondeaTiempoExtra(m.TiempoExtraAutorizado, redondeo);
}

}  // namespace

MinutosDia CalculaMinutosDia(const RegistrosDia& d, const TTiempoExtra& extra, ReglaDia regla) {
  MinutosDia m;
  const bool automatico = extra.TiempoExtraAutomatico == 1;
  if (regla == ReglaDia::FestivoOVacacion) {
    m.Trabajados = MinutosEnteros(d.Entrada, d.RegistroSalida);
    if (extra.TiempoExtraEnCualquierDia == 1) {
      m.TiempoExtra = m.Trabajados;
      m.TiempoExtraAutorizado = automatico ? m.Trabajados : 0;
    }
    Redondea(m, extra.RedondeoTiempoExtra);
  } else {
    m.Trabajados = Trabajados(d, extra, regla);
    const std::int64_t sobra = m.Trabajados - d.MinutosPorTrabajar;
    if (automatico) {
      m.TiempoExtra = m.TiempoExtraAutorizado = sobra > 0 ? sobra : 0;
    } else {
      m.TiempoExtra = sobra;
    }
    Redondea(m, extra.RedondeoTiempoExtra);
    if (m.Trabajados <= d.MinutosPorTrabajar || m.TiempoExtra < 0) m.TiempoExtra = m.TiempoExtraAutorizado = 0;
  }
  m.Retardo = MinutosDeRetardo(d.Entrada, d.RegistroEntrada);
  return m;
}

bool SalidaAutomaticaEnElMinutoDeLaEntrada(const DateTime& entrada, const DateTime& salida) {
  return salida != entrada && InicioDelMinuto(salida) == InicioDelMinuto(entrada);
}

void AnidaSalidaAutomatica(int& anidadas, const DateTime& salida) {
  constexpr int kMaximoSalidasAutomaticas = 8;
  if (anidadas >= kMaximoSalidasAutomaticas)
    throw std::runtime_error("la salida automática se repite sin fin en " + salida.ToIso());
  ++anidadas;
}

}  // namespace marvek
