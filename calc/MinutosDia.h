// The engine's pure arithmetic: whole minutes, punch windows, schedule times
// placed on a date, and the minutes of a day (worked, overtime, lateness).
#pragma once

#include <cstdint>

#include "DateTime.h"
#include "THorario.h"

namespace marvek {

// The start of the minute of t: punches are told apart to the minute.
DateTime InicioDelMinuto(const DateTime& t);

// True when the automatic exit would land in its entry's minute at another
// second: a punch row is kept once per minute, so storing that exit would
// leave no row for the entry. The entry is stored and the exit skipped.
bool SalidaAutomaticaEnElMinutoDeLaEntrada(const DateTime& entrada, const DateTime& salida);

// Whole minutes between two times, whichever comes first, remainder dropped.
std::int64_t MinutosEnteros(const DateTime& a, const DateTime& b);

// True when the punch lies from `minutosAntes` before the planned time to
// `minutosDespues` after it, both ends included.
bool ValidaChecada(int minutosAntes, int minutosDespues, const DateTime& checada, const DateTime& fecha);

// A schedule time of day placed on a date: moved to the next day when its hour
// is smaller than the entry's hour (a night shift ends the next morning).
DateTime HoraEnFecha(const DateTime& fecha, std::int64_t horaMs, std::int64_t entradaMs);
// A schedule's entry, exit, lunch start and lunch end, times of day in
// milliseconds, placed on a date as HoraEnFecha places them.
void PlaneaTurnoEnFecha(const DateTime& fecha, std::int64_t entradaMs, std::int64_t salidaMs,
                        std::int64_t entradaComidaMs, std::int64_t salidaComidaMs, THorario& h);

// Overtime cut to whole hours (redondeo 0) or half hours (1); other values keep it.
std::int64_t RedondeaTiempoExtra(std::int64_t minutos, int redondeo);

struct MinutosDia {
  std::int64_t Trabajados = 0;
  std::int64_t TiempoExtra = 0;
  std::int64_t TiempoExtraAutorizado = 0;
  std::int64_t Retardo = 0;
};

// The times a day's minutes are computed from.
struct RegistrosDia {
  DateTime Entrada, Salida;                  // planned
  DateTime RegistroEntrada, RegistroSalida;  // recorded
  int MinutosPorTrabajar = 0;
};

enum class ReglaDia {
  Normal,            // a day computed when its entry or exit is punched
  FestivoOVacacion,  // the day's date is a holiday or a vacation day
  AjusteDeDia,       // a day recomputed from an adjustment: the odd pairs take the actual span
};

MinutosDia CalculaMinutosDia(const RegistrosDia& dia, const TTiempoExtra& extra, ReglaDia regla);

// Lateness: minutes from the planned entry to a later recorded entry, else 0.
std::int64_t MinutosDeRetardo(const DateTime& entrada, const DateTime& registro);

// Both engines register a schedule's automatic exit inside its entry's
// registration; a schedule whose exit falls in its own entry window would
// nest them without end. Counts one more nested exit (the caller takes it
// back when it ends), or throws past the limit.
void AnidaSalidaAutomatica(int& anidadas, const DateTime& salida);

}  // namespace marvek
