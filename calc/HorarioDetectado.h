// The steps of automatic schedule detection that every engine takes alike:
// the candidate schedules of a plan's calendars for a punch's weekday, and
// the day record of the candidate chosen. Which candidate wins, and where
// its entry lies, is each engine's own rule. Both run on the caller's
// connection and throw the database's error.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "DateTime.h"
#include "THorario.h"

namespace marvek {

class SentenciasPreparadas;

// A schedule of the plan's calendars for the punch's weekday.
struct CandidatoDeteccion {
  int ClaveHorario = 0;
  int ClaveCalendario = 0;
  std::int64_t EntradaMs = 0;  // entry time of day
  int EntradaAntes = 0;
  int EntradaDespues = 0;
};

// In order of entry time; calendars number the weekdays 1 Monday ... 7 Sunday.
std::vector<CandidatoDeteccion> CandidatosDeteccion(SentenciasPreparadas& s, int clavePlan, const DateTime& checada);

// How the schedule's exit and lunch times fall on the punch's date.
enum class RelojDetectado {
  HoraYMinuto,  // the seconds dropped
  Completo,     // to the second
};

// The day record of the chosen candidate with its planned entry, on the
// punch's date; none when the schedule row is gone.
std::optional<THorario> HorarioDetectado(SentenciasPreparadas& s, int claveEmpleado, int clavePlan,
                                         const CandidatoDeteccion& candidato, const DateTime& entrada,
                                         const DateTime& checada, RelojDetectado reloj);

}  // namespace marvek
