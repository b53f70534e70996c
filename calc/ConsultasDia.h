// The look-ups both engines decide on before they write a day: a stored
// punch in a minute, a day holding a planned time, a day of a schedule on a
// date, a day whose entry falls on a date, and whether a punch is the entry
// of a date's normal planned shift. Each runs on the caller's connection and
// throws the database's error.
#pragma once

#include "DateTime.h"

namespace marvek {

class SentenciasPreparadas;

// A stored punch of the employee lies in the same minute as checada.
bool HayChecadaEnElMinuto(SentenciasPreparadas& s, int claveEmpleado, const DateTime& checada);
// The NumAsistencia of a day of the employee whose planned time of the slot
// (1 entry, 2 lunch start, 3 exit, 4 lunch end; other: the day's date) equals fecha; 0 when none.
int DiaConHoraPlaneada(SentenciasPreparadas& s, int claveEmpleado, int slot, const DateTime& fecha);
// The employee has a day of that schedule on the date of fecha.
bool HayDiaDelHorario(SentenciasPreparadas& s, int claveEmpleado, int claveHorario, const DateTime& fecha);
// The employee has a day whose planned entry falls on the date of fecha.
bool HayDiaConEntradaEn(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha);
// The punch lies in the entry window of the first planned shift of the
// employee's plan on the date of fecha, and that shift's day is a normal one.
bool EsEntradaDelTurnoNormal(SentenciasPreparadas& s, int claveEmpleado, const DateTime& fecha,
                             const DateTime& checada);

}  // namespace marvek
